/*
 * Computes window sizes and positions and keeps the map of saved compact placements within its
 * cap; no window is touched here. Logical sizes turn into physical pixels, and rectangles are
 * fitted to a work area, a corner or the nearest monitor. Edges are summed in 64-bit integers or
 * doubles, because a 32-bit position plus a size could overflow.
 */
#include "zuno/core/layout/layout_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::layout {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Yields a side from 1 to kPhysicalSizeLimit: 84 logical at scale 1.25 gives 105, and 0 gives 1.
std::uint32_t physical_side(double logical, double scale) {
    const double scaled = std::round(logical * scale);  // half away from zero
    if (!(scaled >= 1.0)) {
        return 1;  // also a NaN product
    }
    // Must come before the cast, since converting a double that does not fit the integer type is
    // undefined.
    if (scaled >= static_cast<double>(kPhysicalSizeLimit)) {
        return kPhysicalSizeLimit;
    }
    return static_cast<std::uint32_t>(scaled);
}

std::int32_t to_int32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, kInt32Min, kInt32Max));
}

// The distance from a point to a rectangle, squared; 0 inside it.
double distance_squared(double x, double y, const ipc::PixelRect& area) {
    const double left = area.x;
    const double top = area.y;
    const double right = left + static_cast<double>(area.width);
    const double bottom = top + static_cast<double>(area.height);
    // For the point (2000, 500) and an area of 1920 by 1080 at the origin, dx is 80 and dy is 0,
    // so the result is 6400.
    const double dx = x < left ? left - x : (x >= right ? x - right : 0.0);
    const double dy = y < top ? top - y : (y >= bottom ? y - bottom : 0.0);
    return dx * dx + dy * dy;
}

}  // namespace

// Logical sizes, the default first and the minimum second. MiniBar has height 84 in both, so its
// minimum never lets it get lower than its default.
ModeSizes mode_sizes(LayoutMode mode) {
    switch (mode) {
        case LayoutMode::Full:
            return {{1024, 680}, {640, 400}};
        case LayoutMode::MiniBar:
            return {{380, 84}, {340, 84}};
        case LayoutMode::MiniSquare:
            return {{300, 300}, {200, 200}};
        case LayoutMode::MiniStrip:
            return {{520, 56}, {320, 48}};
        case LayoutMode::MiniVisualizer:
            return {{420, 200}, {320, 140}};
    }
    // Reached only when the enum holds a value outside its named modes; the full sizes then apply.
    return {{1024, 680}, {640, 400}};
}

ipc::PhysicalSize physical_size(LogicalSize logical, double scale) {
    return {physical_side(logical.width, scale), physical_side(logical.height, scale)};
}

std::string placement_key(std::string_view monitor_name, LayoutMode mode) {
    std::string key;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < monitor_name.size() && kept < kMonitorNameMaxChars;) {
        const auto step = domain::text::read_code_point(monitor_name, pos);
        pos += step.length;
        // Dropping '|' from the name makes the first one in the key the separator: "A|B" is keyed
        // as "AB|" plus the mode's wire text. Skipped characters don't count toward the length
        // limit.
        if (step.code_point == U'|' || domain::text::is_control(step.code_point)) {
            continue;
        }
        domain::text::append_utf8(key, step.code_point);
        ++kept;
    }
    key += '|';
    key += domain::wire::to_json(mode).get<std::string>();
    return key;
}

void store_placement(std::map<std::string, Placement>& minis, const std::string& key,
                     const Placement& placement) {
    if (!is_valid_placement(placement)) {
        return;
    }
    // A known key is overwritten in place, so updating a full map evicts nothing.
    if (auto found = minis.find(key); found != minis.end()) {
        found->second = placement;
        return;
    }
    // Makes room before the insert, so the map ends with at most kMaxMinis entries even if it came
    // in larger.
    while (minis.size() >= kMaxMinis) {
        minis.erase(minis.begin());  // the smallest key in byte order
    }
    minis.emplace(key, placement);
}

// Shrinks the size to the area first, then shifts the corner. In a 1920 by 1040 area at the
// origin, a 380 by 84 window at (1800, -20) ends up at (1540, 0).
ipc::PixelRect clamp_into_work_area(const ipc::PixelRect& rect, const ipc::PixelRect& area) {
    const std::uint32_t width = std::min(rect.width, area.width);
    const std::uint32_t height = std::min(rect.height, area.height);
    const std::int64_t right =
        std::min<std::int64_t>(static_cast<std::int64_t>(area.x) + area.width - width, kInt32Max);
    const std::int64_t bottom =
        std::min<std::int64_t>(static_cast<std::int64_t>(area.y) + area.height - height, kInt32Max);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const std::int64_t x =
        std::clamp<std::int64_t>(rect.x, area.x, std::max<std::int64_t>(right, area.x));
    const std::int64_t y =
        std::clamp<std::int64_t>(rect.y, area.y, std::max<std::int64_t>(bottom, area.y));
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), width, height};
}

ipc::PhysicalPosition corner_position(const ipc::PixelRect& rect, const ipc::PixelRect& area) {
    const std::int64_t x = rect.x;
    const std::int64_t y = rect.y;
    const std::int64_t w = rect.width;
    const std::int64_t h = rect.height;
    const std::int64_t ax = area.x;
    const std::int64_t ay = area.y;
    const std::int64_t aw = area.width;
    const std::int64_t ah = area.height;
    // Division truncates toward zero: a player larger than the area gets margin 0.
    const std::int64_t mx = std::clamp<std::int64_t>((aw - w) / 2, 0, kSnapMarginPx);
    const std::int64_t my = std::clamp<std::int64_t>((ah - h) / 2, 0, kSnapMarginPx);
    // The window's centre picks the side, and a tie goes right or down. In a 1920 wide area at 0,
    // a 380 wide window at x 700 has its centre at 890, before 960, and snaps left; at x 770 it
    // snaps right.
    const std::int64_t new_x = x + w / 2 < ax + aw / 2 ? ax + mx : ax + aw - w - mx;
    const std::int64_t new_y = y + h / 2 < ay + ah / 2 ? ay + my : ay + ah - h - my;
    return {to_int32(new_x), to_int32(new_y)};
}

ipc::PixelRect fit_onto_monitors(const ipc::PixelRect& rect,
                                 const std::vector<ipc::MonitorInfo>& monitors) {
    // With no monitor known there is nothing to fit to, so the rectangle stays as it is.
    if (monitors.empty()) {
        return rect;
    }
    const double cx = static_cast<double>(rect.x) + static_cast<double>(rect.width) / 2.0;
    const double cy = static_cast<double>(rect.y) + static_cast<double>(rect.height) / 2.0;
    const ipc::MonitorInfo* best = nullptr;
    double best_distance = 0;
    for (const auto& monitor : monitors) {
        const double distance = distance_squared(cx, cy, monitor.work_area);
        // The centre's own monitor has distance 0; among equals the primary wins.
        if (best == nullptr || distance < best_distance ||
            (distance == best_distance && monitor.primary && !best->primary)) {
            best = &monitor;
            best_distance = distance;
        }
    }
    // best is set by the first pass of the loop, and the empty list has already returned, so it is
    // not null here.
    return clamp_into_work_area(rect, best->work_area);
}

}  // namespace zuno::core::layout
