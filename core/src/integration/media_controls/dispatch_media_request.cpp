/*
 * Carries out requests from the system's media controls by turning each into an engine command, a
 * queue step, or an action on the window or the app. dispatch_media_request looks up the app state
 * on each call and switches on the request's kind. The two seek kinds first read a snapshot of the
 * engine and then limit their target with the pure functions defined here. The caller gets no
 * result: missing parts end a request quietly, and failures that are looked at become debug lines.
 */
#include "zuno/core/integration/media_controls/dispatch_media_request.hpp"

#include <algorithm>
#include <limits>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::media_controls {
namespace {

namespace commands = zuno::audio::engine_commands;
using zuno::audio::EngineCommand;

void send(const ipc::AppState& state, EngineCommand command) {
    core::audio::send_to_engine(state.engine.get(), std::move(command));
}

// Resuming after a run of unplayable tracks starts the count again, as `resume_track` does.
void reset_unplayable_streak(const ipc::AppState& state) {
    if (state.playback) {
        state.playback->unplayable_streak.exchange(0);
    }
}

// Position and duration come from one snapshot, so a relative seek does not mix two moments of
// playback. `position_ms` may be null when only the duration is wanted.
std::uint64_t snapshot_duration_ms(const ipc::AppState& state, std::uint64_t* position_ms) {
    const auto snapshot = core::audio::engine_snapshot(state.engine.get());
    if (position_ms != nullptr) {
        *position_ms = snapshot.position_ms;
    }
    return snapshot.duration_ms;
}

void play_next(const ipc::AppHandle& app, const ipc::AppState& state) {
    // Both parts are needed to build the step's links; without them the request is ignored.
    if (!state.queue || !state.playback) {
        return;
    }
    // Its outcome is not looked at: the step logs its own failures.
    playback::queue_steps::play_next(app, playback::playback_links(state), false);
}

void play_previous(const ipc::AppHandle& app, const ipc::AppState& state) {
    if (!state.queue || !state.playback) {
        return;
    }
    auto went = playback::queue_steps::play_previous(app, playback::playback_links(state));
    if (!went) {
        domain::log::debug(kMediaControlsTarget, "Previous from the system controls failed",
                           {{"error", went.error().message()}});
    }
}

// The engine gets the new level at once and the saver is told of the same value. Without a saver
// the change still reaches the engine.
void set_volume(const ipc::AppState& state, double volume) {
    send(state, commands::SetVolume{volume});
    if (state.volume_saver) {
        state.volume_saver->record_change(volume);
    }
}

void request_exit(const ipc::AppHandle& app) {
    // Both the exit state and its callback may be missing; the request then has no effect.
    if (auto exit = app.states().find<ipc::AppExit>(); exit && exit->request) {
        exit->request();
    }
}

}  // namespace

// The highest position a seek may ask for. A duration of 0, or one at or above
// kSeekLimitWithoutDurationMs, gives that fixed limit instead.
std::uint64_t seek_limit_ms(std::uint64_t duration_ms) {
    if (duration_ms >= 1 && duration_ms < kSeekLimitWithoutDurationMs) {
        return duration_ms;
    }
    return kSeekLimitWithoutDurationMs;
}

// Adds a signed offset to an unsigned position without wrapping at either end, then applies the
// seek limit. From 170000 with an offset of 20000 the sum is 190000, which a limit of 180000 cuts
// to 180000.
std::uint64_t seek_by_target_ms(std::uint64_t position_ms, std::int64_t offset_ms,
                                std::uint64_t duration_ms) {
    std::uint64_t target = 0;
    if (offset_ms >= 0) {
        const auto forward = static_cast<std::uint64_t>(offset_ms);
        // The test is made before the addition, because a wrapped sum would turn a jump forward
        // into a small position near the start.
        target = position_ms > std::numeric_limits<std::uint64_t>::max() - forward
                     ? std::numeric_limits<std::uint64_t>::max()
                     : position_ms + forward;
    } else {
        // The magnitude of the most negative offset still fits the unsigned type.
        const auto back = std::uint64_t{0} - static_cast<std::uint64_t>(offset_ms);
        // A step back past the start lands on 0: position 3000 with an offset of -5000 gives
        // `back` 5000 and target 0.
        target = back >= position_ms ? 0 : position_ms - back;
    }
    return std::min(target, seek_limit_ms(duration_ms));
}

void dispatch_media_request(MediaRequest request, const ipc::AppHandle& app) {
    const auto state = app.states().find<ipc::AppState>();
    if (!state) {
        return;  // start-up has not finished
    }
    switch (request.kind()) {
        case MediaRequestKind::Play:
            reset_unplayable_streak(*state);
            send(*state, commands::Resume{});
            return;
        case MediaRequestKind::Pause:
            send(*state, commands::Pause{});
            return;
        case MediaRequestKind::Toggle:
            // A toggle may resume playback, so it resets the count as Play does; Pause and Stop
            // leave the count as it is.
            reset_unplayable_streak(*state);
            send(*state, commands::Toggle{});
            return;
        case MediaRequestKind::Stop:
            // A stop pauses: the queue and the position stay, and play goes on from there.
            send(*state, commands::Pause{});
            return;
        case MediaRequestKind::Next:
            play_next(app, *state);
            return;
        case MediaRequestKind::Previous:
            play_previous(app, *state);
            return;
        case MediaRequestKind::SeekBy: {
            std::uint64_t position = 0;
            const auto duration = snapshot_duration_ms(*state, &position);
            send(*state,
                 commands::Seek{seek_by_target_ms(position, request.offset_ms(), duration)});
            return;
        }
        case MediaRequestKind::SetPosition: {
            const auto duration = snapshot_duration_ms(*state, nullptr);
            // The requested position is absolute and unsigned, so only the upper end needs a
            // limit.
            send(*state, commands::Seek{std::min(request.position_ms(), seek_limit_ms(duration))});
            return;
        }
        case MediaRequestKind::SetVolume:
            set_volume(*state, request.volume());
            return;
        case MediaRequestKind::Raise:
            raise_main_window(app);
            return;
        case MediaRequestKind::Quit:
            request_exit(app);
            return;
    }
}

// Shows the window, restores it if it is minimised, and asks for focus last, when it should be
// visible. A step that fails is logged and the following ones are still tried, so the window comes
// as far forward as it can.
void raise_main_window(const ipc::AppHandle& app) {
    const auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    if (auto shown = window->show(); !shown) {
        domain::log::debug(kMediaControlsTarget, "Could not show the main window",
                           {{"error", shown.error()}});
    }
    // A failed question reads as not minimised.
    if (auto minimized = window->is_minimized(); minimized && *minimized) {
        if (auto restored = window->unminimize(); !restored) {
            domain::log::debug(kMediaControlsTarget, "Could not restore the main window",
                               {{"error", restored.error()}});
        }
    }
    if (auto focused = window->focus(); !focused) {
        domain::log::debug(kMediaControlsTarget, "Could not focus the main window",
                           {{"error", focused.error()}});
    }
}

}  // namespace zuno::core::integration::media_controls
