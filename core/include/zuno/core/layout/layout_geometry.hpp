#pragma once
// The arithmetic of the layouts, in physical pixels: logical sizes at a scale factor, the key
// of a compact player's placement per monitor, the bounded placement map, keeping a rectangle
// inside a work area and the corner a dropped player snaps to.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_state.hpp"

namespace zuno::core::layout {

inline constexpr std::size_t kMonitorNameMaxChars = 64;
inline constexpr std::chrono::milliseconds kSnapDelay{350};
inline constexpr std::int64_t kSnapMarginPx = 16;
inline constexpr std::uint32_t kPhysicalSizeLimit = 16'384;

struct LogicalSize {
    double width = 0;
    double height = 0;
};

// A mode's inner size when it has none remembered, and the smallest it may be made.
struct ModeSizes {
    LogicalSize default_size;
    LogicalSize min_size;
};
ModeSizes mode_sizes(LayoutMode mode);

// Each side times `scale`, rounded half away from zero, held to [1, 16,384].
ipc::PhysicalSize physical_size(LogicalSize logical, double scale);

// The monitor name without "|", C0 controls, DEL and C1 controls, cut after 64 characters,
// then "|" and the mode's wire name. Invalid UTF-8 in the name counts one character per byte.
std::string placement_key(std::string_view monitor_name, LayoutMode mode);

// Puts a valid placement under `key`; a new key first drops the smallest key when 32 are held.
// An invalid placement changes nothing.
void store_placement(std::map<std::string, Placement>& minis, const std::string& key,
                     const Placement& placement);

// The rectangle with its size held to the area's and its corner moved inside the area.
ipc::PixelRect clamp_into_work_area(const ipc::PixelRect& rect, const ipc::PixelRect& area);

// Where a dropped player goes: the corner of the area nearest its centre, at most 16 pixels
// from the edges (a centre on the area's centre line goes right or down).
ipc::PhysicalPosition corner_position(const ipc::PixelRect& rect, const ipc::PixelRect& area);

// A restored window's rectangle on the monitors that exist now: on the monitor that holds its
// centre, else the nearest one (the primary first among equals), held inside that monitor's work
// area. Without monitors the rectangle is kept.
ipc::PixelRect fit_onto_monitors(const ipc::PixelRect& rect,
                                 const std::vector<ipc::MonitorInfo>& monitors);

inline ipc::PixelRect to_rect(const Placement& p) {
    return {p.x, p.y, p.width, p.height};
}
inline Placement to_placement(const ipc::PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace zuno::core::layout
