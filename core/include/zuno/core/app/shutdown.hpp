#pragma once
// The ordered shutdown: six named steps, each under its own budget. A step that runs over is
// abandoned where it stands (its thread is never joined) and the next one starts, so the
// sequence always ends.
#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

namespace zuno::core::app {

inline constexpr std::string_view kShutdownTarget = "zuno_lib::app::shutdown";
inline constexpr std::chrono::milliseconds kShutdownStepTimeout{3000};

// A step's work; blocking. An empty work means the member it works on is absent: the step is
// done at once.
using StepWork = std::function<void()>;

enum class StepOutcome { Done, TimedOut };

// Runs `work` on a thread of its own and waits for it up to `budget`; logs "shutdown step done"
// or "shutdown step timed out; moving on" with `step` and `elapsed_ms`.
StepOutcome run_shutdown_step(std::string_view step, std::chrono::milliseconds budget,
                              StepWork work);

// The works of the sequence, one per member of the application state.
struct ShutdownWorks {
    std::function<void()> stop_timers;  // told to stop first; not a step, nothing waits for it
    std::function<void()> stop_weekly_backup;  // ends the weekly backup's wait; not a step
    StepWork session;
    StepWork volume;
    StepWork syncer;
    StepWork engine;
    StepWork history;
    StepWork database;
};

// Runs the sequence once per `started` flag: a second call returns at once, logging nothing.
// Ends with "shutdown complete" and the milliseconds since it began.
void shutdown_steps(std::atomic<bool>& started, ShutdownWorks works,
                    std::chrono::milliseconds budget = kShutdownStepTimeout);

}  // namespace zuno::core::app
