#pragma once
// The window's layouts: the five modes (the full window and four compact players), the
// remembered geometry of each, and the one layout state of the running program, registered as
// managed state before the main window is made.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/layout_dto.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::layout {

using domain::LayoutMode;
using domain::LayoutStateDto;

// Outer position and inner size, physical pixels.
struct Placement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Placement&) const = default;
};

inline constexpr std::int64_t kPlacementCoordLimit = 100'000;
inline constexpr std::uint32_t kPlacementSizeLimit = 16'384;
inline constexpr std::size_t kMaxMinis = 32;
inline constexpr std::uint64_t kLayoutFileMaxBytes = 16'384;
inline constexpr std::string_view kLayoutFileName = "window-layout.json";

// |x| and |y| at most 100,000; width and height 1 to 16,384.
bool is_valid_placement(const Placement& placement);

// The full window's geometry when it was left.
struct FullGeometry {
    Placement placement;
    bool maximized = false;
    bool operator==(const FullGeometry&) const = default;
};

// What the layout file keeps: the full window's geometry, the compact mode entered last (never
// `Full`) and each compact mode's placement by placement key.
struct SavedLayout {
    std::optional<FullGeometry> full;
    std::optional<LayoutMode> last_mini;
    std::map<std::string, Placement> minis;
    bool operator==(const SavedLayout&) const = default;
};

// Reads "window-layout.json" in the configuration folder: at most 16,384 bytes, a regular file,
// one object (or the array of its three values) with no key given twice and nothing but white
// space after it. Invalid placements are dropped, only the 32 largest `minis` keys are kept and
// a `last_mini` of `full` is dropped. Anything wrong gives the defaults, without a log line.
SavedLayout load_window_layout(const std::filesystem::path& config_folder);

class LayoutState {
  public:
    LayoutState(std::shared_ptr<const ipc::AppFolders> folders, SavedLayout saved)
        : folders_(std::move(folders)), saved_(std::move(saved)) {}

    LayoutStateDto dto() const {
        std::lock_guard lock(mutex_);
        return {mode_, saved_.last_mini.value_or(LayoutMode::MiniBar)};
    }
    LayoutMode mode() const {
        std::lock_guard lock(mutex_);
        return mode_;
    }
    // Raised by every move or resize of the main window handled in a compact mode; the new
    // value. A snap task acts only while the counter still holds the value it was started with.
    std::uint64_t raise_move_generation() {
        std::lock_guard lock(mutex_);
        return ++move_generation_;
    }
    std::uint64_t move_generation() const {
        std::lock_guard lock(mutex_);
        return move_generation_;
    }
    // Takes a whole working copy (and, when given, the new mode) in one step: of two savers
    // that overlap, the last one decides.
    void commit(std::optional<LayoutMode> mode, SavedLayout copy) {
        std::lock_guard lock(mutex_);
        if (mode) {
            mode_ = *mode;
        }
        saved_ = std::move(copy);
    }
    std::optional<FullGeometry> full() const {
        std::lock_guard lock(mutex_);
        return saved_.full;
    }
    // A working copy of the remembered geometry.
    SavedLayout saved() const {
        std::lock_guard lock(mutex_);
        return saved_;
    }
    const std::shared_ptr<const ipc::AppFolders>& folders() const { return folders_; }

  private:
    std::shared_ptr<const ipc::AppFolders> folders_;
    mutable std::mutex mutex_;
    std::uint64_t move_generation_ = 0;
    SavedLayout saved_;
    LayoutMode mode_ = LayoutMode::Full;  // every start begins in the full window
};

}  // namespace zuno::core::layout

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(core::layout::Placement);
ZUNO_WIRE_RECORD_CODEC(core::layout::FullGeometry);
ZUNO_WIRE_RECORD_CODEC(core::layout::SavedLayout);

}  // namespace zuno::domain::wire
