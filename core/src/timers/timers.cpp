/*
 * Holds the timers' time base and settings access, and the helpers that turn queue reports and
 * held timers into plain state. Deadlines are compared in milliseconds counted from the moment the
 * Timers object was built. Stop reports travel from the queue model through consume_stop_reports
 * into apply_stop_reports, which clears the timers they complete.
 */
#include "zuno/core/timers/timers.hpp"

#include <chrono>

#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/settings/playback.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::timers {

Timers::Timers(ipc::AppHandle app, std::shared_ptr<const runtime::Clock> clock, TimerLinks links,
               std::shared_ptr<const SettingsService> settings)
    : app_(std::move(app))
    , clock_(std::move(clock))
    , origin_(clock_->now())
    , links_(std::move(links))
    , settings_(std::move(settings))
    , wake_(*clock_) {}

std::uint64_t Timers::clock_ms() const {
    const auto now = clock_->now();
    if (now <= origin_) {
        return 0;
    }
    // A steady duration in nanoseconds cannot reach the unsigned 64-bit millisecond range.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - origin_).count());
}

std::uint32_t Timers::sleep_fade_ms() const {
    if (!settings_) {
        return domain::playback_settings_default().sleep_fade_ms;
    }
    return settings_->snapshot()->playback.sleep_fade_ms;
}

// Reads and clears both flags under one queue lock, so a stop that fires in between cannot be lost
// and each one is reported once.
StopReports consume_stop_reports(Timers& timers) {
    auto& queue = *timers.links().queue;
    const std::lock_guard lock(queue.mutex);
    StopReports reports{queue.model.stop_after_track_fired, queue.model.stop_at_queue_end_fired};
    queue.model.stop_after_track_fired = false;
    queue.model.stop_at_queue_end_fired = false;
    return reports;
}

// Returns true only when an end-of-queue sleep timer was cleared. A track report also clears
// timers but returns false, so the caller has to look at the reports themselves as well.
bool apply_stop_reports(TimersHeld& held, StopReports reports) {
    if (reports.after_track) {
        held.stop_after_current = false;
        if (held.sleep && std::holds_alternative<domain::SleepEndOfTrack>(held.sleep->spec)) {
            held.sleep.reset();
        }
    }
    if (reports.queue_end && held.sleep &&
        std::holds_alternative<domain::SleepEndOfQueue>(held.sleep->spec)) {
        held.sleep.reset();
        return true;
    }
    return false;
}

// Takes no lock; the caller must hold the timers mutex while held is copied.
domain::TimersState timers_state(const Timers& timers) {
    domain::TimersState state;
    state.stop_after_current = timers.held.stop_after_current;
    if (const auto& sleep = timers.held.sleep) {
        domain::SleepTimerState timer;
        timer.spec = sleep->spec;
        timer.fading = sleep->fading;
        if (sleep->deadline_ms) {
            const auto now = timers.clock_ms();
            // A passed deadline shows 0 instead of wrapping: deadline 5000 at time 5200 gives 0,
            // at time 4200 it gives 800.
            timer.remaining_ms = *sleep->deadline_ms > now ? *sleep->deadline_ms - now : 0;
        }
        state.sleep = std::move(timer);
    }
    return state;
}

std::string serialize_timers_state(const domain::TimersState& state) {
    std::string json;
    json.reserve(128);
    domain::wire::append_wire_json(json, state);
    return json;
}

void stop_timers(Timers& timers) {
    // The flag is set before the wake, so a loop roused by it sees the stop when it tests its
    // condition.
    timers.stop().store(true);
    timers.wake().notify_one();
}

}  // namespace zuno::core::timers
