/*
 * Runs the background loop that makes armed timers take effect. The loop blocks while nothing is
 * armed, and otherwise waits up to kTimersTick between ticks. A tick collects the stops the queue
 * reported, clears the timers they fulfilled, and then moves a deadline timer through its fade to
 * the pause. What a tick decides is published while it still holds the timers mutex.
 */
#include <mutex>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/timers/timers.hpp"

namespace zuno::core::timers {
namespace {

// Publishes with the timers mutex held by the caller.
void publish_from_tick(Timers& timers, std::optional<TimerAction> action, bool force) {
    if (action) {
        emit_timers_changed(timers, std::span(&*action, 1), force);
    } else {
        emit_timers_changed(timers, {}, force);
    }
}

bool timers_armed(Timers& timers) {
    const std::lock_guard lock(timers.mutex);
    return timers.held.sleep.has_value() || timers.held.stop_after_current;
}

}  // namespace

void timers_tick(Timers& timers) {
    if (timers.stop().load()) {
        return;
    }
    // Engine status, fade length and time are read before the timers mutex is taken, so the lock
    // covers only the decision and its publishing.
    const bool playing = audio::engine_snapshot(timers.links().engine.get()).status ==
                         domain::PlaybackStatus::Playing;
    const std::uint64_t fade_ms = timers.sleep_fade_ms();
    const std::uint64_t now = timers.clock_ms();

    const std::lock_guard lock(timers.mutex);
    const auto reports = consume_stop_reports(timers);
    if (apply_stop_reports(timers.held, reports)) {
        publish_from_tick(timers, std::nullopt, true);  // the end-of-queue timer has done its work
        return;
    }
    // Reading the reports cleared them in the queue, so each publish below carries force on, and
    // the last check covers the paths that had nothing else to publish.
    const bool force = reports.after_track || reports.queue_end;
    auto& sleep = timers.held.sleep;
    if (sleep && sleep->deadline_ms) {
        if (now >= *sleep->deadline_ms) {
            sleep.reset();
            publish_from_tick(timers, TimerAction::pause_now(), force);
            return;
        }
        // The deadline is still ahead here, so the subtraction cannot wrap. With a deadline of
        // 600000, now at 595000 and a 10000 ms fade, 5000 remain: the window is open and the fade
        // gets 5000 ms, ending at the deadline. A fade length of 0 keeps the window shut.
        const std::uint64_t remaining = *sleep->deadline_ms - now;
        const bool window_open = fade_ms != 0 && remaining <= fade_ms;
        if (window_open && playing) {
            if (!sleep->fading) {
                sleep->fading = true;
                // Within the window, so it fits the fade's 32-bit length.
                publish_from_tick(
                    timers, TimerAction::start_sleep_fade(static_cast<std::uint32_t>(remaining)),
                    force);
                return;
            }
        } else if (!playing && sleep->fading) {
            // Paused: the fade is over; a resume starts a new one over the time then left.
            sleep->fading = false;
            publish_from_tick(timers, std::nullopt, force);
            return;
        }
    }
    if (force) {
        publish_from_tick(timers, std::nullopt, true);
    }
}

void sleep_timer_loop(Timers& timers) {
    while (!timers.stop().load()) {
        if (!timers_armed(timers)) {
            timers.wake().wait();  // idle: no tick until something is armed
            continue;
        }
        timers.wake().wait(timers.clock().now() + kTimersTick);
        timers_tick(timers);
    }
}

void spawn_timers_task(runtime::AsyncRuntime& runtime, std::shared_ptr<Timers> timers) {
    runtime.blocking().post([timers = std::move(timers)] { sleep_timer_loop(*timers); });
}

}  // namespace zuno::core::timers
