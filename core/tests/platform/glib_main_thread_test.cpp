// The main-thread queue over a GLib context: order, thread identity, stop.
#include "platform/gtk/glib_main_thread.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using zuno::core::platform::gtk::GlibMainThread;

// A private context stands in for the default one; the test thread plays the main thread.
class GlibMainThreadTest : public ::testing::Test {
  protected:
    // The context is made the thread's default before the queue is built on it, and TearDown
    // undoes these steps in reverse.
    void SetUp() override {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        main_ = std::make_unique<GlibMainThread>(context_);
    }
    void TearDown() override {
        // The queue goes first, while the context it was built on is still pushed and referenced.
        // The pop must name the context pushed last, on the same thread, and the unref then gives
        // up the reference from g_main_context_new.
        main_.reset();
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    GMainContext* context_ = nullptr;
    std::unique_ptr<GlibMainThread> main_;
};

TEST_F(GlibMainThreadTest, BurstFromOneThreadKeepsRepliesAndEventsInOrder) {
    // 10,000 events with a reply after every hundredth, as a command that emits while it
    // answers would send them.
    constexpr int count = 10'000;
    std::vector<std::string> seen;
    // Starts true and can only be cleared, so one task on a wrong thread is enough to fail the
    // test.
    std::atomic<bool> off_main_ok{true};
    std::thread sender([&] {
        for (int i = 0; i < count; ++i) {
            // `i` is copied because the loop moves on before the task runs; the rest is captured
            // by reference and outlives the wait below.
            main_->run_on_main([&, i] {
                if (!main_->is_main_thread())
                    off_main_ok = false;
                seen.push_back("event " + std::to_string(i));
            });
            // Replies follow events 99, 199 and so on up to 9,999: 100 in all.
            if (i % 100 == 99) {
                main_->run_on_main([&, i] { seen.push_back("reply " + std::to_string(i)); });
            }
        }
    });
    // Joining before the context is iterated puts the whole burst in the queue at once.
    sender.join();
    // 10,000 events and 100 replies make 10,100 entries.
    ASSERT_TRUE(main_->iterate_until([&] { return seen.size() == count + count / 100; },
                                     std::chrono::seconds(10)));
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // `at` runs ahead of `i` by the replies passed: event 99 is at 99, reply 99 at 100 and
        // event 100 at 101.
        ASSERT_EQ(seen[at++], "event " + std::to_string(i));
        if (i % 100 == 99) {
            ASSERT_EQ(seen[at++], "reply " + std::to_string(i));
        }
    }
    EXPECT_TRUE(off_main_ok);
}

TEST_F(GlibMainThreadTest, EachSenderKeepsItsOwnOrderAmongOthers) {
    constexpr int senders = 4;
    constexpr int per_sender = 2'500;
    // Sized up front, since the tasks index it by sender. How the senders interleave is left open;
    // only the order within each one counts.
    std::vector<std::vector<int>> seen(senders);
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([&, s] {
            for (int i = 0; i < per_sender; ++i)
                main_->run_on_main([&, s, i] { seen[s].push_back(i); });
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(main_->iterate_until(
        [&] {
            // Done when each list is full; a total alone wouldn't show which sender is short.
            for (auto& v : seen) {
                if (v.size() != per_sender)
                    return false;
            }
            return true;
        },
        std::chrono::seconds(10)));
    for (auto& v : seen) {
        for (int i = 0; i < per_sender; ++i)
            ASSERT_EQ(v[i], i);
    }
}

TEST_F(GlibMainThreadTest, TaskQueuedFromATaskRunsAfterTheOnesAlreadyQueued) {
    std::vector<int> order;
    main_->run_on_main([&] {
        order.push_back(1);
        // Queued while the task for 2 is already waiting, so it goes behind it. Running it on the
        // spot would give 1, 3, 2.
        main_->run_on_main([&] { order.push_back(3); });
    });
    main_->run_on_main([&] { order.push_back(2); });
    ASSERT_TRUE(main_->iterate_until([&] { return order.size() == 3; }, std::chrono::seconds(2)));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(GlibMainThreadTest, IdentifiesTheMainThread) {
    EXPECT_TRUE(main_->is_main_thread());
    // Starts as the wrong answer, so the false expected below has to come from the call on the
    // other thread.
    bool other = true;
    std::thread([&] { other = main_->is_main_thread(); }).join();
    EXPECT_FALSE(other);
}

TEST_F(GlibMainThreadTest, StopRefusesNewTasksAndDropsQueuedOnes) {
    bool ran = false;
    // Accepted, yet still dropped by the stop: a true result means queued, not that the task will
    // run.
    EXPECT_TRUE(main_->run_on_main([&] { ran = true; }));
    main_->stop();
    EXPECT_FALSE(main_->run_on_main([&] { ran = true; }));
    // The condition never holds, so the context is iterated for the full 30 ms, which gives a task
    // left in the queue its chance to run.
    main_->iterate_until([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_FALSE(ran);
}

}  // namespace
