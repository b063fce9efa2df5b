/*
 * Switches the main window between the full layout and the compact modes. A switch records the
 * mode being left in a copy of the saved layout, lifts the old window limits, then sets up the
 * target from that copy. A window setter that fails ends the switch with its error text, and the
 * copy is stored only after the last step, so a failed switch leaves the saved layout as it was.
 * Window changes made before the failure stay in effect.
 */
#include "zuno/core/layout/layout_switch.hpp"

#include <algorithm>

#include "zuno/core/layout/layout_geometry.hpp"
#include "zuno/core/layout/save_window_layout.hpp"

namespace zuno::core::layout {
namespace {

using Request = std::expected<void, std::string>;

// The monitor's name, work area and scale, or the window's own scale without a monitor.
struct Where {
    std::string monitor_name;
    std::optional<ipc::PixelRect> work_area;
    // Kept above zero by where_is, because enter_full divides by it.
    double scale = 1.0;
};

// Without a monitor the name is empty and there is no work area, so placements share one key per
// mode and place does no clamping.
Where where_is(const ipc::MainWindow& window) {
    if (auto monitor = window.current_monitor_info()) {
        return {monitor->name, monitor->work_area,
                monitor->scale_factor > 0 ? monitor->scale_factor : 1.0};
    }
    auto scale = window.scale_factor();
    return {"", std::nullopt, scale && *scale > 0 ? *scale : 1.0};
}

// Pairs the outer position with the inner size because those are the values that
// set_outer_position and set_inner_size take when it is restored. If either can't be read, nothing
// is remembered.
std::optional<Placement> current_placement(const ipc::MainWindow& window) {
    auto position = window.outer_position();
    auto size = window.inner_size();
    if (!position || !size) {
        return std::nullopt;
    }
    return Placement{position->x, position->y, size->width, size->height};
}

// What the mode left leaves behind in the working copy.
void remember_left_mode(ipc::MainWindow& window, LayoutMode left, const Where& where,
                        SavedLayout& copy, Request& failed) {
    if (left != LayoutMode::Full) {
        if (auto placement = current_placement(window)) {
            store_placement(copy.minis, placement_key(where.monitor_name, left), *placement);
        }
        return;
    }
    // A failed query counts as not maximized.
    const bool maximized = window.is_maximized().value_or(false);
    if (maximized) {
        // The window is restored before it is measured, so the saved placement holds its normal
        // bounds and not the maximized ones. The flag is kept apart for enter_full.
        if (auto restored = window.unmaximize(); !restored) {
            failed = restored;
            return;
        }
    }
    if (auto placement = current_placement(window)) {
        copy.full = FullGeometry{*placement, maximized};
    }
}

// Puts the window at `rect`'s corner, moved inside the work area when there is one.
Request place(ipc::MainWindow& window, ipc::PixelRect rect, const Where& where) {
    if (where.work_area) {
        // Clamping may also shrink the rectangle, but only its corner is used; the size was set by
        // the caller.
        rect = clamp_into_work_area(rect, *where.work_area);
    }
    return window.set_outer_position({rect.x, rect.y});
}

Request enter_compact(ipc::MainWindow& window, LayoutMode target, const Where& where,
                      const domain::GeneralSettings& general, ipc::PhysicalSize minimum,
                      SavedLayout& copy) {
    if (auto r = window.set_decorations(false); !r) {
        return r;
    }
    if (auto r = window.set_always_on_top(general.compact_always_on_top); !r) {
        return r;
    }
    ipc::PhysicalSize size;
    std::optional<ipc::PhysicalPosition> position;
    if (auto found = copy.minis.find(placement_key(where.monitor_name, target));
        found != copy.minis.end()) {
        // A saved size is raised to the minimum on each side: a MiniBar stored 300 wide at scale 1
        // comes back 340 wide.
        size = {std::max(found->second.width, minimum.width),
                std::max(found->second.height, minimum.height)};
        position = ipc::PhysicalPosition{found->second.x, found->second.y};
    } else {
        size = physical_size(mode_sizes(target).default_size, where.scale);
    }
    if (auto r = window.set_inner_size(size); !r) {
        return r;
    }
    if (auto r = window.set_min_size(minimum); !r) {
        return r;
    }
    // With no saved placement the window keeps its current corner, which place then moves into the
    // work area. If the position can't be read either, the window is not moved.
    if (!position) {
        if (auto now = window.outer_position()) {
            position = *now;
        }
    }
    if (position) {
        if (auto r = place(window, {position->x, position->y, size.width, size.height}, where);
            !r) {
            return r;
        }
    }
    // Set only once every step has succeeded, and in the copy, so it is stored together with the
    // rest.
    copy.last_mini = target;
    return {};
}

Request enter_full(ipc::MainWindow& window, const Where& where,
                   const domain::GeneralSettings& general, ipc::PhysicalSize minimum,
                   const SavedLayout& copy) {
    if (auto r = window.set_always_on_top(false); !r) {
        return r;
    }
    if (auto r = window.set_decorations(general.native_title_bar); !r) {
        return r;
    }
    const auto sizes = mode_sizes(LayoutMode::Full);
    ipc::PhysicalSize size = physical_size(sizes.default_size, where.scale);
    if (copy.full) {
        const auto& saved = copy.full->placement;
        // Compared in logical units, and both sides must pass. At scale 1.5 a saved width of 900
        // is 600 logical, under 640, so the default of 1536 by 1020 is used; the saved position
        // still applies.
        if (saved.width / where.scale >= sizes.min_size.width &&
            saved.height / where.scale >= sizes.min_size.height) {
            size = {saved.width, saved.height};
        }
    }
    if (auto r = window.set_inner_size(size); !r) {
        return r;
    }
    if (auto r = window.set_min_size(minimum); !r) {
        return r;
    }
    if (copy.full) {
        const auto& saved = copy.full->placement;
        if (auto r = place(window, {saved.x, saved.y, size.width, size.height}, where); !r) {
            return r;
        }
        // Comes last, so that the size and position set above are the normal bounds beneath the
        // maximized window.
        if (copy.full->maximized) {
            if (auto r = window.maximize(); !r) {
                return r;
            }
        }
    }
    return {};
}

}  // namespace

std::expected<LayoutStateDto, std::string> switch_layout_mode(
    LayoutState& state, ipc::MainWindow& window, const domain::GeneralSettings& general,
    LayoutMode target) {
    const LayoutMode current = state.mode();
    // Asking for the current mode leaves the window and the saved layout alone.
    if (current == target) {
        return state.dto();
    }
    const Where where = where_is(window);
    SavedLayout copy = state.saved();
    Request failed;
    // Must run before the window is changed below, since it measures the placement of the mode
    // being left.
    remember_left_mode(window, current, where, copy, failed);
    if (!failed) {
        return std::unexpected(failed.error());
    }
    if (auto r = window.set_fullscreen(false); !r) {
        return std::unexpected(r.error());
    }
    // The old minimum would hold back the new size: the full layout's 640 by 400 is larger than a
    // MiniBar of 380 by 84. Each enter function sets the target's own minimum after resizing.
    if (auto r = window.set_min_size(std::nullopt); !r) {
        return std::unexpected(r.error());
    }
    const ipc::PhysicalSize minimum = physical_size(mode_sizes(target).min_size, where.scale);
    const Request entered = target == LayoutMode::Full
                                ? enter_full(window, where, general, minimum, copy)
                                : enter_compact(window, target, where, general, minimum, copy);
    if (!entered) {
        return std::unexpected(entered.error());
    }
    save_window_layout(state, target, std::move(copy));
    return state.dto();
}

}  // namespace zuno::core::layout
