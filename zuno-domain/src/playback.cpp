/*
 * Checks a sleep timer's length. Both bounds are inclusive.
 */
#include "zuno/domain/playback.hpp"

namespace zuno::domain {

bool sleep_timer_in_range(const SleepTimerSpec& spec) {
    const auto* duration = std::get_if<SleepDuration>(&spec);
    // get_if gives null for the end-of-track and end-of-queue timers, which carry no length and so
    // pass.
    return duration == nullptr || (duration->duration_ms >= MIN_SLEEP_TIMER_MS &&
                                   duration->duration_ms <= MAX_SLEEP_TIMER_MS);
}

}  // namespace zuno::domain
