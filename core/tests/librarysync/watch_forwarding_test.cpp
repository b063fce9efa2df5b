// The folder watcher over real inotify and its handler for the sync loop: which changes become
// paths in the path channel, in what order, how the descriptor map follows renamed and removed
// folders, and how a sender behaves when the channel is full or its receiver has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "lib/inotify/folder_watcher.hpp"
#include "librarysync/forward_watch_event.hpp"
#include "librarysync/sync_waiting.hpp"
#include "zuno/core/librarysync/path_channel.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using testing::holds_within;

// The stream is a temporary, so the file is closed by the end of the statement. In a watched
// folder, one call on a new file therefore gives a create and a close after writing.
void write_watched_file(const stdfs::path& path, const std::string& text = "x") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A real watcher forwarding into a channel, with the paths the test has taken from it.
class WatchForwarding : public ::testing::Test {
  protected:
    WatchForwarding() {
        auto started =
            inotify::FolderWatcher::start("zuno-watch-tests", [this](inotify::WatchReport report) {
                // The kind is read before the report is moved away, and stored before its path is
                // sent, so a test that has taken a path finds its kind in the list. The lock ends
                // with this block because the forward can block on a full channel, and a test
                // reading the kinds must not wait for that.
                if (report) {
                    std::lock_guard lock(kinds_mutex_);
                    kinds_.push_back(static_cast<int>(report->kind));
                }
                forward_watch_event(*channel_, std::move(report));
            });
        if (!started) {
            // Fatal gtest assertions return from the function and cannot be used in a constructor,
            // so a failed start is thrown.
            throw std::runtime_error("no watcher: " + started.error().message());
        }
        watcher_ = std::move(*started);
    }
    ~WatchForwarding() override {
        // Closing comes first so that a handler blocked on the full channel is released before the
        // watcher is stopped. The stop belongs in this body: the kinds and their mutex are
        // declared after the watcher, so they are destroyed before it while the handler still uses
        // them.
        channel_->close_receiver();
        watcher_->stop();
    }

    // A failed assertion here returns from this helper only; the calling test runs on.
    void watch(const stdfs::path& folder) { ASSERT_TRUE(watcher_->watch(folder).has_value()); }

    // Takes paths until `wanted` has been seen (or the guard ran out); all taken paths.
    std::vector<stdfs::path> take_until(const stdfs::path& wanted) {
        // The result is ignored on purpose: when time runs out, the caller gets what did arrive
        // and its own comparison fails. Each round empties the channel before looking, so paths
        // behind the wanted one can be included. Earlier calls' paths stay in the list too.
        holds_within([&] {
            while (auto path = channel_->try_receive()) {
                taken_.push_back(*path);
            }
            return std::find(taken_.begin(), taken_.end(), wanted) != taken_.end();
        });
        return taken_;
    }

    const stdfs::path& root() const { return folder_.path(); }

    zuno::testing::TempFolder folder_{"zuno-watch"};
    std::shared_ptr<PathChannel> channel_ = std::make_shared<PathChannel>(8);
    std::unique_ptr<inotify::FolderWatcher> watcher_;
    std::vector<stdfs::path> taken_;
    std::mutex kinds_mutex_;
    std::vector<int> kinds_;  // of each report, in order
};

TEST_F(WatchForwarding, ReadingAFileSendsNothingAndTheWatcherThreadIsNamed) {
    // Written before the watch starts, so its own create is not among the reports.
    write_watched_file(root() / "song.mp3");
    watch(root());
    // The name given at start has 16 bytes, so its last letter is cut off.
    EXPECT_TRUE(holds_within([] { return testing::threads_named("zuno-watch-test") == 1; }))
        << "the system keeps 15 bytes of the name";
    std::string contents;
    std::ifstream(root() / "song.mp3") >> contents;  // access, open, close without writing
    // Silence cannot be waited for. The marker is written after the read, so once its path
    // arrives, a report caused by the read would already have been taken.
    write_watched_file(root() / "marker");
    const auto taken = take_until(root() / "marker");
    EXPECT_EQ(std::count(taken.begin(), taken.end(), root() / "song.mp3"), 0);
}

TEST_F(WatchForwarding, ARenameSendsTheOldThenTheNewPath) {
    write_watched_file(root() / "a.mp3");
    watch(root());
    stdfs::rename(root() / "a.mp3", root() / "b.mp3");
    const auto taken = take_until(root() / "b.mp3");
    ASSERT_EQ(taken, (std::vector<stdfs::path>{root() / "a.mp3", root() / "b.mp3"}));
}

TEST_F(WatchForwarding, CreateWriteTouchAndDeleteAreReportedInOrder) {
    watch(root());
    write_watched_file(root() / "new.flac");  // created, then closed after writing
    ::utimensat(AT_FDCWD, (root() / "new.flac").c_str(), nullptr, 0);  // a touch
    stdfs::remove(root() / "new.flac");
    write_watched_file(root() / "end");
    const auto taken = take_until(root() / "end");
    const std::vector<stdfs::path> expected(4, root() / "new.flac");
    // Fatal, because the next check steps four places into the list and would run past the end of
    // a shorter one.
    ASSERT_GE(taken.size(), 5u);
    EXPECT_EQ(std::vector<stdfs::path>(taken.begin(), taken.begin() + 4), expected)
        << "create, close after write, attributes, delete";
    // Taking stops at the end marker's create; its close after write may or may not have come.
    std::lock_guard lock(kinds_mutex_);
    // 0 is a create, 1 a modify and 2 a delete: the first four belong to new.flac, where closing
    // and touching both count as modify, and the last 0 is the marker's create.
    const std::vector<int> once{0, 1, 1, 2, 0};
    const std::vector<int> twice{0, 1, 1, 2, 0, 1};
    EXPECT_TRUE(kinds_ == once || kinds_ == twice) << ::testing::PrintToString(kinds_);
}

TEST_F(WatchForwarding, AFolderRenamedAwayLosesItsWatchesUntilWatchedUnderItsNewName) {
    stdfs::create_directories(root() / "Album" / "Disc 1");
    watch(root());
    watch(root() / "Album");
    watch(root() / "Album" / "Disc 1");
    ASSERT_EQ(watcher_->watch_count(), 3u);

    stdfs::rename(root() / "Album", root() / "Renamed");
    take_until(root() / "Renamed");
    // Polled, since the count may still be changing when the new path arrives. It falls from 3 to
    // 1: only the root stays.
    EXPECT_TRUE(holds_within([&] { return watcher_->watch_count() == 1; }))
        << "the moved folder and the folder below it are no longer watched";

    // Nothing inside reports under the old name; watched again, it reports under the new one.
    write_watched_file(root() / "Renamed" / "Disc 1" / "lost.mp3");
    watch(root() / "Renamed");
    watch(root() / "Renamed" / "Disc 1");
    write_watched_file(root() / "Renamed" / "Disc 1" / "found.mp3");
    const auto taken = take_until(root() / "Renamed" / "Disc 1" / "found.mp3");
    for (const auto& path : taken) {
        // The slash matters: the rename itself sends the old folder path without one, which is
        // right, while anything below the old name would match.
        EXPECT_FALSE(path.native().starts_with((root() / "Album/").native())) << path;
    }
}

TEST_F(WatchForwarding, ADeletedFolderAndTheRootsOwnEventsAreNotForwardedAsSelfEvents) {
    stdfs::create_directories(root() / "inner");
    watch(root());
    watch(root() / "inner");
    stdfs::remove(root() / "inner");
    write_watched_file(root() / "end");
    const auto taken = take_until(root() / "end");
    // Taking stops at the first report of the end marker; its second (close after write) may
    // or may not have come by then.
    const std::vector<stdfs::path> once{root() / "inner", root() / "end"};
    // Both the parent's watch and the folder's own watch see this removal, yet the inner path may
    // appear only once.
    const std::vector<stdfs::path> twice{root() / "inner", root() / "end", root() / "end"};
    EXPECT_TRUE(taken == once || taken == twice)
        << "one remove from the parent; the folder's own delete is not forwarded";
    EXPECT_TRUE(holds_within([&] { return watcher_->watch_count() == 1; }));
}

TEST_F(WatchForwarding, WatchingAMissingFolderOrAFileFailsWithTheSystemsError) {
    write_watched_file(root() / "file");
    const auto missing = watcher_->watch(root() / "missing");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
    // inotify itself accepts plain files, so this error shows that the watcher insists on folders.
    const auto file = watcher_->watch(root() / "file");
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error(), std::errc::not_a_directory);
}

TEST(WatchPathChannel, AFailureReportSendsNothing) {
    PathChannel channel;
    forward_watch_event(
        channel,
        std::unexpected(inotify::WatchFailure{std::make_error_code(std::errc::value_too_large)}));
    EXPECT_EQ(channel.size(), 0u);
}

TEST(WatchPathChannel, ABlockedSendResumesWithoutLossWhenTheLoopTakesAPath) {
    PathChannel channel(kWatchChannelCapacity);
    for (std::size_t i = 0; i < kWatchChannelCapacity; ++i) {
        ASSERT_TRUE(channel.send("/music/" + std::to_string(i)));
    }
    // Sent from another thread because the channel is full and this thread is the one that must
    // empty it.
    auto sent = std::async(std::launch::async, [&] {
        forward_watch_event(channel, inotify::WatchEvent{inotify::WatchKind::Create,
                                                         {"/music/late-1", "/music/late-2"}});
    });
    // Draining starts only once the sender is known to be waiting; otherwise the test could pass
    // without any send having blocked.
    ASSERT_TRUE(holds_within([&] { return channel.waiting_senders() == 1; }));
    EXPECT_EQ(channel.size(), kWatchChannelCapacity);

    std::vector<stdfs::path> taken;
    ASSERT_TRUE(holds_within([&] {
        while (auto path = channel.try_receive()) {
            taken.push_back(*path);
        }
        return taken.size() == kWatchChannelCapacity + 2;
    }));
    EXPECT_EQ(sent.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(taken.front(), "/music/0");
    // The first paths fill indexes 0 to capacity - 1, so the late ones follow in the order the
    // event listed them.
    EXPECT_EQ(taken[kWatchChannelCapacity], "/music/late-1");
    EXPECT_EQ(taken.back(), "/music/late-2");
}

TEST(WatchPathChannel, ClosingTheReceiverWakesABlockedSenderAndLaterReportsReturnAtOnce) {
    PathChannel channel(1);
    ASSERT_TRUE(channel.send("/music/first"));
    auto blocked = std::async(std::launch::async, [&] { return channel.send("/music/second"); });
    ASSERT_TRUE(holds_within([&] { return channel.waiting_senders() == 1; }));
    channel.close_receiver();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(blocked.get());

    auto later = std::async(std::launch::async, [&] {
        // Three paths for a channel with room for one: with the receiver still open, this call
        // would block.
        forward_watch_event(channel, inotify::WatchEvent{inotify::WatchKind::Modify,
                                                         {"/music/a", "/music/b", "/music/c"}});
    });
    EXPECT_EQ(later.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Covers the later paths and also the first one, which was queued but not taken before the
    // close.
    EXPECT_EQ(channel.size(), 0u);
}

}  // namespace
}  // namespace zuno::core::librarysync
