// A root's sync service end to end on real inotify, a real library.db and generated audio
// files, with intervals of milliseconds: reported changes applied in debounced batches, moved
// and renamed folders, the root going away and coming back, and stopping a busy root.
#include <gtest/gtest.h>

#include <latch>

#include "librarysync/sync_service_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using std::chrono::milliseconds;
using testing::copy_fixture;
using testing::holds_within;
using testing::SyncServiceRig;
using testing::threads_named;

class RootSyncService : public ::testing::Test {
  protected:
    // A track row reads "id|title|deleted|offline", for example "5|Song|0|0", and the id is what
    // stands before the first bar. A path without a track gives "none", which has no bar and so
    // comes back whole.
    std::string id_of(const stdfs::path& path) {
        const std::string row = service_.track(path);
        return row.substr(0, row.find('|'));
    }
    // Waits until every change reported so far has been applied. The watcher reports in order,
    // so a marker file copied now comes in the batch of those changes or a later one; a second
    // marker, copied once the first is listed, comes in a batch after the first one's. The
    // markers are FLAC files, so no missing MP3 track is taken for moved to one of them.
    bool reported_changes_applied() {
        for (const char* name : {"marker-1.flac", "marker-2.flac"}) {
            const auto marker = copy_fixture("album.flac", service_.music() / name);
            // Waiting inside the loop is what puts the second marker into a later batch than the
            // first; copying both and then waiting could put them into one.
            if (!holds_within([&] { return service_.track(marker) != "none"; })) {
                return false;
            }
        }
        return true;
    }
    SyncServiceRig service_;
};

TEST_F(RootSyncService, ACopiedFileIsSavedAndAFileSavedFiveTimesIsReadOnceAfterTheLastSave) {
    // The first value is the pause that ends a batch, the second the longest a batch may wait. The
    // saves below come about 10 ms apart, far less than 500 ms, so they all fall into one batch.
    service_.parts.timings.debounce = {milliseconds(500), milliseconds(5000)};
    service_.start();
    ASSERT_TRUE(service_.serving());
    EXPECT_TRUE(holds_within([&] { return threads_named(service_.watcher_thread()) == 1; }))
        << "the watcher thread names itself once it runs";

    const auto copied = copy_fixture("song.mp3", service_.music() / "copied.mp3");
    EXPECT_TRUE(holds_within(
        [&] { return service_.track(copied).find("|Song|0|0") != std::string::npos; }));

    const auto saved = service_.music() / "saved.mp3";
    for (int save = 0; save < 5; ++save) {
        // Only the fifth save has the other song's content, so the title "Other" can only come
        // from a read after the last save.
        copy_fixture(save < 4 ? "song.mp3" : "other.mp3", saved);
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_TRUE(
        holds_within([&] { return service_.track(saved).find("|Other|") != std::string::npos; }));
    // A second read could still be on its way when the title shows up; the count below means
    // something only once all reported changes are through.
    ASSERT_TRUE(reported_changes_applied());
    EXPECT_EQ(service_.reads_of(saved), 1) << "one batch, read after the last save";
}

TEST_F(RootSyncService, AStreamOfChangesThatNeverPausesIsAppliedAtEveryCap) {
    // A copy comes about every 50 ms, so the pause of 300 ms is never reached and only the cap of
    // 400 ms can end a batch. Sixty copies take about 3 s, room for some seven batches; the test
    // asks for three to allow for slow machines.
    service_.parts.timings.debounce = {milliseconds(300), milliseconds(400)};
    service_.start();
    ASSERT_TRUE(service_.serving());
    const auto first = service_.music() / "stream-0.mp3";
    bool applied_while_streaming = false;
    std::size_t changes_while_streaming = 0;
    for (int i = 0; i < 60; ++i) {
        copy_fixture("song.mp3", service_.music() / ("stream-" + std::to_string(i) + ".mp3"));
        std::this_thread::sleep_for(milliseconds(50));
        applied_while_streaming = applied_while_streaming || service_.track(first) != "none";
        // Read again on every round, so the last value is from before the stream ended and the
        // closing batch does not count.
        changes_while_streaming = service_.library_changes();
    }
    EXPECT_TRUE(applied_while_streaming) << "the first batch went in while the stream went on";
    EXPECT_GE(changes_while_streaming, 3u) << "about one batch per 400 ms over 3 s";
    EXPECT_TRUE(
        holds_within([&] { return service_.track(service_.music() / "stream-59.mp3") != "none"; }));
}

TEST_F(RootSyncService, APreparedTreeMovedInIsWatchedFolderByFolderAndReadWhole) {
    // Built outside the watched folder, so none of its files is reported one by one. The rename
    // reports the top folder alone, and the folders and files below it have to be found by walking
    // the tree.
    const stdfs::path prepared = service_.rig.folder() / "prepared" / "Album";
    copy_fixture("song.mp3", prepared / "CD1" / "a.mp3");
    copy_fixture("other.mp3", prepared / "CD2" / "Deep" / "b.mp3");
    service_.start();
    ASSERT_TRUE(service_.serving());

    stdfs::rename(prepared, service_.music() / "Album");
    EXPECT_TRUE(holds_within([&] {
        return service_.track(service_.music() / "Album/CD1/a.mp3").ends_with("|Song|0|0");
    }));
    EXPECT_TRUE(holds_within(
        [&] { return service_.track(service_.music() / "Album/CD2/Deep/b.mp3") != "none"; }));

    // An inotify watch covers one folder and not those below it, so this file is noticed only if
    // Deep got a watch of its own.
    const auto later = copy_fixture("song.mp3", service_.music() / "Album/CD2/Deep/later.mp3");
    EXPECT_TRUE(holds_within([&] { return service_.track(later) != "none"; }))
        << "the deepest folder of the moved tree is watched";
}

TEST_F(RootSyncService, AnAlbumRenamedInsideTheRootKeepsItsTracksAndLaterEditsApplyThere) {
    copy_fixture("song.mp3", service_.music() / "Album/song.mp3");
    copy_fixture("other.mp3", service_.music() / "Album/other.mp3");
    service_.start();
    ASSERT_TRUE(service_.serving());
    const std::string song_id = id_of(service_.music() / "Album/song.mp3");
    const std::string other_id = id_of(service_.music() / "Album/other.mp3");
    // Without this check a missing track would give the id "none", and the comparisons below would
    // fail with a misleading message.
    ASSERT_NE(song_id, "none");

    stdfs::rename(service_.music() / "Album", service_.music() / "Renamed");
    // The same id under the new path shows that the row was moved, not deleted and added again,
    // which would give the track a new identity.
    EXPECT_TRUE(service_.track_is(service_.music() / "Renamed/song.mp3", song_id + "|Song|0|0"));
    EXPECT_TRUE(service_.track_is(service_.music() / "Renamed/other.mp3", other_id + "|Other|0|0"));
    EXPECT_EQ(service_.track(service_.music() / "Album/song.mp3"), "none") << "moved, not copied";

    // Overwrites the song with other content: the title has to change while the id stays.
    copy_fixture("other.mp3", service_.music() / "Renamed/song.mp3");
    EXPECT_TRUE(service_.track_is(service_.music() / "Renamed/song.mp3", song_id + "|Other|0|0"))
        << "the renamed folder is watched under its new name";
}

TEST_F(RootSyncService, AnAlbumMovedOutStaysListedUntilTheSafetyRescanAndADeletedFileIsForgotten) {
    // The safety rescan comes when the clock is jumped past its interval, after the checks of
    // what the reported changes did.
    service_.parts.clock = &service_.clock;
    service_.parts.timings.safety_interval = std::chrono::seconds(20);
    copy_fixture("song.mp3", service_.music() / "Album/song.mp3");
    const auto single = copy_fixture("other.mp3", service_.music() / "single.mp3");
    copy_fixture("song.mp3", service_.music() / "stays.mp3");  // an empty root keeps its tracks
    service_.start();
    ASSERT_TRUE(service_.serving());
    const auto moved = service_.music() / "Album/song.mp3";
    const std::string id = id_of(moved);

    const std::string single_id = id_of(single);
    // The row stays in the table with its deleted field going from 0 to 1; id and title are kept.
    stdfs::remove(single);
    EXPECT_TRUE(service_.track_is(single, single_id + "|Other|1|0"))
        << "a file deleted from an online root is forgotten: " << service_.track(single);

    stdfs::rename(service_.music() / "Album", service_.rig.folder() / "Album");
    // Nothing is expected to change, so the test first makes sure the move was handled; otherwise
    // the check below could pass just by being early.
    ASSERT_TRUE(reported_changes_applied());
    EXPECT_EQ(service_.track(moved), id + "|Song|0|0")
        << "only the folder's move away was reported: nothing to apply";
    // Moves the test clock on by the whole 20 s at once, so the rescan falls due without a real
    // wait.
    service_.clock.jump(service_.parts.timings.safety_interval);
    EXPECT_TRUE(service_.track_is(moved, id + "|Song|1|0")) << "the safety rescan marks it";
}

TEST_F(RootSyncService, TheRootGoingAwayEndsTheLoopHidesItsTracksAndItsReturnScansAgain) {
    copy_fixture("song.mp3", service_.music() / "song.mp3");
    // Ten seconds keep the pending file waiting in the loop until the root is renamed away; a
    // short pause would let it be applied first.
    service_.parts.timings.debounce = {milliseconds(10'000), milliseconds(10'000)};
    const PathChannel* channel = nullptr;
    service_.parts.observe_channel = [&](const PathChannel& made) {
        // The root's return starts a new loop with a channel of its own, which must not replace
        // the one looked at here.
        if (channel == nullptr) {
            channel = &made;  // the first loop's; it ends with the root going away
        }
    };
    service_.start();
    ASSERT_TRUE(service_.serving());
    const auto song = service_.music() / "song.mp3";
    const std::string id = id_of(song);
    // Taken before the copy, so any growth shows that a path has come in since.
    const std::size_t received = channel->received();
    const auto pending = copy_fixture("other.mp3", service_.music() / "pending.mp3");
    ASSERT_TRUE(holds_within([&] { return channel->received() > received; }))
        << "taken in, not yet due";

    const auto away = service_.rig.folder() / "away";
    stdfs::rename(service_.music(), away);
    EXPECT_TRUE(holds_within([&] { return service_.root_status() == "offline"; }));
    EXPECT_EQ(service_.track(song), id + "|Song|0|1") << "hidden, not soft-deleted";
    EXPECT_EQ(threads_named(service_.watcher_thread()), 0u) << "the loop and its watcher ended";
    EXPECT_EQ(service_.reads_of(pending), 0) << "the pending path went with the loop";

    // Counted after the root went offline, so only changes from its return can raise it.
    const std::size_t changes = service_.library_changes();
    stdfs::rename(away, service_.music());
    // One scan from the first start and one from the return.
    EXPECT_TRUE(holds_within([&] { return service_.scans_completed() == 2; }));
    EXPECT_EQ(service_.root_status(), "ok");
    EXPECT_GT(service_.library_changes(), changes);
    EXPECT_EQ(service_.track(song), id + "|Song|0|0");
    EXPECT_NE(service_.track(pending), "none") << "found by the new start-up scan";
}

TEST_F(RootSyncService, ARootMissingAtStartIsRecordedOfflineUnwatchedAndProbedEveryInterval) {
    const auto away = service_.rig.folder() / "away";
    stdfs::rename(service_.music(), away);
    std::atomic<int> probes{0};
    // Counts the calls but still answers with the real check, so moving the folder back is
    // noticed.
    service_.parts.probe = [&](const stdfs::path& root) {
        ++probes;
        return root_is_listable(root);
    };
    service_.start();
    // Four probes give the service several chances to record offline again; the single library
    // change expected below shows that it does so only when the state changes.
    EXPECT_TRUE(holds_within([&] { return probes >= 4; }));
    EXPECT_EQ(service_.root_status(), "offline");
    EXPECT_EQ(threads_named(service_.watcher_thread()), 0u);
    EXPECT_EQ(service_.scans_completed(), 0u);
    EXPECT_EQ(service_.library_changes(), 1u) << "offline recorded once";

    stdfs::rename(away, service_.music());
    EXPECT_TRUE(service_.serving());
    EXPECT_EQ(service_.root_status(), "ok");
    EXPECT_EQ(service_.library_changes(), 2u) << "online recorded once; the scan changed nothing";
}

TEST_F(RootSyncService, CancellingInTheStartDelayRecordsNothingAndStartsNoWatcher) {
    // Starts from offline while the probe below would answer reachable, so a recording made in
    // spite of the stop would show as "ok".
    service_.sql().exec("UPDATE library_roots SET status = 'offline'");
    // Leaves time for the stop to come before the first probe.
    service_.parts.timings.start_delay = milliseconds(300);
    std::atomic<int> probes{0};
    service_.parts.probe = [&](const stdfs::path&) {
        ++probes;
        return true;
    };
    service_.start();
    EXPECT_TRUE(service_.stop());
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(service_.root_status(), "offline");
    EXPECT_TRUE(service_.rig.events().events().empty());
    EXPECT_EQ(threads_named(service_.watcher_thread()), 0u);
}

TEST_F(RootSyncService, StoppingABusyRootNeverHangsAndAppliesNoReportedPath) {
    // Two latches hold the scan in place: `held` tells the test that the scan has reached the
    // store, `release` lets it go on.
    std::latch held(1);
    std::latch release(1);
    std::atomic<int> loads{0};
    service_.rig.sync().before_state_load = [&] {
        // Only the first load is held; later ones pass straight through.
        if (loads++ == 0) {
            held.count_down();
            release.wait();
        }
    };
    const PathChannel* channel = nullptr;
    service_.parts.observe_channel = [&](const PathChannel& made) { channel = &made; };
    service_.start();
    held.wait();  // the start-up scan is waiting on the store

    // With the scan held nothing takes paths out of the channel. 600 files are more than its 512
    // places, so the watcher thread fills it and then blocks on the next path.
    for (int i = 0; i < 600; ++i) {
        std::ofstream(service_.music() / ("f" + std::to_string(i) + ".mp3")) << "not audio";
    }
    ASSERT_TRUE(holds_within([&] {
        return channel->size() == kWatchChannelCapacity && channel->waiting_senders() == 1;
    })) << "512 paths queued and the watcher thread blocked in its send";

    // The cancel has to come before the release: let go first, the scan could finish and the loop
    // start on the queued paths.
    service_.cancel();  // the stop comes while the scan is held
    release.count_down();
    // This needs the blocked send to give up as well, since the watcher thread cannot be joined
    // while it waits for a free place.
    EXPECT_TRUE(service_.stop()) << "ended within the guard";
    EXPECT_EQ(threads_named(service_.watcher_thread()), 0u) << "the watcher thread was joined";
    // Neither the held scan nor any of the queued paths may leave a row behind, be it a track or
    // an issue about an unreadable file.
    EXPECT_EQ(service_.sql().rows("SELECT count(*) FROM tracks").front(), "0");
    EXPECT_EQ(service_.sql().rows("SELECT count(*) FROM scan_issues").front(), "0");
}

}  // namespace
}  // namespace zuno::core::librarysync
