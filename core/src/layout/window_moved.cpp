/*
 * Waits for the main window to come to rest in a mini mode, then snaps it to a corner if the
 * setting is on and saves its placement. Every such move raises a generation in LayoutState and
 * spawns a task carrying that number. The task sleeps first and goes on only if its number is
 * still the current one, so a drag with many moves ends in one save. States are looked up by type
 * in the app and looked up again after the sleep.
 */
#include "zuno/core/layout/window_moved.hpp"

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_geometry.hpp"
#include "zuno/core/layout/save_window_layout.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::layout {
namespace {

constexpr std::string_view kSnapTarget = "zuno_lib::app::layout";

// With no app state or no settings service the answer is false, so the window stays where it was
// put.
bool snap_to_corner_on(const ipc::AppHandle& app) {
    auto state = app.states().find<ipc::AppState>();
    if (!state || !state->settings) {
        return false;
    }
    return state->settings->snapshot()->general.compact_snap_to_corner;
}

}  // namespace

void on_main_window_moved(const ipc::AppHandle& app) {
    auto state = app.states().find<LayoutState>();
    if (!state || state->mode() == LayoutMode::Full) {
        return;
    }
    // Raised before the services are checked, so tasks already waiting become stale even if no new
    // one can be spawned. After moves 5, 6 and 7, only the task holding 7 passes the check in
    // snap_after_move.
    const std::uint64_t generation = state->raise_move_generation();
    auto slot = app.states().find<SnapServicesSlot>();
    if (!slot || !slot->services.spawn || slot->services.clock == nullptr) {
        return;
    }
    const runtime::Clock* clock = slot->services.clock;
    // The task holds its own copy of `app` but only a raw pointer to the clock, so the clock must
    // outlive every spawned task.
    slot->services.spawn([app, generation, clock] { snap_after_move(app, generation, *clock); });
}

void snap_after_move(const ipc::AppHandle& app, std::uint64_t generation,
                     const runtime::Clock& clock) {
    // This blocks the thread that runs the task. Everything read below is therefore the situation
    // after the delay, not at the time of the move.
    clock.sleep_for(kSnapDelay);
    auto state = app.states().find<LayoutState>();
    auto window = ipc::get_main_window(app.states());
    if (!state || !window) {
        return;
    }
    const LayoutMode mode = state->mode();
    if (mode == LayoutMode::Full || state->move_generation() != generation) {
        return;  // back in the full window, or a later move has its own task
    }
    auto position = window->outer_position();
    auto size = window->inner_size();
    if (!position || !size) {
        return;
    }
    auto monitor = window->current_monitor_info();
    if (!monitor) {
        return;
    }
    ipc::PixelRect rect{position->x, position->y, size->width, size->height};
    if (snap_to_corner_on(app)) {
        const auto corner = corner_position(rect, monitor->work_area);
        if (corner.x != rect.x || corner.y != rect.y) {
            // `rect` takes the corner only once the move has succeeded. After a failure the
            // placement saved below is the one the window really has.
            if (auto moved = window->set_outer_position(corner); moved) {
                rect.x = corner.x;
                rect.y = corner.y;
            } else {
                domain::log::debug(kSnapTarget, "Could not snap the window to a corner",
                                   {{"error", moved.error()}});
            }
        }
    }
    SavedLayout copy = state->saved();
    // The key joins monitor and mode, and the empty mode passed to the save says that this is a
    // change of placement, not of mode.
    store_placement(copy.minis, placement_key(monitor->name, mode), to_placement(rect));
    save_window_layout(*state, std::nullopt, std::move(copy));
}

}  // namespace zuno::core::layout
