/*
 * Checks the threads behind asynchronous work: a runtime with named workers and timers, a pool for
 * blocking work that grows and shrinks, and cancellation tokens. Tasks are held at a gate, a
 * shared future that the test releases, so that the state in between can be examined without
 * guessing at timing. Results come back through join handles, whose timed join gives no value when
 * the time runs out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <string>

#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::runtime {
namespace {

using namespace std::chrono_literals;

TEST(AsyncRuntime, TasksRunOnNamedAsyncWorkers) {
    AsyncRuntime runtime({.async_threads = 2, .blocking = {}});
    auto name = runtime.spawn([] { return domain::current_thread_name(); }).join_for(5s);
    ASSERT_TRUE(name.has_value());
    EXPECT_TRUE(name->starts_with("zuno-async-")) << *name;
    EXPECT_EQ(runtime.async_thread_count(), 2u);
}

TEST(AsyncRuntime, JoinTimesOutOnWorkThatRunsOverAndCanBeJoinedLater) {
    AsyncRuntime runtime({.async_threads = 1, .blocking = {}});
    std::promise<void> release;
    auto gate = release.get_future().share();
    auto handle = runtime.spawn([gate] {
        gate.wait();
        return 7;
    });
    // Giving up does not consume the handle or the result: the same handle delivers 7 once the
    // gate is open.
    EXPECT_FALSE(handle.join_for(20ms).has_value()) << "still blocked: the join gives up";
    release.set_value();
    auto joined = handle.join_for(5s);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, 7);
}

TEST(AsyncRuntime, ShutdownAbandonsWorkThatRunsOverItsTimeLimit) {
    auto runtime =
        std::make_unique<AsyncRuntime>(RuntimeOptions{.async_threads = 1, .blocking = {}});
    std::promise<void> release;
    auto gate = release.get_future().share();
    // Waiting for this makes sure that the task is already running when shutdown begins. A task
    // still in the queue would test something else.
    std::promise<void> started;
    runtime->post([gate, &started] {
        started.set_value();
        gate.wait();
    });
    started.get_future().wait();
    EXPECT_FALSE(runtime->shutdown(20ms)) << "a stuck task is left running, not joined";
    EXPECT_FALSE(runtime->post([] {})) << "a stopped runtime takes no work";
    // Opened before the runtime is destroyed, so that the task left running can finish.
    release.set_value();
    runtime.reset();
}

TEST(AsyncRuntime, TimerFiresUnlessCancelledOrDropped) {
    AsyncRuntime runtime({.async_threads = 1, .blocking = {}});
    std::promise<void> fired;
    auto fired_future = fired.get_future();
    // The handle is kept in a variable because dropping it cancels the timer, as the scope below
    // shows.
    auto timer = runtime.after(10ms, [&] { fired.set_value(); });
    EXPECT_EQ(fired_future.wait_for(5s), std::future_status::ready);

    std::atomic<int> late{0};
    {
        auto dropped = runtime.after(30ms, [&] { ++late; });
    }
    auto cancelled = runtime.after(30ms, [&] { ++late; });
    cancelled.cancel();
    CancellationSource source;
    auto by_token = runtime.after(
        30ms, [&] { ++late; }, source.token());
    // Detached, so that losing the handle does not stop this timer and the token is the only thing
    // that does.
    by_token.detach();
    source.cancel();
    // A marker timer queued after the others: once it ran, they would have run too.
    std::promise<void> marker;
    auto marker_future = marker.get_future();
    // At 80ms this is due well after the three timers of 30ms, so a timer that was not stopped
    // would have raised `late` by then.
    auto after_all = runtime.after(80ms, [&] { marker.set_value(); });
    marker_future.wait();
    EXPECT_EQ(late.load(), 0);
}

TEST(BlockingPool, GrowsOnDemandUpToItsCapAndQueuesBeyond) {
    BlockingPool pool({.max_threads = 3, .keep_alive = 5s});
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::atomic<int> running{0};
    std::mutex names_mutex;
    std::set<std::string> names;
    std::vector<JoinHandle<void>> handles;
    for (int i = 0; i < 5; ++i) {
        // The gate is captured by value, giving each task its own copy of the shared future to
        // wait on.
        handles.push_back(pool.spawn([&, gate] {
            {
                std::lock_guard lock(names_mutex);
                names.insert(domain::current_thread_name());
            }
            ++running;
            gate.wait();
        }));
    }
    while (running.load() < 3) {
        std::this_thread::sleep_for(1ms);
    }
    // Threads are made by the posts, which have all returned: with three, each held by its
    // task, the other two tasks have no thread to run on.
    EXPECT_EQ(pool.thread_count(), 3u);
    EXPECT_EQ(running.load(), 3) << "two tasks wait for a thread once the cap is reached";
    release.set_value();
    for (auto& handle : handles) {
        EXPECT_TRUE(handle.join_for(5s).has_value());
    }
    // Read without the mutex because all five tasks have been joined and none can insert any more.
    for (const auto& name : names) {
        EXPECT_TRUE(name.starts_with("zuno-blocking-")) << name;
    }
}

TEST(BlockingPool, IdleThreadsEndAfterTheirKeepAlive) {
    BlockingPool pool({.max_threads = 4, .keep_alive = 20ms});
    pool.spawn([] {}).join();
    // Polls for about a second at most, 500 times 2ms, which is ample for a keep-alive of 20ms,
    // and stops as soon as the count is zero.
    for (int i = 0; i < 500 && pool.thread_count() > 0; ++i) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(pool.thread_count(), 0u);
    EXPECT_TRUE(pool.spawn([] { return 1; }).join_for(5s).has_value()) << "it grows again";
}

TEST(Cancellation, TokensSeeTheCancelWaitersWakeAndCallbacksRunOnce) {
    CancellationSource source;
    auto token = source.token();
    std::atomic<int> calls{0};
    auto registration = token.on_cancel([&] { ++calls; });
    int unregistered_calls = 0;
    {
        auto dropped = token.on_cancel([&] { ++unregistered_calls; });
    }
    EXPECT_FALSE(token.wait_for(5ms));
    // Cancels from another thread so that the wait below can be woken while it is blocked, and not
    // merely find the token cancelled.
    std::thread canceller([&] { source.cancel(); });
    EXPECT_TRUE(token.wait_for(5s));
    canceller.join();
    source.cancel();
    EXPECT_TRUE(token.is_cancelled());
    EXPECT_EQ(calls.load(), 1) << "a second cancel does nothing";
    EXPECT_EQ(unregistered_calls, 0) << "a dropped registration never runs";
    int late = 0;
    auto after = token.on_cancel([&] { ++late; });
    EXPECT_EQ(late, 1) << "registering on a cancelled token runs at once";
}

}  // namespace
}  // namespace zuno::core::runtime
