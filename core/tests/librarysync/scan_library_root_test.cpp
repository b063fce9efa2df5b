// Full scans of a root over a real library.db and generated audio files: what is read again and
// why, the cleanup and its guards, CUE-split albums, moves by file key and the failures of a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "librarysync/fixture_folder.hpp"
#include "librarysync/log_lines.hpp"
#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using domain::IssueReason;
using domain::ScanPhase;
using fixtures::FixtureFolder;
using testing::copy_fixture;
using testing::ScanRig;
using testing::write_text;
using zuno::testing::ScopedRecordingSink;
using zuno::testing::SqlFile;

using testing::count_log_lines;

// GoogleTest builds a fresh fixture object for every test, so each one starts with an empty music
// folder and a new library.db. A test changes files on disk, runs scan(), then checks the returned
// summary, the recorded events and the rows as the database file holds them.
class ScanLibraryRoot : public ::testing::Test {
  protected:
    // A new reporter is made for every scan because it remembers its last event. The rig's clock
    // stands still between scans, so a shared reporter would hold back the first event of the
    // second one. The token belongs to no source, so nothing cancels these scans.
    ScanSummary scan(const ScanParts& parts = {}, bool announce = true) {
        ScanProgressReporter progress(rig_.syncer().events, announce, rig_.clock());
        return scan_library_root(rig_.syncer(), rig_.config(), progress,
                                 runtime::CancellationToken(), parts);
    }
    // Opened on first use and then kept. The rig's constructor has created library.db by then, and
    // the connection sees what the scan's own connections have committed.
    SqlFile& sql() {
        if (!sql_) {
            sql_ = std::make_unique<SqlFile>(rig_.folder() / "library.db");
        }
        return *sql_;
    }
    // The path is pasted between single quotes, so fixture names must not contain one.
    std::string id_of(const stdfs::path& path) {
        return sql().one("SELECT id FROM tracks WHERE path = '" + path.string() + "'");
    }
    // Takes text instead of a path so that the virtual path of a CUE track can be asked for too.
    // IS NOT NULL yields an integer, hence the answers "1" for missing and "0" for present.
    std::string missing_of(const std::string& path) {
        return sql().one("SELECT missing_since IS NOT NULL FROM tracks WHERE path = '" + path +
                         "'");
    }
    // Moves the file's time on by a second, as a tag editor's save would.
    static void touch(const stdfs::path& path) {
        // The step is taken from the file's own time and not from now, so the result differs from
        // the stored time even when the file was copied a moment ago.
        stdfs::last_write_time(path, stdfs::last_write_time(path) + std::chrono::seconds(1));
    }

    ScanRig rig_;
    // Declared after rig_, so it is destroyed first: this connection closes before the rig closes
    // the store's pools and its folder goes away.
    std::unique_ptr<SqlFile> sql_;
};

TEST_F(ScanLibraryRoot, AFirstScanSavesEverythingAndAnUnchangedRescanReadsNothing) {
    copy_fixture("song.mp3", rig_.music() / "Record/song.mp3");
    copy_fixture("other.mp3", rig_.music() / "Record/other.mp3");
    copy_fixture("album.flac", rig_.music() / "album.flac");

    const ScanSummary first = scan();
    EXPECT_EQ(first.files_seen, 3u);
    EXPECT_EQ(first.files_read, 3u);
    EXPECT_EQ(first.files_saved, 3u);
    EXPECT_TRUE(first.changed);
    EXPECT_TRUE(first.complete);
    EXPECT_TRUE(first.issues.empty());
    EXPECT_EQ(sql().one("SELECT count(*) FROM tracks WHERE file_key IS NOT NULL"), "3");
    EXPECT_EQ(sql().one("SELECT rel_path FROM tracks WHERE title = 'Song'"), "Record/song.mp3");

    // Events and counters add up over the rig's whole life, so both are reset here to make the
    // checks below speak of the second scan alone.
    rig_.events().clear();
    rig_.sync().state_loads = 0;
    // The first scan has already left a time here. Clearing it means the last check can pass only
    // if the rescan writes one too, although it saved no track.
    sql().exec("UPDATE library_roots SET last_scan_at = NULL");
    const ScanSummary again = scan();
    EXPECT_EQ(again.files_seen, 3u);
    EXPECT_EQ(again.files_read, 0u);
    EXPECT_EQ(again.files_saved, 0u);
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(rig_.events().count_phase(ScanPhase::Reading), 0u);
    EXPECT_EQ(rig_.events().count_phase(ScanPhase::Saving), 0u);
    EXPECT_EQ(rig_.events().count_phase(ScanPhase::Walking), 1u);
    EXPECT_EQ(rig_.sync().state_loads.load(), 1) << "nothing read: no second state load";
    EXPECT_EQ(sql().one("SELECT last_scan_at IS NOT NULL FROM library_roots"), "1");
}

TEST_F(ScanLibraryRoot, ReadsAgainWhatChangedOrIsIncomplete) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    const auto other = copy_fixture("other.mp3", rig_.music() / "other.mp3");
    const auto flac = copy_fixture("album.flac", rig_.music() / "album.flac");
    ASSERT_EQ(scan().files_saved, 3u);

    // One change to the library, the number of files the next scan must read because of it, and
    // the text shown when that number is wrong.
    struct Step {
        std::function<void()> change;
        std::uint64_t read;
        const char* reason;
    };
    // The steps build on one another: each scan must repair what its step broke. If the row
    // without a codec were not filled in again, the file key step would read 2 files instead of 1.
    // The last step changes nothing and expects 0, which shows that all the earlier ones have
    // settled.
    const Step steps[] = {
        {[&] { touch(song); }, 1, "a touched file"},
        {[&] {
             sql().exec("UPDATE tracks SET codec = NULL WHERE path = '" + other.string() + "'");
         },
         1, "a row without codec"},
        {[&] {
             sql().exec("UPDATE tracks SET file_key = NULL WHERE path = '" + flac.string() + "'");
         },
         1, "a row without file key"},
        {[&] {
             // Only the mark is set and the file never leaves the disk, so a comparison of size
             // and time alone would pass it over.
             sql().exec("UPDATE tracks SET missing_since = 5 WHERE path = '" + song.string() + "'");
         },
         1, "a missing track whose file is back, size and time unchanged"},
        {[&] { write_text(rig_.music() / "song.lrc", "[00:00.50]la"); }, 1, "a .lrc added"},
        {[&] { write_text(rig_.music() / "song.lrc", "[00:00.50]la la"); }, 1, "the .lrc edited"},
        {[&] { stdfs::remove(rig_.music() / "song.lrc"); }, 1, "the .lrc removed"},
        {[&] { write_text(rig_.music() / "Lyrics/other.txt", "words"); }, 1,
         "a .txt in the lyrics folder"},
        {[] {}, 0, "nothing changed"},
    };
    for (const Step& step : steps) {
        step.change();
        const ScanSummary summary = scan();
        EXPECT_EQ(summary.files_read, step.read) << step.reason;
        EXPECT_EQ(summary.files_saved, step.read) << step.reason;
        EXPECT_TRUE(summary.complete) << step.reason;
    }
    // The mark was set by the fourth step, and the file has been on disk throughout.
    EXPECT_EQ(missing_of(song.string()), "0") << "the save clears the missing mark";

    ScanParts truncated;
    truncated.walk.limits.max_sidecars = 0;  // every sidecar overflows the index
    // With a working index this same write costs one read, as the step that adds the .lrc shows.
    // The 0 expected here therefore comes from the limit alone.
    write_text(rig_.music() / "song.lrc", "[00:00.50]new");
    EXPECT_EQ(scan(truncated).files_read, 0u)
        << "with the sidecar index truncated the stamps are not compared";
}

TEST_F(ScanLibraryRoot, AnEmptiedRootKeepsItsTracksAndAVanishedOneMarksNothing) {
    ScopedRecordingSink sink;
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    ASSERT_TRUE(scan().complete);
    // The complete first scan records its time through the same call. From zero, both checks below
    // count only the scans that must not record one.
    rig_.sync().scan_marks = 0;

    // This was the only file, so the folder still exists and can be walked but yields nothing.
    // That is a different case from the folder itself being gone, which follows below.
    stdfs::remove(song);
    ScanSummary summary = scan();
    EXPECT_EQ(
        count_log_lines(
            *sink, "The library root is empty; keeping its tracks instead of marking them missing"),
        1u);
    EXPECT_FALSE(summary.complete);
    EXPECT_EQ(summary.files_missing, 0u);
    EXPECT_EQ(missing_of(song.string()), "0");
    EXPECT_EQ(rig_.sync().scan_marks.load(), 0) << "no scan time for an emptied root";

    // Now the walk itself fails, so the scan cannot tell deleted files from unreachable ones. The
    // sink is never cleared, and the counts of 1 below cover both scans: the emptied root logged
    // neither of these lines.
    stdfs::remove_all(rig_.music());
    summary = scan();
    EXPECT_EQ(count_log_lines(*sink, "Scan traversal error, aborting cleanup pass"), 1u);
    EXPECT_EQ(
        count_log_lines(*sink, "Library scan completed with traversal errors; skipping cleanup"),
        1u);
    EXPECT_FALSE(summary.complete);
    EXPECT_EQ(missing_of(song.string()), "0");
    EXPECT_EQ(rig_.sync().scan_marks.load(), 0);
}

TEST_F(ScanLibraryRoot, AGoneFileIsMarkedMissingOnceAndAFailedSoftDeleteIsLogged) {
    ScopedRecordingSink sink;
    const auto a = copy_fixture("song.mp3", rig_.music() / "a.mp3");
    const auto b = copy_fixture("other.mp3", rig_.music() / "b.mp3");
    const auto c = copy_fixture("album.flac", rig_.music() / "c.flac");
    // One file has to stay. With all of them gone the root would count as emptied, and the scan
    // would mark nothing missing at all.
    copy_fixture("song.mp3", rig_.music() / "Keep/song.mp3");
    ASSERT_EQ(scan().files_saved, 4u);
    const std::int64_t b_id = std::stoll(id_of(b));
    // Three files go and the store refuses one of the marks, which gives the 2 expected below. The
    // id is looked up beforehand because the hook is handed ids, not paths.
    rig_.sync().fail_soft_delete = [&](std::int64_t id) { return id == b_id; };

    stdfs::remove(a);
    stdfs::remove(b);
    stdfs::remove(c);
    const ScanSummary summary = scan();
    EXPECT_EQ(summary.files_missing, 2u) << "only the successful soft deletes count";
    EXPECT_TRUE(summary.changed);
    EXPECT_TRUE(summary.complete) << "one failure does not stop the cleanup";
    ASSERT_EQ(count_log_lines(*sink, "Failed to soft-delete missing track"), 1u);
    for (const auto& r : sink->records()) {
        if (r.message == "Failed to soft-delete missing track") {
            // The first field of the log record carries the path, so the line tells which track
            // could not be marked.
            EXPECT_EQ(std::get<std::string>(r.fields.at(0).value), b.string());
        }
    }
    EXPECT_EQ(missing_of(a.string()), "1");
    EXPECT_EQ(missing_of(b.string()), "0");

    // With the failure lifted, the next scan can mark b, whose file is still gone. Its count is 1
    // for b alone; a and c already carry their marks.
    rig_.sync().fail_soft_delete = nullptr;
    // Read before the next scan, so that the comparison after it shows the time of the first loss
    // was kept and not written anew.
    const std::string stamp =
        sql().one("SELECT missing_since FROM tracks WHERE path = '" + a.string() + "'");
    EXPECT_EQ(scan().files_missing, 1u) << "a track already missing is not counted again";
    EXPECT_EQ(sql().one("SELECT missing_since FROM tracks WHERE path = '" + a.string() + "'"),
              stamp);
}

TEST_F(ScanLibraryRoot, ACueSplitAlbumIsStableAcrossScans) {
    const auto flac = copy_fixture("album.flac", rig_.music() / "Live/album.flac");
    const auto sheet = rig_.music() / "Live/album.cue";
    write_text(sheet, testing::two_track_sheet("album.flac"));
    const ScanSummary first = scan();
    EXPECT_EQ(first.files_seen, 2u) << "one entry per CUE track";
    EXPECT_EQ(first.files_saved, 2u);
    // The rows of a split album are stored under paths made from the audio file's path and the
    // track number, so two rows can share one file. The plain path of the .flac finds neither of
    // them.
    const std::string first_track = domain::cue::virtual_path(flac.string(), 1);
    const std::string second_track = domain::cue::virtual_path(flac.string(), 2);
    const std::string first_id =
        sql().one("SELECT id FROM tracks WHERE path = '" + first_track + "'");

    const ScanSummary second = scan();
    EXPECT_EQ(second.files_read, 0u) << "the CUE tracks are keyed by their virtual paths";
    EXPECT_EQ(second.files_missing, 0u);
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(missing_of(first_track), "0");

    write_text(sheet, testing::two_track_sheet("album.flac") + "REM edited\n");
    // The write alone may land in the same instant as the earlier one, so the time is pushed on by
    // a second. The .flac stays untouched, and still both of its tracks are read.
    touch(sheet);
    EXPECT_EQ(scan().files_read, 2u) << "a sheet newer than the file re-reads its tracks";

    // The album moves to another folder, sheet and all: each track follows its own key.
    stdfs::create_directories(rig_.music() / "Moved");
    // A rename leaves contents and times alone, and the sheet names album.flac without a folder,
    // so the pair still fits together in its new place.
    stdfs::rename(flac, rig_.music() / "Moved/album.flac");
    stdfs::rename(sheet, rig_.music() / "Moved/album.cue");
    const ScanSummary moved = scan();
    EXPECT_EQ(moved.files_missing, 0u) << "nothing is left behind to mark missing";
    const auto moved_flac = (rig_.music() / "Moved/album.flac").string();
    EXPECT_EQ(sql().one("SELECT id FROM tracks WHERE path = '" +
                        domain::cue::virtual_path(moved_flac, 1) + "'"),
              first_id);
    // A track marked missing keeps its row and would be counted here. Had the move inserted new
    // rows, the count would be 4.
    EXPECT_EQ(sql().one("SELECT count(*) FROM tracks"), "2");
}

TEST_F(ScanLibraryRoot, MovedFilesKeepTheirTracks) {
    ScopedRecordingSink sink;
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    // The twins are copies of one fixture, so their contents are identical and they share a file
    // key.
    copy_fixture("other.mp3", rig_.music() / "twin1.mp3");
    copy_fixture("other.mp3", rig_.music() / "twin2.mp3");
    ASSERT_EQ(scan().files_saved, 3u);
    const std::string song_id = id_of(song);
    // The first scan saves the twins in the order their reads finish: the lower id is either.
    const std::string lower_twin =
        std::to_string(std::min(std::stoll(id_of(rig_.music() / "twin1.mp3")),
                                std::stoll(id_of(rig_.music() / "twin2.mp3"))));
    // The favorite points at the track's id, so it stays attached only if the move keeps the row
    // instead of replacing it.
    sql().exec("INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', " + song_id +
               ", 1)");

    stdfs::create_directories(rig_.music() / "New");
    stdfs::rename(song, rig_.music() / "New/renamed.mp3");
    scan();
    EXPECT_EQ(id_of(rig_.music() / "New/renamed.mp3"), song_id) << "a rename keeps the id";
    EXPECT_EQ(sql().one("SELECT rel_path FROM tracks WHERE id = " + song_id), "New/renamed.mp3");
    EXPECT_EQ(sql().one("SELECT count(*) FROM favorites WHERE entity_id = " + song_id), "1");
    EXPECT_EQ(count_log_lines(*sink, "Track moved"), 1u);

    // This copy has the same key as the renamed song, but that track's file is still in place, so
    // there is no lost track for it to take over. The count of moves stays at the 1 logged before.
    copy_fixture("song.mp3", rig_.music() / "copy.mp3");
    scan();
    EXPECT_NE(id_of(rig_.music() / "copy.mp3"), song_id) << "a copy is a new track";
    EXPECT_EQ(count_log_lines(*sink, "Track moved"), 1u);

    // Two tracks share a key and both files are gone: the lower id moves.
    stdfs::remove(rig_.music() / "twin1.mp3");
    // Two rows have now lost their files and a single new file matches both. One row takes the new
    // path and the other is left over, which is the 1 missing below. The lower id wins whichever
    // of the two names it was stored under.
    stdfs::rename(rig_.music() / "twin2.mp3", rig_.music() / "twin.mp3");
    const ScanSummary summary = scan();
    EXPECT_EQ(id_of(rig_.music() / "twin.mp3"), lower_twin);
    EXPECT_EQ(summary.files_missing, 1u) << "the other twin is marked missing";
}

TEST_F(ScanLibraryRoot, ACandidateOnAnOfflineRootNeverMoves) {
    const auto away = rig_.folder() / "away";
    // A second root beside the music folder, so a scan of the music root does not walk it.
    const std::int64_t away_id = rig_.add_root(away);
    copy_fixture("song.mp3", away / "song.mp3");
    {
        // The scan() helper works on the music root only, so the second root is scanned here with
        // a configuration and a silent reporter of its own.
        ScanProgressReporter progress(rig_.syncer().events, false, rig_.clock());
        scan_library_root(rig_.syncer(), RootSyncConfig{away, {}, away_id}, progress, {});
    }
    const std::string away_track = id_of(away / "song.mp3");
    sql().exec("UPDATE tracks SET root_offline = 1 WHERE root_id = " + std::to_string(away_id));
    // With the file gone, this row looks just like the lost tracks that do move in
    // MovedFilesKeepTheirTracks. Only the offline flag set above holds it back.
    stdfs::remove_all(away);

    copy_fixture("song.mp3", rig_.music() / "song.mp3");
    scan();
    EXPECT_NE(id_of(rig_.music() / "song.mp3"), away_track) << "its file may only be out of reach";
    EXPECT_EQ(id_of(away / "song.mp3"), away_track);
}

TEST_F(ScanLibraryRoot, ReadFailuresBecomeIssuesOrWarnings) {
    ScopedRecordingSink sink;
    const auto thrower = copy_fixture("song.mp3", rig_.music() / "throws.mp3");
    const auto task_dies = copy_fixture("other.mp3", rig_.music() / "task.mp3");
    const auto flac = copy_fixture("album.flac", rig_.music() / "album.flac");
    write_text(rig_.music() / "album.cue", testing::two_track_sheet("album.flac"));
    ASSERT_EQ(scan().files_saved, 4u);
    const std::string second_track = domain::cue::virtual_path(flac.string(), 2);

    // The program's own reader, used for all the files that the hook below does not single out.
    auto real = library_file_reader(
        program_reader_parts(std::make_shared<covers::Covers>(rig_.syncer().folders)));
    ScanParts parts;
    // Two failures inside a read: one throws, the other returns a reason for skipping. Both must
    // end as issues of their file.
    parts.read = [&](const FileReadRequest& request) -> ReadOutcome {
        if (request.item.path == thrower) {
            throw std::runtime_error("the reader blew up");
        }
        // Compared by text because both tracks of the album come from the same audio file, and
        // only the virtual path tells them apart.
        if (request.item.path_text == second_track) {
            return Skipped{IssueReason::Unsupported};
        }
        return real(request);
    };
    ScanParts task_parts = parts;
    // This hook stands for the whole task around a read. Throwing here happens before
    // run_tag_reader_task is entered, so nothing turns the exception into an issue of the file; it
    // is only logged. Other files pass through to the hook above, which is captured by reference
    // and must outlive the scan.
    task_parts.reader_task = [&](const FileReadRequest& request) -> ReadOutcome {
        if (request.item.path == task_dies) {
            throw std::runtime_error("the reader task died");
        }
        return run_tag_reader_task(parts.read, request, nullptr);
    };
    // New times force the reads. The .flac brings both of its CUE tracks along, so three touched
    // files make the 4 reads expected below.
    for (const auto& path : {thrower, task_dies, flac}) {
        touch(path);
    }
    const ScanSummary summary = scan(task_parts);
    EXPECT_EQ(summary.files_read, 4u) << "a reader task that died still counts as read";
    EXPECT_EQ(count_log_lines(*sink, "The tag reader task failed, skipping file"), 1u);
    EXPECT_EQ(count_log_lines(*sink, "A file reader task failed"), 1u);
    ASSERT_EQ(summary.issues.size(), 2u);
    std::vector<std::pair<std::string, IssueReason>> issues;
    for (const auto& issue : summary.issues) {
        issues.emplace_back(issue.path, issue.reason);
    }
    // Reads finish in any order, so the issues are sorted by path before they are compared by
    // position.
    std::sort(issues.begin(), issues.end());
    EXPECT_EQ(issues[0], std::pair(second_track, IssueReason::Unsupported));
    EXPECT_EQ(issues[1], std::pair(thrower.string(), IssueReason::Failed))
        << "a read that throws is the file's issue";
    EXPECT_EQ(missing_of(second_track), "1") << "an unreadable CUE track's row is retired";
    // A task that died says nothing about the file, so its row is neither marked missing nor
    // reported.
    EXPECT_EQ(missing_of(task_dies.string()), "0") << "no issue, the row stays";
}

}  // namespace
}  // namespace zuno::core::librarysync
