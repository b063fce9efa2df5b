#pragma once
// The player's two stop timers: stop-after-current (a flag that resets after use) and the sleep
// timer (after a duration, with a fade over its last `sleepFadeMs`; at the end of the track; at
// the end of the queue). One shared object holds both behind the timers mutex; the commands and
// the timers task change it, and every change is published by `emit_timers_changed`, which arms
// the queue's stop flags, drives the engine and emits `timers:changed`.
//
// Lock order: the timers mutex first, then the queue mutex inside it; the queue mutex is never
// held while the timers mutex is taken.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::timers {

// How often the task ticks while a timer is armed.
inline constexpr std::chrono::milliseconds kTimersTick{250};

// What the timers drive: the engine, the play queue's stop flags, and the next-track feed, which
// the playback layer hands in at start-up (a change of the stop flags changes what it preloads).
struct TimerLinks {
    std::shared_ptr<zuno::audio::EngineHandle> engine;  // null when no engine was started
    std::shared_ptr<queue::PlayQueue> queue;
    std::function<void()> schedule_next_track_preload;  // empty: nothing to reschedule
};

struct SleepTimer {
    domain::SleepTimerSpec spec;
    std::optional<std::uint64_t> deadline_ms;  // on the timer clock; duration timers only
    bool fading = false;                       // the engine's sleep fade has been started
};

// What the timers mutex guards.
struct TimersHeld {
    std::optional<SleepTimer> sleep;
    bool stop_after_current = false;
};

// One engine action of a change, carried out in list order.
struct TimerAction {
    enum class Kind : std::uint32_t { StartSleepFade = 0, CancelSleepFade = 1, PauseNow = 2 };
    Kind kind = Kind::PauseNow;
    std::uint32_t ms = 0;  // the fade's length, for StartSleepFade

    static TimerAction start_sleep_fade(std::uint32_t ms) { return {Kind::StartSleepFade, ms}; }
    static TimerAction cancel_sleep_fade() { return {Kind::CancelSleepFade, 0}; }
    static TimerAction pause_now() { return {Kind::PauseNow, 0}; }
};

class Timers {
  public:
    // `clock`'s reading now is the timer clock's origin. `settings` may be null (the defaults).
    Timers(ipc::AppHandle app, std::shared_ptr<const runtime::Clock> clock, TimerLinks links,
           std::shared_ptr<const SettingsService> settings);

    const ipc::AppHandle& app() const { return app_; }
    const TimerLinks& links() const { return links_; }
    const runtime::Clock& clock() const { return *clock_; }
    // Milliseconds since the origin, truncated; 0 before the origin.
    std::uint64_t clock_ms() const;
    // The playback setting `sleepFadeMs` as the settings hold it now.
    std::uint32_t sleep_fade_ms() const;

    // Wakes the task: one waiter, or one permit kept for the next wait.
    runtime::WakeSignal& wake() { return wake_; }
    std::atomic<bool>& stop() { return stop_; }

    std::mutex mutex;
    TimersHeld held;  // under `mutex`

  private:
    ipc::AppHandle app_;
    std::shared_ptr<const runtime::Clock> clock_;
    runtime::Clock::TimePoint origin_;
    TimerLinks links_;
    std::shared_ptr<const SettingsService> settings_;
    runtime::WakeSignal wake_;
    std::atomic<bool> stop_{false};
};

// The queue's two stop reports: playback stopped after a track, or at the end of the queue.
struct StopReports {
    bool after_track = false;
    bool queue_end = false;
};

// Reads and clears both reports under the queue mutex. The caller holds the timers mutex.
StopReports consume_stop_reports(Timers& timers);

// What the reports end: after a track, stop-after-current and an end-of-track timer; at the
// end of the queue, an end-of-queue timer. True when an end-of-queue timer was removed.
bool apply_stop_reports(TimersHeld& held, StopReports reports);

// The state as the page sees it, `remainingMs` up to now. The caller holds the timers mutex.
domain::TimersState timers_state(const Timers& timers);

// The wire form of `TimersState` (the payload of `timers:changed` and the answer of
// `get_timers_state`).
std::string serialize_timers_state(const domain::TimersState& state);

// Publishes a change, with the timers mutex held by the caller: arms the queue's stop flags
// from the held state (a stop that has fired is not armed again before its report is
// consumed), sends the actions, and when `force` is set or a stop flag changed sends the
// engine its repeat mode again (while it joins tracks) and schedules the next-track feed; then
// emits `timers:changed` and wakes the task.
void emit_timers_changed(Timers& timers, std::span<const TimerAction> actions, bool force);

// One pass of the task: expires a duration timer, starts or drops the sleep fade, and clears
// the timers whose stop has happened.
void timers_tick(Timers& timers);

// The task's body: while nothing is armed it only waits for the wake; while armed it ticks on
// the first of 250 ms or the wake. Ends once the stop flag is set.
void sleep_timer_loop(Timers& timers);

// Runs `sleep_timer_loop` on the blocking pool for the program's life; nothing joins it.
void spawn_timers_task(runtime::AsyncRuntime& runtime, std::shared_ptr<Timers> timers);

// The shutdown's first act: the stop flag, then the wake, so that an idle task ends at once.
void stop_timers(Timers& timers);

}  // namespace zuno::core::timers
