// A first scan of a generated library (albums of four formats with their pictures, sidecar
// lyrics beside the files and in "lyrics" folders, CUE-cut albums, hostile files) leaves the
// same library as the plain road: every walked file read on its own, its folder listed for its
// lyrics, and saved alone in its own transaction, in walk order. Ids and times differ between
// the two (files finish in any order), so each table is compared by what names its rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/librarysync/track_move.hpp"
#include "zuno/core/librarysync/walk_library_root.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using testing::ScanRig;
using testing::write_text;

// About 600 files: two batches of saves, every fifth album with sidecar lyrics, every tenth cut
// by a sheet, and the hostile folder.
void make_library(const stdfs::path& music) {
    const auto script = zuno::testing::source_folder() / "bench" / "scan_fixture.py";
    const std::string command =
        "/usr/bin/python3 '" + script.string() + "' 600 '" + music.string() + "' --hostile";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Lyrics in "lyrics" folders of any letter case, a text file beside an audio file, a
    // sidecar of a name no audio file has, and a folder holding both an LRC and a text file.
    write_text(music / "Artist 1" / "Album 1" / "Lyrics" / "01 Song 1.LRC", "[00:00.10]one\n");
    write_text(music / "Artist 1" / "Album 1" / "02 Song 2.txt", "plain words\n");
    write_text(music / "Artist 1" / "Album 1" / "99 Nothing.lrc", "[00:00.10]none\n");
    write_text(music / "Artist 2" / "Album 2" / "lyrics" / "03 Song 3.txt", "third\n");
    write_text(music / "Artist 2" / "Album 2" / "03 Song 3.lrc", "[00:01.00]third\n");
}

// The rows of a table in the form of `select`, sorted.
std::vector<std::string> sorted_rows(zuno::testing::SqlFile& sql, const std::string& select) {
    auto rows = sql.rows(select);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every column of `table` but its ids and its times, joined with '|'.
std::string plain_columns(zuno::testing::SqlFile& sql, const std::string& table,
                          const std::string& alias) {
    std::string list;
    for (const auto& column : sql.rows("SELECT name FROM pragma_table_info('" + table + "')")) {
        if (column == "id" || column.ends_with("_id") || column.ends_with("_at")) {
            continue;
        }
        list += (list.empty() ? "" : " || '|' || ") + std::string("quote(") + alias + ".\"" +
                column + "\")";
    }
    return list;
}

// The library as its natural keys name it: tracks by path, their links by names, albums by
// their fields and album artist, and the search rows by the path of their track.
std::map<std::string, std::vector<std::string>> library_picture(const stdfs::path& db) {
    zuno::testing::SqlFile sql(db);
    std::map<std::string, std::vector<std::string>> out;
    out["tracks"] = sorted_rows(
        sql, "SELECT " + plain_columns(sql, "tracks", "t") +
                 " || '|' || quote(al.title) FROM tracks t LEFT JOIN albums al ON al.id = "
                 "t.album_id");
    out["albums"] = sorted_rows(
        sql, "SELECT " + plain_columns(sql, "albums", "al") +
                 " || '|' || quote(a.name) FROM albums al LEFT JOIN artists a ON a.id = "
                 "al.album_artist_id");
    out["artists"] =
        sorted_rows(sql, "SELECT " + plain_columns(sql, "artists", "a") + " FROM artists a");
    out["genres"] = sorted_rows(sql, "SELECT name FROM genres");
    out["track_artists"] =
        sorted_rows(sql,
                    "SELECT t.path || '|' || a.name || '|' || ta.role || '|' || ta.position FROM "
                    "track_artists ta JOIN tracks t ON t.id = ta.track_id JOIN artists a ON a.id = "
                    "ta.artist_id");
    out["track_genres"] =
        sorted_rows(sql,
                    "SELECT t.path || '|' || g.name FROM track_genres tg JOIN tracks t ON t.id = "
                    "tg.track_id JOIN genres g ON g.id = tg.genre_id");
    out["covers"] =
        sorted_rows(sql, "SELECT " + plain_columns(sql, "covers", "c") + " FROM covers c");
    out["lyrics"] =
        sorted_rows(sql, "SELECT t.path || '|' || " + plain_columns(sql, "lyrics", "l") +
                             " FROM lyrics l JOIN tracks t ON t.id = l.track_id");
    out["ratings"] = sorted_rows(sql,
                                 "SELECT t.path || '|' || r.stars FROM ratings r JOIN tracks t "
                                 "ON t.id = r.track_id");
    out["tracks_fts"] = sorted_rows(
        sql,
        "SELECT t.path || '|' || f.title || '|' || f.artists || '|' || f.album || '|' || "
        "f.album_artist || '|' || f.genre || '|' || f.composer FROM tracks_fts f JOIN "
        "tracks t ON t.id = f.rowid");
    out["tracks_trigram"] =
        sorted_rows(sql,
                    "SELECT t.path || '|' || g.text FROM tracks_trigram g JOIN tracks t ON t.id = "
                    "g.rowid");
    out["search"] = sorted_rows(
        sql,
        "SELECT t.path FROM tracks_fts f JOIN tracks t ON t.id = f.rowid WHERE tracks_fts "
        "MATCH 'song AND artist'");
    out["pending"] = sql.rows("SELECT track_id FROM search_rows_pending");
    return out;
}

// The plain road over the same folder, into `rig`'s own database.
std::vector<std::string> plain_scan(ScanRig& rig, const RootSyncConfig& config) {
    const WalkOutcome walk = walk_library_root(config, runtime::CancellationSource().token());
    const auto parts = program_reader_parts(std::make_shared<covers::Covers>(rig.syncer().folders));
    std::vector<std::string> issues;
    for (const ScannedFile& file : walk.files) {
        const FileReadRequest request{file, rig.syncer().folders, {";", " / "}, nullptr};
        ReadOutcome outcome = read_library_file(request, *parts);
        if (const auto* skipped = std::get_if<Skipped>(&outcome)) {
            issues.push_back(file.path_text + "|" +
                             std::string(domain::issue_reason_text(skipped->reason)));
            continue;
        }
        store::TrackLocation location = build_track_location(config, file.path);
        const store::ScannedTrack track{location.root_id, std::move(location.rel_path),
                                        std::move(std::get<domain::Track>(outcome))};
        EXPECT_TRUE(store::save_track(rig.store(), track)) << file.path_text;
    }
    std::sort(issues.begin(), issues.end());
    return issues;
}

TEST(ScanRoadEquivalence, AFirstScanLeavesTheLibraryOfThePlainRoad) {
    ScanRig scanned("zuno-scan-road");
    make_library(scanned.music());

    runtime::CancellationSource cancel;
    ScanProgressReporter progress(scanned.syncer().events, true, scanned.clock());
    const ScanSummary summary =
        scan_library_root(scanned.syncer(), scanned.config(), progress, cancel.token());
    ASSERT_TRUE(summary.complete);
    EXPECT_GT(summary.files_saved, kScanBatchSize) << "more than one batch was written";
    std::vector<std::string> issues;
    for (const auto& issue : summary.issues) {
        issues.push_back(issue.path + "|" + std::string(domain::issue_reason_text(issue.reason)));
    }
    std::sort(issues.begin(), issues.end());

    ScanRig plain("zuno-scan-plain");
    const RootSyncConfig plain_root{scanned.music(), {}, plain.add_root(scanned.music())};
    EXPECT_EQ(plain_scan(plain, plain_root), issues);

    const auto ours = library_picture(scanned.folder() / "library.db");
    const auto theirs = library_picture(plain.folder() / "library.db");
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [table, rows] : theirs) {
        EXPECT_EQ(ours.at(table), rows) << "table " << table;
    }
    EXPECT_FALSE(ours.at("lyrics").empty()) << "the library has sidecar lyrics";
    EXPECT_FALSE(ours.at("covers").empty()) << "the library has covers";
    EXPECT_FALSE(ours.at("search").empty()) << "the search finds the tracks";
    EXPECT_TRUE(ours.at("pending").empty());

    // The lyrics stamps the readers took from the walk's index are the ones a read that lists
    // the folders stores: an unchanged rescan of either library reads the same files again,
    // the few that could not become complete tracks, and no file with sidecar lyrics.
    ScanProgressReporter again(scanned.syncer().events, true, scanned.clock());
    const ScanSummary rescan =
        scan_library_root(scanned.syncer(), scanned.config(), again, cancel.token());
    ScanProgressReporter plain_again(plain.syncer().events, true, plain.clock());
    const ScanSummary plain_rescan =
        scan_library_root(plain.syncer(), plain_root, plain_again, cancel.token());
    EXPECT_TRUE(rescan.complete);
    EXPECT_EQ(rescan.files_read, plain_rescan.files_read);
    EXPECT_LT(rescan.files_read, summary.files_seen / 10);
}

}  // namespace
}  // namespace zuno::core::librarysync
