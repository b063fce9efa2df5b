// Audio threads: named, their exceptions caught and logged at the join, and a hung one
// abandoned at the limit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "zuno/audio/worker.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio {
namespace {

using namespace std::chrono_literals;

// Each test spawns a named thread, ends it through stop_audio_thread with a limit in seconds, and
// reads what was logged from a recording sink. The sink is created first so that it is in place
// for the thread's whole life. Stopping consumes the worker, so whatever a test needs afterwards
// must be taken from it beforehand.
TEST(AudioWorker, NormalEndLogsNothingAndNamesTheThread) {
    zuno::testing::ScopedRecordingSink sink;
    auto name = std::make_shared<std::string>();
    auto worker =
        spawn_audio_thread("zuno-decode", [name] { *name = domain::current_thread_name(); });
    ASSERT_TRUE(worker.has_value());
    stop_audio_thread(std::move(*worker), 2);
    EXPECT_EQ(*name, "zuno-decode");
    EXPECT_TRUE(sink->records().empty());
}

TEST(AudioWorker, ThrowingThreadIsLoggedAtTheJoin) {
    zuno::testing::ScopedRecordingSink sink;
    auto worker =
        spawn_audio_thread("zuno-analysis", [] { throw std::runtime_error("bad frame"); });
    ASSERT_TRUE(worker.has_value());
    // A value and a disconnected channel both mean that the thread is over; only a timeout fails
    // the check.
    auto finished = worker->done.recv_for(2s);
    EXPECT_TRUE(finished || finished.error() == RecvError::Disconnected)
        << "the thread has finished before the stop is asked";
    // Kept before the worker is moved away, so that the exception's text can be read after the
    // join.
    const auto outcome = worker->outcome;
    stop_audio_thread(std::move(*worker), 2);
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Error);
    EXPECT_EQ(records[0].message, "audio thread panicked");
    EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), "zuno-analysis");
    EXPECT_EQ(outcome->panic_message, "bad frame");
}

TEST(AudioWorker, HungThreadReleasesTheCallerAtTheLimit) {
    zuno::testing::ScopedRecordingSink sink;
    struct Latch {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
    };
    // The lambda holds its own reference, because the abandoned thread still uses the latch after
    // the stop has returned.
    auto latch = std::make_shared<Latch>();
    auto worker = spawn_audio_thread("zuno-decode", [latch] {
        std::unique_lock lock(latch->m);
        latch->cv.wait(lock, [&] { return latch->open; });
    });
    ASSERT_TRUE(worker.has_value());
    // A second receiver outlives the moved worker and lets the test wait for the thread's real
    // end.
    Receiver<std::monostate> done = worker->done.clone();
    const auto start = std::chrono::steady_clock::now();
    stop_audio_thread(std::move(*worker), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 1s);
    EXPECT_LT(waited, 3s);
    ASSERT_TRUE(sink->has_message("audio thread did not stop in time"));
    EXPECT_EQ(sink->records()[0].level, domain::log::Level::Warn);
    EXPECT_EQ(std::get<std::string>(sink->records()[0].fields.at(0).value), "zuno-decode");
    // Let the abandoned thread finish on its own.
    {
        std::lock_guard lock(latch->m);
        // Set under the mutex, so the change cannot fall between the thread's check and its sleep,
        // where the notification would be lost.
        latch->open = true;
    }
    latch->cv.notify_all();
    (void)done.recv_for(2s);
}

}  // namespace
}  // namespace zuno::audio
