/*
 * Carries the held timer choices out to everything that acts on them. The two stop conditions
 * become flags in the shared queue model, timer actions become engine commands, and the resulting
 * state goes out as an event before the timer loop is woken. The queue mutex is held only while
 * the flags are compared and written, not while the engine is addressed.
 */
#include <mutex>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/timers/timers.hpp"

namespace zuno::core::timers {
namespace {

namespace commands = zuno::audio::engine_commands;

template <class Kind>
bool timers_sleep_is(const TimersHeld& held) {
    return held.sleep && std::holds_alternative<Kind>(held.sleep->spec);
}

zuno::audio::EngineCommand timer_action_command(const TimerAction& action) {
    switch (action.kind) {
        case TimerAction::Kind::StartSleepFade:
            return commands::SleepFade{true, action.ms};
        case TimerAction::Kind::CancelSleepFade:
            return commands::SleepFade{false, 0};
        case TimerAction::Kind::PauseNow:
            break;
    }
    return commands::Pause{};
}

}  // namespace

// Reads timers.held without locking, so the caller must hold the timers mutex. The queue mutex is
// taken inside it, and other code that needs both must keep that order.
void emit_timers_changed(Timers& timers, std::span<const TimerAction> actions, bool force) {
    const auto& links = timers.links();
    const bool want_stop_after_track =
        timers.held.stop_after_current || timers_sleep_is<domain::SleepEndOfTrack>(timers.held);
    const bool want_stop_at_queue_end = timers_sleep_is<domain::SleepEndOfQueue>(timers.held);
    bool changed = false;
    {
        const std::lock_guard lock(links.queue->mutex);
        auto& model = links.queue->model;
        changed = want_stop_after_track != model.stop_after_track ||
                  want_stop_at_queue_end != model.stop_at_queue_end;
        // A stop that has already fired stays disarmed until its report is consumed: with the stop
        // wanted and fired both true, the flag is written as false.
        model.stop_after_track = want_stop_after_track && !model.stop_after_track_fired;
        model.stop_at_queue_end = want_stop_at_queue_end && !model.stop_at_queue_end_fired;
    }
    for (const auto& action : actions) {
        audio::send_to_engine(links.engine.get(), timer_action_command(action));
    }
    if (force || changed) {
        audio::send_repeat_when_joining(links.engine.get(), *links.queue);
        if (links.schedule_next_track_preload) {
            links.schedule_next_track_preload();
        }
    }
    ipc::events::emit_event(timers.app(), ipc::events::TimersChanged{timers_state(timers)});
    timers.wake().notify_one();
}

}  // namespace zuno::core::timers
