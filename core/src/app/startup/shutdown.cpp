/*
 * Takes the program down in a fixed order, giving each step its own thread and a time limit so
 * that a stuck step cannot block the exit. `shutdown_steps` is the entry: it stops the timers and
 * the weekly backup directly on the calling thread, without a limit, then passes the rest one by
 * one to `run_shutdown_step`. A step that times out is not cancelled; it goes on in its detached
 * thread while the next one starts.
 */
#include "zuno/core/app/shutdown.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "zuno/core/app/run_stage.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::app {
namespace {

namespace log = domain::log;
using Clock = std::chrono::steady_clock;

// Shared by the waiting caller and the step's thread, which may outlive the wait.
struct StepCompletion {
    std::mutex mutex;
    std::condition_variable finished;
    // Read and written under `mutex`.
    bool done = false;
};

void log_step(std::string_view step, StepOutcome outcome, std::uint64_t elapsed) {
    std::vector<log::Field> fields{{"step", step}, {"elapsed_ms", elapsed}};
    if (outcome == StepOutcome::Done) {
        log::info(kShutdownTarget, "shutdown step done", std::move(fields));
    } else {
        log::warn(kShutdownTarget, "shutdown step timed out; moving on", std::move(fields));
    }
}

}  // namespace

// `work` may still be running after this returns, so it must keep alive whatever it uses. An empty
// `work` starts no thread and is logged as done.
StepOutcome run_shutdown_step(std::string_view step, std::chrono::milliseconds budget,
                              StepWork work) {
    const auto start = Clock::now();
    const auto deadline = start + budget;
    StepOutcome outcome = StepOutcome::Done;
    if (work) {
        // Both sides hold a reference, so a late step still locks a live mutex after this function
        // has returned.
        auto completion = std::make_shared<StepCompletion>();
        bool started = false;
        try {
            std::thread([completion, work = std::move(work)]() mutable {
                domain::set_current_thread_name("zuno-shutdown");
                // An exception that left the thread's function would end the whole process through
                // `std::terminate`.
                try {
                    work();
                } catch (...) {
                    // A failing step still counts as done; its own code logs what it can.
                }
                std::lock_guard lock(completion->mutex);
                completion->done = true;
                completion->finished.notify_all();
            }).detach();
            started = true;
        } catch (const std::system_error&) {
            started = false;  // no thread for the work: the step is given up at once
        }
        if (started) {
            std::unique_lock lock(completion->mutex);
            // The predicate covers a step that finished before the wait began, as well as spurious
            // wake-ups. The deadline counts from before the thread was created.
            if (!completion->finished.wait_until(lock, deadline,
                                                 [&] { return completion->done; })) {
                outcome = StepOutcome::TimedOut;
            }
        }
    }
    log_step(step, outcome, elapsed_ms(start, Clock::now()));
    return outcome;
}

void shutdown_steps(std::atomic<bool>& started, ShutdownWorks works,
                    std::chrono::milliseconds budget) {
    // A second caller returns at once and does not wait for the first one to finish.
    if (started.exchange(true)) {
        return;
    }
    const auto start = Clock::now();
    if (works.stop_timers) {
        works.stop_timers();
    }
    if (works.stop_weekly_backup) {
        works.stop_weekly_backup();
    }
    // Each step gets the full budget, so with 500 ms the six together can wait about 3 seconds at
    // worst.
    run_shutdown_step("session", budget, std::move(works.session));
    run_shutdown_step("volume", budget, std::move(works.volume));
    run_shutdown_step("syncer", budget, std::move(works.syncer));
    run_shutdown_step("engine", budget, std::move(works.engine));
    run_shutdown_step("history", budget, std::move(works.history));
    run_shutdown_step("database", budget, std::move(works.database));
    log::info(kShutdownTarget, "shutdown complete",
              {{"elapsed_ms", elapsed_ms(start, Clock::now())}});
}

}  // namespace zuno::core::app
