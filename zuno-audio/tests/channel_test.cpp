// Channels between audio threads: counting of both ends, the three ways to receive, clones
// and the two-way select.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "zuno/audio/channel.hpp"
#include "zuno/audio/swap_slot.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::audio {
namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderAndReportsEmpty) {
    auto [tx, rx] = make_channel<int>();
    EXPECT_EQ(rx.try_recv().error(), RecvError::Empty);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tx.send(i));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(*rx.recv(), i);
    }
    // The sender is still alive, so an empty queue ends in a timeout and not in a disconnection.
    EXPECT_EQ(rx.recv_for(10ms).error(), RecvError::Timeout);
}

TEST(Channel, ClosedWhenEveryReceiverIsGone) {
    auto [tx, rx] = make_channel<std::string>();
    Receiver<std::string> second = rx.clone();
    rx.reset();
    EXPECT_FALSE(tx.is_closed()) << "a clone still listens";
    second.reset();
    // Closing depends on the count of receivers: dropping the original changed nothing while its
    // clone was left.
    EXPECT_TRUE(tx.is_closed());
    auto refused = tx.send("lost");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "lost") << "the value comes back to the sender";
}

TEST(Channel, DisconnectedOnlyAfterTheQueueDrains) {
    auto [tx, rx] = make_channel<int>();
    Sender<int> other = tx;
    ASSERT_TRUE(tx.send(1));
    tx.reset();
    EXPECT_FALSE(rx.is_disconnected()) << "a copy still sends";
    other.reset();
    // This looks at the senders alone and is already true with a message queued. A receive looks
    // at the queue first, so message 1 still arrives before the error.
    EXPECT_TRUE(rx.is_disconnected());
    EXPECT_EQ(*rx.try_recv(), 1) << "queued messages are still delivered";
    EXPECT_EQ(rx.try_recv().error(), RecvError::Disconnected);
    EXPECT_EQ(rx.recv().error(), RecvError::Disconnected);
    // The one-hour limit makes a receive that ignored the disconnection impossible to miss.
    EXPECT_EQ(rx.recv_for(1h).error(), RecvError::Disconnected) << "returns at once";
}

TEST(Channel, BlockingReceiveWakesOnSendAndOnDisconnect) {
    auto [tx, rx] = make_channel<int>();
    // The sender is moved into the thread, so the reset there drops the last one. A copy left out
    // here would keep the second receive blocked for good.
    std::thread sender([tx = std::move(tx)]() mutable {
        // Each time once the receiver is blocked in its receive.
        EXPECT_TRUE(zuno::testing::eventually([&] { return tx.waiting_receivers() == 1; }));
        (void)tx.send(42);
        EXPECT_TRUE(zuno::testing::eventually([&] { return tx.waiting_receivers() == 1; }));
        tx.reset();
    });
    EXPECT_EQ(*rx.recv(), 42);
    EXPECT_EQ(rx.recv().error(), RecvError::Disconnected);
    sender.join();
}

TEST(Channel, ClonedReceiversShareTheMessages) {
    auto [tx, rx] = make_channel<int>();
    Receiver<int> clone = rx.clone();
    ASSERT_TRUE(tx.send(1));
    ASSERT_TRUE(tx.send(2));
    // Clones draw from one queue and are not each sent a copy: the clone takes 1, so the original
    // gets 2 and then finds nothing.
    EXPECT_EQ(*clone.try_recv(), 1);
    EXPECT_EQ(*rx.try_recv(), 2);
    EXPECT_EQ(rx.try_recv().error(), RecvError::Empty);
}

TEST(Select, AlternatesWhenBothSidesAreReady) {
    auto [atx, arx] = make_channel<int>();
    auto [btx, brx] = make_channel<std::string>();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(atx.send(i));
        ASSERT_TRUE(btx.send(std::to_string(i)));
    }
    // After one side is served, the other goes first if it is ready. Without this, a side that is
    // always ready could starve the other.
    Selector<int, std::string> select(arx, brx);
    std::string order;
    for (int i = 0; i < 6; ++i) {
        auto got = select.wait();
        // The index tells which receiver was served: 0 for the first one passed to the selector, 1
        // for the second.
        order += got.index() == 0 ? 'a' : 'b';
    }
    EXPECT_EQ(order, "ababab");
}

TEST(Select, WakesForTheSideThatSendsAndReportsDisconnection) {
    auto [atx, arx] = make_channel<int>();
    auto [btx, brx] = make_channel<int>();
    Selector<int, int> select(arx, brx);
    // The lambda refers to locals of the test, so the thread has to be joined before they go out
    // of scope.
    std::thread sender([&btx, &select] {
        EXPECT_TRUE(zuno::testing::eventually([&] { return select.waiting(); }))
            << "sent once the selector is blocked";
        (void)btx.send(7);
    });
    auto got = select.wait();
    sender.join();
    ASSERT_EQ(got.index(), 1u);
    // Both sides carry int, so the result can be taken from the variant only by index, not by
    // type.
    EXPECT_EQ(*std::get<1>(got), 7);

    // Both queues are empty and both senders alive, so the deadline passes and the result is
    // empty, which differs from a disconnection.
    EXPECT_FALSE(select.wait_until(std::chrono::steady_clock::now() + 10ms).has_value());

    // Losing its last sender makes a side ready: the selector returns with the error for side 0,
    // although side 1 is still connected and silent.
    atx.reset();
    auto gone = select.wait();
    ASSERT_EQ(gone.index(), 0u);
    EXPECT_EQ(std::get<0>(gone).error(), RecvError::Disconnected);
}

TEST(SwapSlot, ReadersKeepTheRecordTheyLoaded) {
    SwapSlot<std::string> slot("first");
    auto held = slot.load();
    // A store changes what later loads return and leaves the record behind `held` as it was.
    slot.store("second");
    EXPECT_EQ(*held, "first");
    EXPECT_EQ(*slot.load(), "second");
}

}  // namespace
}  // namespace zuno::audio
