/*
 * Drives run_shutdown_step and shutdown_steps with works that end, throw, hang or are absent, and
 * judges them by the returned outcome and by the records caught in a scoped sink. A hanging work
 * comes from a gate that opens when it leaves scope, so the blocked wait ends after the checks.
 * The later tests run a full set of works in order, then call the sequence twice with the same
 * started flag. The elapsed time checks are lower bounds, so a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "zuno/core/app/shutdown.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

using namespace std::chrono_literals;
using testing::ScopedRecordingSink;

// A missing field fails the test here but lets it go on with 0. A field that holds another type
// makes std::get throw instead.
std::uint64_t field_u64(const domain::log::Record& r, std::string_view name) {
    for (const auto& f : r.fields) {
        if (f.name == name) {
            return std::get<std::uint64_t>(f.value);
        }
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// Unlike field_u64, a missing field is no failure and gives an empty text. The ordered test needs
// this, because the closing "shutdown complete" record is expected with an empty step.
std::string field_text(const domain::log::Record& r, std::string_view name) {
    for (const auto& f : r.fields) {
        if (f.name == name) {
            return std::get<std::string>(f.value);
        }
    }
    return {};
}

// A work that blocks until the test lets it go, so that an abandoned step's thread still ends.
struct Gate {
    std::promise<void> open;
    // Built from the promise above, so open must stay declared first: members are initialised in
    // declaration order.
    std::shared_future<void> opened = open.get_future().share();
    StepWork work() {
        // The lambda holds its own copy of the shared future, so the wait stays valid even if it
        // outlives the gate.
        return [f = opened] { f.wait(); };
    }
    ~Gate() { open.set_value(); }
};

TEST(RunShutdownStep, OutcomeAndElapsedAgainstTheBudget) {
    struct Row {
        const char* why;
        std::chrono::milliseconds work_takes;  // negative: never ends on its own
        std::chrono::milliseconds budget;
        StepOutcome outcome;
    };
    const Row rows[] = {
        {"absent member: done at once", -2ms, 100ms, StepOutcome::Done},
        {"work that ends at once", 0ms, 100ms, StepOutcome::Done},
        {"work that ends inside its budget", 20ms, 400ms, StepOutcome::Done},
        {"work that hangs is abandoned at the budget", -1ms, 80ms, StepOutcome::TimedOut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ScopedRecordingSink sink;
        Gate gate;
        StepWork work;
        // The two negative values differ: -1ms takes the gate's work, while -2ms matches neither
        // branch and leaves work empty, which stands for an absent member.
        if (row.work_takes == -1ms) {
            work = gate.work();
        } else if (row.work_takes >= 0ms) {
            work = [d = row.work_takes] { std::this_thread::sleep_for(d); };
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run_shutdown_step("engine", row.budget, std::move(work)), row.outcome);
        const auto took = std::chrono::steady_clock::now() - start;

        auto records = sink->records();
        ASSERT_EQ(records.size(), 1u);
        const auto& line = records[0];
        EXPECT_EQ(line.target, kShutdownTarget);
        EXPECT_EQ(field_text(line, "step"), "engine");
        const std::uint64_t elapsed = field_u64(line, "elapsed_ms");
        if (row.outcome == StepOutcome::Done) {
            EXPECT_EQ(line.message, "shutdown step done");
            EXPECT_EQ(line.level, domain::log::Level::Info);
            // The clamp to zero matters for the -2ms row: a negative count cast to unsigned would
            // become a huge bound. For the 20ms row the bound is 20.
            EXPECT_GE(elapsed, static_cast<std::uint64_t>(std::max(row.work_takes, 0ms).count()));
        } else {
            EXPECT_EQ(line.message, "shutdown step timed out; moving on");
            EXPECT_EQ(line.level, domain::log::Level::Warn);
            EXPECT_GE(elapsed, static_cast<std::uint64_t>(row.budget.count()));
            // Measured around the call itself, so it shows that the caller really waited out the
            // 80ms budget and that the logged figure is not the sole evidence.
            EXPECT_GE(took, row.budget);
        }
    }
}

// An exception must not escape the step or stop the sequence: it ends the work, and the step is
// logged as done like any other.
TEST(RunShutdownStep, ThrowingWorkCountsAsDone) {
    ScopedRecordingSink sink;
    EXPECT_EQ(run_shutdown_step("session", 500ms, [] { throw std::runtime_error("boom"); }),
              StepOutcome::Done);
    EXPECT_TRUE(sink->has_message("shutdown step done"));
}

TEST(ShutdownSteps, SixStepsInOrderThenComplete) {
    ScopedRecordingSink sink;
    std::atomic<bool> started{false};
    std::vector<std::string> ran;
    std::mutex ran_mutex;
    auto note = [&](std::string what) {
        // The text is copied because the parameter is gone once note returns. The list and its
        // mutex are held by reference and must outlive the works.
        return [&, what] {
            std::lock_guard lock(ran_mutex);
            ran.push_back(what);
        };
    };
    Gate hung_engine;
    ShutdownWorks works;
    works.stop_timers = note("timers");
    works.session = note("session");
    works.volume = {};  // no volume saver: done at once
    works.syncer = note("syncer");
    works.engine = hung_engine.work();
    works.history = note("history");
    works.database = note("database");
    shutdown_steps(started, std::move(works), 60ms);

    // The engine is absent because its work only waits and notes nothing. History and database
    // after it prove that a timed out step does not stop the later ones.
    EXPECT_EQ(ran,
              (std::vector<std::string>{"timers", "session", "syncer", "history", "database"}));
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& r : sink->records()) {
        lines.emplace_back(r.message, field_text(r, "step"));
    }
    // Stopping the timers leaves no record although it ran first, while the empty volume work
    // still gets its done line.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"shutdown step done", "session"}, {"shutdown step done", "volume"},
        {"shutdown step done", "syncer"},  {"shutdown step timed out; moving on", "engine"},
        {"shutdown step done", "history"}, {"shutdown step done", "database"},
        {"shutdown complete", ""},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(started.load());
}

TEST(ShutdownSteps, RunsOncePerFlag) {
    ScopedRecordingSink sink;
    std::atomic<bool> started{false};
    int sessions = 0;
    ShutdownWorks first;
    first.session = [&] { ++sessions; };
    shutdown_steps(started, std::move(first), 200ms);
    // Counted after the first call, so the last check compares the total before and after the
    // second call.
    const auto lines = sink->records().size();
    ShutdownWorks second;
    second.session = [&] { ++sessions; };
    shutdown_steps(started, std::move(second), 200ms);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(sink->records().size(), lines);  // the second call logs nothing
}

}  // namespace
}  // namespace zuno::core::app
