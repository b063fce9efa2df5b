#pragma once
// The main window as the commands, the layout, the frame settings, the ready time-out and a
// second launch see it: found by its label "main", with the operations they need. The shell
// implements it over GTK; calls from other threads go through `MainThreadWindow`; tests use a
// recording fake. Sizes and positions are physical pixels.
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/ipc/managed_state.hpp"

namespace zuno::core::ipc {

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

// A rectangle on the desktop: top-left corner and size.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A monitor as the framework reports it: its name (possibly empty), its work area (the monitor
// without panels and task bars) and its scale factor.
struct MonitorInfo {
    std::string name;
    PixelRect work_area;
    double scale_factor = 1.0;
    bool primary = false;
    bool operator==(const MonitorInfo&) const = default;
};

// The look of the system frame: the system's own, dark or light.
enum class WindowTheme { None, Dark, Light };

class MainWindow {
  public:
    virtual ~MainWindow() = default;
    // A failed query or a refused request is reported as an error text.
    virtual std::expected<bool, std::string> is_visible() const = 0;
    virtual std::expected<bool, std::string> is_minimized() const = 0;
    virtual std::expected<void, std::string> show() = 0;
    virtual std::expected<void, std::string> hide() = 0;
    virtual std::expected<void, std::string> set_decorations(bool on) = 0;
    virtual std::expected<bool, std::string> has_decorations() const = 0;
    virtual std::expected<void, std::string> unminimize() = 0;
    virtual std::expected<void, std::string> focus() = 0;
    // Whether the window is the active one, the one that takes the keyboard.
    virtual std::expected<bool, std::string> has_focus() const = 0;

    // What the window commands ask and request.
    virtual std::expected<bool, std::string> is_maximized() const = 0;
    virtual std::expected<bool, std::string> is_fullscreen() const = 0;
    virtual std::expected<bool, std::string> is_always_on_top() const = 0;
    virtual std::expected<void, std::string> maximize() = 0;
    virtual std::expected<void, std::string> unmaximize() = 0;
    virtual std::expected<void, std::string> minimize() = 0;
    // The same request as the system's close button: the close handling decides what follows.
    virtual std::expected<void, std::string> close() = 0;
    // Moves the window with the pointer's first button until it is released.
    virtual std::expected<void, std::string> start_drag() = 0;
    virtual std::expected<void, std::string> set_fullscreen(bool on) = 0;

    // Geometry: the scale factor, the inner size and the outer (frame) position.
    virtual std::expected<double, std::string> scale_factor() const = 0;
    virtual std::expected<PhysicalSize, std::string> inner_size() const = 0;
    virtual std::expected<PhysicalPosition, std::string> outer_position() const = 0;
    virtual std::expected<void, std::string> set_inner_size(PhysicalSize size) = 0;
    virtual std::expected<void, std::string> set_inner_size_logical(double width,
                                                                    double height) = 0;
    virtual std::expected<void, std::string> set_outer_position(PhysicalPosition position) = 0;
    // None removes the minimum size.
    virtual std::expected<void, std::string> set_min_size(std::optional<PhysicalSize> size) = 0;
    virtual std::expected<void, std::string> set_always_on_top(bool on) = 0;
    virtual std::expected<void, std::string> set_theme(WindowTheme theme) = 0;

    // The monitor the window is on; none when the query fails.
    virtual std::optional<MonitorInfo> current_monitor_info() const = 0;
    // Every monitor of the display.
    virtual std::expected<std::vector<MonitorInfo>, std::string> monitors() const = 0;
};

// Managed state: the window labelled "main", once it exists.
class MainWindowSlot {
  public:
    void set(std::shared_ptr<MainWindow> window) {
        std::lock_guard lock(mutex_);
        window_ = std::move(window);
    }
    std::shared_ptr<MainWindow> get() const {
        std::lock_guard lock(mutex_);
        return window_;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<MainWindow> window_;
};

// The main window of the running application, or null before it exists and after it is gone.
inline std::shared_ptr<MainWindow> get_main_window(const ManagedStates& states) {
    auto slot = states.find<MainWindowSlot>();
    return slot ? slot->get() : nullptr;
}

}  // namespace zuno::core::ipc
