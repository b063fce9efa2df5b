// Reported changes applied between full scans, fed as paths on a real library.db with generated
// audio files: what a batch reads, forgets or leaves alone, its one event, and the steps that keep
// rows, CUE tracks and file issues in step.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/apply_changes.hpp"
#include "zuno/core/librarysync/apply_path_batch.hpp"
#include "zuno/core/librarysync/folder_listing.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using domain::IssueReason;
using testing::copy_fixture;
using testing::ScanRig;
using testing::write_text;
using zuno::testing::ScopedRecordingSink;
using zuno::testing::SqlFile;

// Index times are minutes, seconds and frames, with 75 frames to a second. By default the tracks
// begin at 0, 1 and 3 seconds, while a third start of "00:30:00" lies at 30 seconds. The audio
// name is written without a folder, so the sheet has to lie beside its file.
std::string three_track_sheet(const std::string& audio, const char* third_start = "00:03:00") {
    return "FILE \"" + audio +
           "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 "
           "00:01:00\n  TRACK 03 AUDIO\n    INDEX 01 " +
           third_start + "\n";
}

// Each test reports paths through apply and then looks at three things: the number of reads, the
// rows in the database and the events sent. The batch runs with real files and the real reader,
// and only the read and the reachability probe are wrapped so that a test can count or replace
// them.
class ApplyPathBatch : public ::testing::Test {
  protected:
    ApplyPathBatch() {
        auto real = library_file_reader(
            program_reader_parts(std::make_shared<covers::Covers>(rig_.syncer().folders)));
        // The wrapper holds its own copy of the real reader. It counts before it asks the hook, so
        // a read that the hook answers counts as well. A hook that returns no value lets the real
        // read go ahead, which allows a test to act in the middle of a batch.
        parts_.read = [this, real](const FileReadRequest& request) -> ReadOutcome {
            ++reads_;
            if (on_read_) {
                if (auto answer = on_read_(request)) {
                    return *answer;
                }
            }
            return real(request);
        };
        // The flag is looked at when the probe is called, so a test can change it between two
        // batches.
        parts_.probe_root_reachable = [this](const stdfs::path&) { return root_reachable_; };
    }

    // The result tells whether the batch changed the library. Without a token the batch gets a
    // default one that no source in the test can cancel.
    bool apply(std::vector<stdfs::path> paths, const runtime::CancellationToken& cancel = {}) {
        return apply_path_batch(rig_.syncer(), config_, paths, cancel, parts_);
    }
    // The events are counted from the start of the test, so the checks compare running totals: an
    // unchanged total means that the last batch sent none.
    std::size_t changed_events() {
        std::size_t n = 0;
        for (const auto& e : rig_.events().events()) {
            n += std::holds_alternative<ipc::events::DomainLibraryChanged>(e) ? 1 : 0;
        }
        return n;
    }
    // The connection is opened at the first query, once the rig has its database, and then kept
    // for the rest of the test.
    SqlFile& sql() {
        if (!sql_) {
            sql_ = std::make_unique<SqlFile>(rig_.folder() / "library.db");
        }
        return *sql_;
    }
    // The path and the columns are put into the query as text, so a path may hold no single quote,
    // and a column may be any SQL expression. A path without a row gives "none", which differs
    // from every id.
    std::string row(const std::string& path, const std::string& columns = "id") {
        const auto rows =
            sql().rows("SELECT " + columns + " FROM tracks WHERE path = '" + path + "'");
        return rows.empty() ? "none" : rows.front();
    }
    // Gives "1" for a soft-deleted row, "0" for a live one and "none" without a row, so a check
    // for "0" also proves that the row is there.
    std::string missing(const std::string& path) { return row(path, "missing_since IS NOT NULL"); }
    std::vector<std::string> issues() {
        return sql().rows("SELECT path || ' ' || reason FROM scan_issues ORDER BY path");
    }
    // The new time is one second after the file's own time, not the time of the call. It therefore
    // differs even when the file was written a moment ago.
    static void touch(const stdfs::path& path) {
        stdfs::last_write_time(path, stdfs::last_write_time(path) + std::chrono::seconds(1));
    }

    // The order of the members matters. The configuration is taken from the rig and needs it built
    // first, and the connection, declared last, is closed before the rig goes away.
    ScanRig rig_;
    RootSyncConfig config_ = rig_.config();
    ChangeApplyParts parts_;
    std::atomic<int> reads_{0};
    std::function<std::optional<ReadOutcome>(const FileReadRequest&)> on_read_;
    bool root_reachable_ = true;
    std::unique_ptr<SqlFile> sql_;
};

TEST_F(ApplyPathBatch, NewAndTouchedFilesAreReadAndSaved) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    EXPECT_TRUE(apply({song})) << "a new file";
    EXPECT_EQ(reads_.load(), 1);
    const std::string id = row(song.string());
    ASSERT_NE(id, "none");
    const std::string key = row(song.string(), "file_key");

    EXPECT_FALSE(apply({song})) << "an unchanged file is not read";
    EXPECT_EQ(reads_.load(), 1);

    // The wrong key goes straight into the database and changes nothing on disk. Only a key worked
    // out from the file again can restore the earlier value, and the unchanged id below shows that
    // the row was updated in place.
    sql().exec("UPDATE tracks SET file_key = 'stale' WHERE id = " + id);
    touch(song);
    EXPECT_TRUE(apply({song}));
    EXPECT_EQ(reads_.load(), 2) << "a touched file";
    EXPECT_EQ(row(song.string(), "file_key"), key) << "the key is recomputed, not compared";
    EXPECT_EQ(row(song.string()), id);
}

TEST_F(ApplyPathBatch, WhatABatchLeavesAloneOrForgets) {
    ScopedRecordingSink sink;
    struct Case {
        stdfs::path path;
        bool forgotten;  // a stored row at the path is soft-deleted
        const char* reason;
    };
    // 32 folders and the file name make 33 names below the root. A row that deep is neither read
    // nor forgotten, unlike the hidden and the excluded one.
    std::string deep;
    for (int i = 0; i < 32; ++i) {
        deep += "d/";
    }
    config_.excludes = {"Live"};
    const Case cases[] = {
        {rig_.music() / ".hidden/a.mp3", true, "a dot-folder"},
        {rig_.music() / "live/b.mp3", true, "an excluded folder in another letter case"},
        {rig_.music() / (deep + "c.mp3"), false, "33 names below the root"},
        {rig_.folder() / "elsewhere/e.mp3", false, "outside the root"},
    };
    // Every case gets a readable file and a stored row. A read would replace the title "old row"
    // and a forgotten path would set the missing mark, so the two outcomes can be told apart in
    // one row.
    for (const Case& c : cases) {
        copy_fixture("song.mp3", c.path);
        store::ScannedTrack stored;
        stored.root_id = rig_.root_id();
        stored.rel_path = c.path.filename().string();
        stored.track.path = c.path.string();
        stored.track.title = "old row";
        ASSERT_TRUE(rig_.sync().save_track(stored));
    }
    for (const Case& c : cases) {
        apply({c.path});
        EXPECT_EQ(missing(c.path.string()), c.forgotten ? "1" : "0") << c.reason;
        EXPECT_EQ(row(c.path.string(), "title"), "old row") << c.reason << ": never read";
    }
    EXPECT_EQ(reads_.load(), 0);

    // The byte 0xFF cannot occur in valid UTF-8. Such a path has no faithful text form to store,
    // so the file is passed over with a log line and without a read.
    const auto bad = copy_fixture("song.mp3", rig_.music() / "bad\xFF.mp3");
    EXPECT_FALSE(apply({bad}));
    EXPECT_TRUE(sink->has_message("Skipping a file whose path is not valid UTF-8"));
    EXPECT_EQ(reads_.load(), 0);
}

TEST_F(ApplyPathBatch, ReportedPathsAreSortedByName) {
    // Only the last extension counts, in any letter case, so "track.cue.bak" is a .bak file.
    // "/m/.lrc" has no extension at all, because a leading dot belongs to the name. Within each
    // list the paths keep the order in which they were reported.
    const auto pending = classify_reported_paths(
        std::vector<stdfs::path>{"/m/Track.CUE", "/m/track.cue.bak", "/m/Song.LRC", "/m/a.txt",
                                 "/m/.lrc", "/m/b.FLAC", "/m/cover.jpg", "/m/lyrics.lrc.bak"});
    EXPECT_EQ(pending.sidecars,
              (std::vector<stdfs::path>{"/m/Track.CUE", "/m/Song.LRC", "/m/a.txt"}));
    EXPECT_EQ(pending.audio, std::vector<stdfs::path>{"/m/b.FLAC"});
}

TEST_F(ApplyPathBatch, SidecarsLeadToTheirAudioFiles) {
    const auto& music = rig_.music();
    // Empty files are enough, since the audio is found by name and not by content. "Song.ogg.txt"
    // ends in .txt and must not be taken for audio.
    for (const char* name : {"Album/song.flac", "Album/other.mp3", "Album/Song.ogg.txt"}) {
        write_text(music / name, "");
    }
    const std::set<stdfs::path> song{music / "Album/song.flac"};
    // The lyrics file itself was not written. It is looked up by its name alone, so a sidecar that
    // has just been deleted still leads to its audio file.
    EXPECT_EQ(resolve_sidecar_paths(std::vector<stdfs::path>{music / "Album/Song.LRC"}), song);
    EXPECT_EQ(resolve_sidecar_paths(std::vector<stdfs::path>{music / "Album/Lyrics/Song.LRC"}),
              song)
        << "a lyrics folder searches the folder above it";
    // A sheet leads to all the audio in its folder, whatever its own name is. This one does not
    // exist on disk, so nothing in it could narrow the choice.
    EXPECT_EQ(resolve_sidecar_paths(std::vector<stdfs::path>{music / "Album/x.cue"}),
              (std::set<stdfs::path>{music / "Album/song.flac", music / "Album/other.mp3"}));

    // Five files more than the limit. Which 1,000 are taken depends on the order of the folder
    // listing, so only their number is checked.
    for (int i = 0; i < 1'005; ++i) {
        write_text(music / "Many" / ("f" + std::to_string(i) + ".mp3"), "");
    }
    EXPECT_EQ(resolve_sidecar_paths(std::vector<stdfs::path>{music / "Many/x.cue"}).size(), 1'000u)
        << "a sheet's folder: its first 1,000 entries";
}

TEST_F(ApplyPathBatch, AnEditedSheetOrLyricsFileReappliesItsAudio) {
    const auto flac = copy_fixture("album.flac", rig_.music() / "Live/album.flac");
    const auto sheet = rig_.music() / "Live/album.cue";
    write_text(sheet, three_track_sheet("album.flac"));
    EXPECT_TRUE(apply({flac}));
    EXPECT_EQ(reads_.load(), 3) << "one read per CUE track";
    EXPECT_EQ(row(flac.string()), "none") << "no row for the divided file itself";

    // The added remark leaves the three tracks as they were, so it is the changed sheet file, and
    // not a changed track, that causes the new reads. Only the sheet is reported, and the batch
    // finds the audio from it.
    write_text(sheet, three_track_sheet("album.flac") + "REM edited\n");
    touch(sheet);
    EXPECT_TRUE(apply({sheet}));
    EXPECT_EQ(reads_.load(), 6) << "the sheet's tracks, newer now, are read again";

    const auto song = copy_fixture("song.mp3", rig_.music() / "Pop/song.mp3");
    EXPECT_TRUE(apply({song}));
    // Counting starts again so that the one read below can come only from the reported lyrics
    // file.
    reads_ = 0;
    write_text(rig_.music() / "Pop/Lyrics/Song.LRC", "[00:00.10]la");
    EXPECT_TRUE(apply({rig_.music() / "Pop/Lyrics/Song.LRC"}));
    EXPECT_EQ(reads_.load(), 1);
}

TEST_F(ApplyPathBatch, ADeletedFileIsForgottenOnlyWhileItsRootIsThere) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    ASSERT_TRUE(apply({song}));
    stdfs::remove(song);

    // The file is gone in both halves and only the probe's answer differs. When a disk is
    // unplugged its files look deleted too, and without this check a batch would mark them all as
    // missing.
    root_reachable_ = false;
    EXPECT_FALSE(apply({song}));
    EXPECT_EQ(missing(song.string()), "0") << "the root is away: nothing forgotten";

    root_reachable_ = true;
    EXPECT_TRUE(apply({song}));
    EXPECT_EQ(missing(song.string()), "1");
}

TEST_F(ApplyPathBatch, OneEventPerChangingBatchAndNoneWhenCancelled) {
    const auto a = copy_fixture("song.mp3", rig_.music() / "a.mp3");
    const auto b = copy_fixture("other.mp3", rig_.music() / "b.mp3");
    EXPECT_TRUE(apply({a, b}));
    EXPECT_EQ(changed_events(), 1u) << "two saved files, one event";

    EXPECT_FALSE(apply({a, b}));
    EXPECT_EQ(changed_events(), 1u) << "a batch that changed nothing";

    // Both files must need a read. If the second were unchanged it would not be read anyway, and
    // the count would say nothing about the cancel.
    touch(a);
    touch(b);
    runtime::CancellationSource cancel;
    // The cancel arrives during the first read, which still runs to its end because the hook gives
    // no answer. Two earlier reads and this one make 3.
    on_read_ = [&](const FileReadRequest&) -> std::optional<ReadOutcome> {
        cancel.cancel();
        return std::nullopt;
    };
    EXPECT_FALSE(apply({a, b}, cancel.token()));
    EXPECT_EQ(reads_.load(), 3) << "the second path is not reached";
    EXPECT_EQ(changed_events(), 1u) << "a cancelled batch says nothing";
}

TEST_F(ApplyPathBatch, SidecarChangesReReadAnUnchangedFile) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    ASSERT_TRUE(apply({song}));
    // The steps build on each other, and each number is the total so far: 1 from the first batch,
    // then one more for every change to the sidecar. The audio file itself is not touched, so its
    // own time cannot be the cause.
    struct Step {
        std::function<void()> change;
        int reads;
        const char* reason;
    };
    const Step steps[] = {
        {[] {}, 1, "unchanged"},
        {[&] { write_text(rig_.music() / "song.lrc", "[00:00.10]a"); }, 2, "a .lrc added"},
        {[&] { write_text(rig_.music() / "song.lrc", "[00:00.10]ab"); }, 3, "edited"},
        {[&] { stdfs::remove(rig_.music() / "song.lrc"); }, 4, "removed"},
    };
    for (const Step& step : steps) {
        step.change();
        apply({song});
        EXPECT_EQ(reads_.load(), step.reads) << step.reason;
    }
}

TEST_F(ApplyPathBatch, SoftDeletedAndMovedTracksComeBack) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    ASSERT_TRUE(apply({song}));
    const std::string id = row(song.string());
    // The mark is set in the database only. The file still matches its row in time and size, so it
    // is the mark that makes the batch read it.
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + id);
    EXPECT_TRUE(apply({song})) << "a soft-deleted row reported again is read";
    EXPECT_EQ(missing(song.string()), "0");

    // A play event hangs on the track's id. If the moved file got a new row, the path would look
    // right but the listening history would stay with the old one.
    sql().exec("INSERT INTO play_events (track_id, started_at, played_ms, counted) VALUES (" + id +
               ", 1, 60000, 1)");
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + id);
    const auto moved = rig_.music() / "Moved/song.mp3";
    // A rename does not create folders, so the target folder has to be there first.
    stdfs::create_directories(moved.parent_path());
    stdfs::rename(song, moved);
    EXPECT_TRUE(apply({moved}));
    EXPECT_EQ(row(moved.string()), id) << "the missing track with the same content moves";
    EXPECT_EQ(sql().one("SELECT count(*) FROM play_events WHERE track_id = " + id), "1");
}

TEST_F(ApplyPathBatch, FileIssuesFollowTheReads) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    // The hook stands in for a file that cannot be read. The issue is stored although the batch
    // reports no change, because an issue alone does not change the library.
    on_read_ = [](const FileReadRequest&) -> std::optional<ReadOutcome> {
        return Skipped{IssueReason::Unreadable};
    };
    EXPECT_FALSE(apply({song}));
    EXPECT_EQ(issues(), std::vector<std::string>{song.string() + " unreadable"});
    // Without the hook the real reader answers again. The file was not touched in between, but it
    // has no saved row yet, so it is read.
    on_read_ = nullptr;
    EXPECT_TRUE(apply({song}));
    EXPECT_TRUE(issues().empty()) << "the issue goes once the file reads";
}

TEST_F(ApplyPathBatch, CueTracksThatNoLongerFitOrWhoseFileIsGone) {
    const auto flac = copy_fixture("album.flac", rig_.music() / "album.flac");
    const auto sheet = rig_.music() / "album.cue";
    write_text(sheet, three_track_sheet("album.flac"));
    ASSERT_TRUE(apply({flac}));
    const std::string third = domain::cue::virtual_path(flac.string(), 3);
    ASSERT_EQ(missing(third), "0");

    write_text(sheet, three_track_sheet("album.flac", "00:30:00"));  // past the 4 s file
    touch(sheet);
    // The third track now starts at 30 seconds in a 4 second file. The issue is recorded under
    // that track's own path, not under the path of the audio file.
    apply({flac});
    EXPECT_EQ(missing(third), "1") << "a CUE track that no longer fits is soft-deleted";
    EXPECT_EQ(issues(), std::vector<std::string>{third + " unsupported"});

    // With the first sheet back, all three tracks fit and are live again before the file is
    // removed. The last check lists no issue for the third track, so its "unsupported" entry is
    // gone by then.
    write_text(sheet, three_track_sheet("album.flac"));
    touch(sheet);
    ASSERT_TRUE(apply({flac}));
    // One issue is recorded for the file and one for its first track, so the last check can tell
    // which of the two the deletion clears.
    ASSERT_TRUE(
        rig_.sync().record_file_issue(rig_.root_id(), {flac.string(), IssueReason::Failed}));
    const std::string first = domain::cue::virtual_path(flac.string(), 1);
    ASSERT_TRUE(rig_.sync().record_file_issue(rig_.root_id(), {first, IssueReason::Failed}));
    stdfs::remove(flac);
    EXPECT_TRUE(apply({flac}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(missing(domain::cue::virtual_path(flac.string(), n)), "1") << n;
    }
    EXPECT_EQ(issues(), std::vector<std::string>{first + " failed"})
        << "the file's own issue is cleared; its CUE tracks' stay";
}

// The rows have no files behind them, since retiring works on stored paths alone. The ".bak" row
// begins with the same text as the file, so a plain prefix match would take it too.
TEST_F(ApplyPathBatch, RetiringCueTracksCoversOnlyThoseOfTheFile) {
    const std::string file = (rig_.music() / "x.flac").string();
    for (const std::string& path : {file, domain::cue::virtual_path(file, 1),
                                    domain::cue::virtual_path(file, 2), file + ".bak"}) {
        store::ScannedTrack stored;
        stored.root_id = rig_.root_id();
        stored.rel_path = "x";
        stored.track.path = path;
        stored.track.title = "t";
        ASSERT_TRUE(rig_.sync().save_track(stored));
    }
    const std::string keep = domain::cue::virtual_path(file, 2);
    EXPECT_TRUE(retire_cue_tracks(rig_.sync(), file, {keep}));
    EXPECT_EQ(missing(domain::cue::virtual_path(file, 1)), "1");
    EXPECT_EQ(missing(keep), "0") << "kept";
    EXPECT_EQ(missing(file), "0") << "the file's own row is not a CUE track";
    EXPECT_EQ(missing(file + ".bak"), "0") << "a dot sorts after the range's end";
}

TEST_F(ApplyPathBatch, AFailedSaveLeavesTheRowAsItWas) {
    ScopedRecordingSink sink;
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    ASSERT_TRUE(apply({song}));
    const std::string before = row(song.string(), "mtime_ms || ' ' || updated_at");
    // Saving fails only from here on, after the first batch has stored a good row. The touch below
    // is needed, because an unchanged file would not get as far as a save.
    rig_.sync().fail_single_save = [](std::string_view) { return true; };
    touch(song);
    EXPECT_FALSE(apply({song}));
    EXPECT_TRUE(sink->has_message("Failed to save track to the database"));
    // The stored time must stay the old one. If it moved on without the rest of the row, the file
    // would look unchanged and its new content would not be read.
    EXPECT_EQ(row(song.string(), "mtime_ms || ' ' || updated_at"), before);
}

}  // namespace
}  // namespace zuno::core::librarysync
