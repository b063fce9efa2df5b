#pragma once
// The main window's place across runs: ".window-state.json" in the configuration folder holds
// the un-maximized outer position and inner size, and whether the window was maximized or full
// screen. Saved at the exit request, restored at creation while the window is hidden.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::app {

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";
inline constexpr std::uint64_t kWindowStateMaxBytes = 16'384;

struct WindowStateRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowStateRecord&) const = default;
};

// The record of the file, or none when it is missing, not a regular file, over 16,384 bytes,
// not the record's JSON or holds a rectangle outside the placement limits. Never logs.
std::optional<WindowStateRecord> read_window_state(const std::filesystem::path& config_folder);

// Writes the record through a temporary file; the file-safety error's text on failure.
std::expected<void, std::string> write_window_state(const std::filesystem::path& config_folder,
                                                    const WindowStateRecord& record);

// The window's last un-maximized rectangle, taken from its configure events while it is
// neither maximized nor in full screen: read at exit from a maximized window, the window's own
// size would be the screen's. Managed state; main thread only.
class WindowStateTracker {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    WindowStateTracker();
    explicit WindowStateTracker(Clock clock);

    void seed(const ipc::PixelRect& rect);
    // After a configure event: keeps the rectangle when the window is in its normal state.
    void on_configure(const ipc::MainWindow& window);
    // What to save at exit: the normal rectangle and the window's state now; none when the
    // window cannot be asked and no rectangle was seen.
    std::optional<WindowStateRecord> at_exit(const ipc::MainWindow& window) const;

  private:
    struct Seen {
        ipc::PixelRect rect;
        std::chrono::steady_clock::time_point at;
    };
    Clock clock_;
    mutable std::mutex mutex_;
    // The last normal rectangles, oldest first. The state flag can reach GTK after the
    // configure events of a maximize (a move to the corner, then the screen's size), so the
    // newest ones may be the maximize's own steps.
    std::deque<Seen> seen_;
    // When a configure event first found the window maximized or in full screen since its
    // last normal one.
    std::optional<std::chrono::steady_clock::time_point> left_normal_at_;
};

// Main thread, the window hidden: puts the record's rectangle onto a monitor that exists
// (`fit_onto_monitors`), then requests its size, its position, and maximize or full screen.
// Returns the rectangle requested, none when there is no record or a request failed.
std::optional<ipc::PixelRect> restore_window_state(ipc::MainWindow& window,
                                                   const std::optional<WindowStateRecord>& record);

// At the exit request, on the main thread: the tracker's record written to the folder; a
// failure is logged at WARN.
void save_window_state(const std::filesystem::path& config_folder,
                       const WindowStateTracker& tracker, const ipc::MainWindow& window);

}  // namespace zuno::core::app

namespace zuno::domain::wire {
ZUNO_WIRE_RECORD_CODEC(core::app::WindowStateRecord);
}  // namespace zuno::domain::wire
