// The intake step of the sync loop, fed reported paths directly on a real folder tree: what
// becomes pending, what is watched and walked, the caps and the batch's deadline.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "zuno/core/librarysync/sync_intake.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using std::chrono::milliseconds;
using TimePoint = runtime::Clock::TimePoint;

// A fixed instant rather than the real clock, so each expected deadline is an exact sum.
const TimePoint kIntakeStart = TimePoint(std::chrono::hours(1));

// Feeds intake_reported_path one path at a time with a time chosen by the test, so no thread,
// inotify or sleeping is involved. State builds up in batch_ and watched_ over the calls of one
// test. folder_ is declared before config_ because the constructor's initializer reads its path.
class SyncIntake : public ::testing::Test {
  protected:
    SyncIntake() : config_{folder_.path() / "music", {"Live/Bootlegs"}, 1} {
        stdfs::create_directories(config_.root);
        // The default watcher accepts every folder and records it; a set makes the expectations
        // independent of the order of the walk.
        watch_ = [this](const stdfs::path& folder) -> std::expected<void, std::error_code> {
            watched_.insert(folder);
            return {};
        };
    }

    void intake(const stdfs::path& path, TimePoint now = kIntakeStart, bool watcher = true) {
        // The context takes the address of watch_ on each call, so a test may assign another
        // function to watch_ and the next intake uses it. Passing watcher as false gives a null
        // pointer, which stands for a root without a watcher.
        const IntakeContext context{config_, watcher ? &watch_ : nullptr, timings_, {}};
        intake_reported_path(context, batch_, path, now);
    }
    // Creates missing parent folders first, then a one-byte file; the temporary stream is closed
    // at the end of its statement, so the file is complete when the path is returned.
    stdfs::path file(const stdfs::path& relative) {
        const auto path = root() / relative;
        stdfs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path;
    }
    std::set<stdfs::path> audio() const { return {batch_.audio.begin(), batch_.audio.end()}; }
    const stdfs::path& root() const { return config_.root; }

    zuno::testing::TempFolder folder_{"zuno-intake"};
    RootSyncConfig config_;
    // 800 ms is how far each arrival moves the deadline on, and 5000 ms is the furthest it may lie
    // from the first pending arrival.
    DebounceTimings timings_{milliseconds(800), milliseconds(5000)};
    WatchFolder watch_;
    std::set<stdfs::path> watched_;
    PendingBatch batch_{42};
};

// Walks over the boundary one path at a time: 999 entries keep the debounced deadline, the 1,000th
// makes the batch due at its own arrival time, and one more leaves the set as it was.
TEST_F(SyncIntake, TheThousandthAudioPathIsAcceptedAndMakesTheBatchDueTheNextIsDropped) {
    for (int i = 0; i < 999; ++i) {
        intake(root() / ("f" + std::to_string(i) + ".mp3"), kIntakeStart + milliseconds(i));
    }
    const TimePoint now = kIntakeStart + milliseconds(2000);
    // The last of the 999 arrived at +998 ms, so the deadline is +1798 ms, still below the 5000 ms
    // cap.
    EXPECT_EQ(*batch_.flush_at, kIntakeStart + milliseconds(998 + 800)) << "999 pending: debounced";
    intake(root() / "f999.mp3", now);
    EXPECT_EQ(batch_.audio.size(), 1000u);
    EXPECT_EQ(*batch_.flush_at, now) << "1,000 pending: due at once";
    intake(root() / "f1000.mp3", now + milliseconds(1));
    EXPECT_EQ(batch_.audio.size(), 1000u) << "the 1,001st is dropped";
    EXPECT_FALSE(audio().contains(root() / "f1000.mp3"));
}

// Neither set reaches 1,000 alone, so this proves that their sizes are added up. All arrivals
// share one time: a debounced deadline would be 800 ms later, and equality with kIntakeStart means
// due at once.
TEST_F(SyncIntake, AudioAndSidecarsTogetherOver999MakeTheBatchDue) {
    for (int i = 0; i < 500; ++i) {
        intake(root() / ("s" + std::to_string(i) + ".lrc"));
        intake(root() / ("a" + std::to_string(i) + ".flac"));
    }
    EXPECT_EQ(batch_.sidecars.size(), 500u);
    EXPECT_EQ(*batch_.flush_at, kIntakeStart);
}

// No file of the table is created, so the decision rests on the reported name alone. Each row has
// its own batch, which lets the sizes be compared with 0 or 1.
TEST_F(SyncIntake, WhatAReportedNameMakesPending) {
    struct Row {
        const char* path;
        bool audio;
        bool sidecar;
        const char* why;
    } rows[] = {
        {"a/song.mp3", true, false, "an audio extension"},
        {"a/Track.CUE", false, true, "a CUE sheet in any case"},
        {"a/track.cue.bak", false, false, "not a CUE sheet"},
        {"a/song.LRC", false, true, "a lyrics file"},
        {"a/notes.txt", false, true, "a text lyrics file"},
        {"a/cover.jpg", false, false, "nothing to apply"},
        {".hidden/song.mp3", false, false, "inside a dot-folder"},
        {"a/.song.mp3", false, false, "a dot-file"},
        {"live/BOOTLEGS/song.mp3", false, false, "an excluded folder, letter case aside"},
        {"Live/Bootlegs2/song.mp3", true, false, "only the excluded folder's own names"},
    };
    for (const Row& row : rows) {
        PendingBatch batch(7);
        const IntakeContext context{config_, &watch_, timings_, {}};
        intake_reported_path(context, batch, root() / row.path, kIntakeStart);
        EXPECT_EQ(batch.audio.size(), row.audio ? 1u : 0u) << row.path << ": " << row.why;
        EXPECT_EQ(batch.sidecars.size(), row.sidecar ? 1u : 0u) << row.path << ": " << row.why;
        // A name that adds nothing must also leave the deadline unset, or an empty batch would
        // come due.
        EXPECT_EQ(batch.flush_at.has_value(), row.audio || row.sidecar) << row.path;
    }
}

// Follows one path through the debounce: 0 + 800 = 800, then 700 + 800 = 1500, then 4700 + 800 =
// 5500, which is cut to 5000. The repeats move the deadline although they add no entry.
TEST_F(SyncIntake, ARepeatedPathStaysOneEntryAndTheDeadlineNeverPassesTheCap) {
    const auto path = root() / "song.mp3";
    intake(path, kIntakeStart);
    EXPECT_EQ(*batch_.flush_at, kIntakeStart + milliseconds(800));
    intake(path, kIntakeStart + milliseconds(700));
    EXPECT_EQ(*batch_.flush_at, kIntakeStart + milliseconds(1500)) << "each arrival moves it on";
    intake(path, kIntakeStart + milliseconds(4700));
    EXPECT_EQ(*batch_.flush_at, kIntakeStart + milliseconds(5000)) << "never past first + 5 s";
    EXPECT_EQ(batch_.audio.size(), 1u);

    intake(root() / "cover.jpg", kIntakeStart + milliseconds(4900));
    EXPECT_EQ(*batch_.flush_at, kIntakeStart + milliseconds(5000))
        << "an ignored name moves nothing";

    // take() hands over the paths and resets both times along with the sets; a first_pending_at
    // left behind would tie the next batch's cap to the old start.
    const PendingPaths taken = batch_.take();
    EXPECT_EQ(taken.audio, std::vector<stdfs::path>{path});
    EXPECT_FALSE(batch_.flush_at || batch_.first_pending_at);
    EXPECT_TRUE(batch_.audio.empty());
}

// Reporting one folder stands for a whole tree that appeared at once. The walk must watch each
// folder below it and also pick up the files already there, for which no separate report is made
// in this test.
TEST_F(SyncIntake, ANewTreeIsWatchedFolderByFolderAndItsAudioFilesArePending) {
    file("Album/01.mp3");
    file("Album/cover.jpg");
    file("Album/CD2/02.flac");
    file("Album/CD2/Deep/03.ogg");
    file("Album/.trash/04.mp3");
    // LIVE and Live are two folders on a case-sensitive file system, which is why both appear in
    // the expected set.
    file("Album/LIVE/bootlegs/05.mp3");
    file("Album/Live/06.mp3");
    // The excluded folder is Live/Bootlegs below the root, not below the album.
    intake(root() / "Album");
    // The root itself is absent: only the reported folder and those below it are watched. The
    // dot-folder .trash is missing from both sets.
    EXPECT_EQ(watched_,
              (std::set<stdfs::path>{root() / "Album", root() / "Album/CD2",
                                     root() / "Album/CD2/Deep", root() / "Album/LIVE",
                                     root() / "Album/LIVE/bootlegs", root() / "Album/Live"}));
    EXPECT_EQ(audio(), (std::set<stdfs::path>{root() / "Album/01.mp3", root() / "Album/CD2/02.flac",
                                              root() / "Album/CD2/Deep/03.ogg",
                                              root() / "Album/LIVE/bootlegs/05.mp3",
                                              root() / "Album/Live/06.mp3"}));
}

TEST_F(SyncIntake, HiddenExcludedAndTooDeepFoldersAreNeitherWatchedNorWalked) {
    file(".cache/01.mp3");
    file("Live/Bootlegs/02.mp3");
    stdfs::path deep;
    // Builds d1/d2/.../d33, so deep is a folder at depth 33 and its parent lies at depth 32.
    for (int depth = 1; depth <= 33; ++depth) {
        deep /= "d" + std::to_string(depth);
    }
    file(deep / "deep.mp3");
    // Despite its name this file is at depth 33, since it sits inside the folder at depth 32.
    file(deep.parent_path() / "at32.mp3");

    // These folders are reported directly rather than met during a walk, so the rules must hold
    // for the reported path too.
    intake(root() / ".cache");
    intake(root() / "live" / "bootlegs");
    intake(root() / deep);
    EXPECT_TRUE(watched_.empty());
    EXPECT_TRUE(batch_.audio.empty());

    // The deepest folder that still gets a watch: its own depth is 32, and everything in it, file
    // or folder, would be at 33.
    intake(root() / deep.parent_path());
    EXPECT_EQ(watched_, std::set<stdfs::path>{root() / deep.parent_path()})
        << "depth 32 is watched, the folder below it is not";
    EXPECT_EQ(audio(), std::set<stdfs::path>{}) << "a file at depth 33 is not walked to";
}

// The folder and its audio file exist, so the empty batch comes from the null watcher and not from
// a missing path.
TEST_F(SyncIntake, WithoutAWatcherANewFolderIsNotWalked) {
    file("Album/01.mp3");
    intake(root() / "Album", kIntakeStart, false);
    EXPECT_TRUE(batch_.audio.empty());
    EXPECT_TRUE(watched_.empty());
}

TEST_F(SyncIntake, AFolderThatCannotBeWatchedIsLoggedAndItsFilesAreStillPending) {
    file("Album/Sub/01.mp3");
    // Refuses only Sub, below the reported folder, so the test can tell a failed watch from a
    // stopped walk: Album is still recorded, and the file inside Sub still has to become pending.
    watch_ = [this](const stdfs::path& folder) -> std::expected<void, std::error_code> {
        if (folder.filename() == "Sub") {
            return std::unexpected(std::make_error_code(std::errc::no_space_on_device));
        }
        watched_.insert(folder);
        return {};
    };
    zuno::testing::ScopedRecordingSink log;
    intake(root() / "Album");
    EXPECT_EQ(watched_, std::set<stdfs::path>{root() / "Album"});
    EXPECT_EQ(audio(), std::set<stdfs::path>{root() / "Album/Sub/01.mp3"});
    EXPECT_TRUE(log->has_message("Could not watch a new folder; the periodic rescan covers it"));
}

}  // namespace
}  // namespace zuno::core::librarysync
