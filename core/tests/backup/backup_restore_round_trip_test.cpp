// A backup carried from one profile to a fresh one: both scan the same folder of real audio files
// (the second with other ids), the first gets user data in every row section, its backup is
// written and read back as a file would be, and the restore into the second gives back the same
// collection, compared section by section through texts keyed by path and name, never by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/store/backup/backup_reader.hpp"
#include "zuno/store/backup/backup_restore.hpp"
#include "zuno/store/backup/backup_rows.hpp"
#include "zuno/store/backup/backup_writer.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::backup {
namespace {

namespace stdfs = std::filesystem;
using librarysync::testing::ScanRig;
using nlohmann::json;
using store::OverrideField;

// The track number goes in as text because the tag values here are strings, and the artist as a
// list of one name. Seconds and base are the same for every recipe, so the five files differ only
// in name and tags.
json round_trip_recipe(const std::string& out, const std::string& title, const std::string& artist,
                       const std::string& album, int track) {
    return {{"out", out},
            {"base", "flac"},
            {"seconds", 1.0},
            {"tags",
             {{"title", title},
              {"artist", {artist}},
              {"album", album},
              {"track", std::to_string(track)}}}};
}

// The folder is built on the first call and kept for the rest of the run. The test copies files
// out of it instead of scanning it in place, so each profile can name its copies as it needs.
const stdfs::path& round_trip_music() {
    static const auto folder = [] {
        // One and Two start in different albums by Ann, so that an edit can gather them. Three and
        // Four share the album Blue, so one can be edited while the other keeps its scanned tags.
        const json recipes = json::array({
            round_trip_recipe("one.flac", "One", "Ann", "Part A", 1),
            round_trip_recipe("two.flac", "Two", "Ann", "Part B", 1),
            round_trip_recipe("three.flac", "Three", "Bob", "Blue", 1),
            round_trip_recipe("four.flac", "Four", "Bob", "Blue", 2),
            round_trip_recipe("five.flac", "Five", "Cy", "Solo", 1),
        });
        return zuno::testing::shared_audio_files("backup-round-trip", recipes).folder;
    }();
    return folder;
}

// Each scan gets its own progress reporter and a token nobody cancels. The scan must have finished
// when this returns, since the callers query tracks straight afterwards.
void scan_root_into(ScanRig& rig, const librarysync::RootSyncConfig& config) {
    librarysync::ScanProgressReporter progress(rig.syncer().events, false, rig.clock());
    librarysync::scan_library_root(rig.syncer(), config, progress, runtime::CancellationToken(),
                                   {});
}

// The rule can match three.flac through its edited genre, as the recipes carry no genre. The text
// is compared as stored, so a restore that reformatted it would show as a difference.
constexpr const char* kRoundTripRules =
    R"({"version":1,"match":"all","rules":[{"type":"rule","field":"genre","op":"is","value":"Jazz"}]})";

// The user data of the first profile, over its scanned tracks, in every row section.
void fill_profile(ScanRig& rig, zuno::testing::SqlFile& sql, const stdfs::path& music) {
    // Ids depend on the order in which the scan met the files, so each track is looked up by its
    // full path.
    const auto id = [&](const std::string& name) {
        return std::stoll(sql.one("SELECT id FROM tracks WHERE path = " +
                                  zuno::testing::sql_quote((music / name).string())));
    };
    // A failed ASSERT returns from this lambda only, not from fill_profile or the test. The test
    // therefore checks HasFatalFailure once the profile is filled.
    const auto edit = [&](std::vector<std::int64_t> ids,
                          std::vector<std::pair<OverrideField, store::OverrideValue>> edits) {
        ASSERT_TRUE(store::set_metadata_edits(rig.store(), ids, edits).has_value());
    };
    // One album title gathers two tracks into an album the files do not name.
    edit({id("one.flac"), id("two.flac")},
         {{OverrideField::Album, store::OverrideText{"Gathered"}}});
    // Together these edits use each kind of value: text, list, number and flag. The artist list
    // has two names, so a restore that kept only the first would be noticed.
    edit({id("three.flac")}, {{OverrideField::Title, store::OverrideText{"Three (live)"}},
                              {OverrideField::Artists, store::OverrideList{{"Bob", "Dee"}}},
                              {OverrideField::Year, store::OverrideNumber{1999}},
                              {OverrideField::Genres, store::OverrideList{{"Jazz"}}},
                              {OverrideField::TrackNo, store::OverrideNumber{3}},
                              {OverrideField::DiscNo, store::OverrideNumber{2}},
                              {OverrideField::Compilation, store::OverrideFlag{true}}});
    edit({id("five.flac")}, {{OverrideField::AlbumArtist, store::OverrideText{"Cy & Co"}}});
    // The album ids are read after the edits, because the Album edit moves one.flac out of its
    // scanned album. Read earlier, this would give the id of Part A. Blue is found through
    // four.flac, which has no edits.
    const auto gathered =
        sql.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(id("one.flac")));
    const auto blue =
        sql.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(id("four.flac")));
    // The same lookup as text, ready to be joined into the statements below.
    const auto t = [&](const std::string& name) { return std::to_string(id(name)); };
    // One like of each entity: a track, an album and an artist. The times differ from row to row
    // here and in the sections below, so a time that was swapped or replaced by the current one
    // shows up in the comparison.
    sql.exec("INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', " +
             t("five.flac") + ", 100), ('album', " + gathered +
             ", 101), ('artist', (SELECT id FROM artists WHERE name"
             " = 'Bob'), 102)");
    sql.exec("INSERT INTO ratings (track_id, stars, updated_at) VALUES (" + t("one.flac") +
             ", 8, 110), (" + t("five.flac") + ", 3, 111)");
    // The label, folder and playlist ids are fixed by hand so that the later inserts can refer to
    // them.
    sql.exec(
        "INSERT INTO labels (id, name, color, position, created_at) VALUES"
        " (1, 'Road', 'teal', 0, 120), (2, 'Calm', 'blue', 1, 121)");
    sql.exec("INSERT INTO label_tracks VALUES (1, " + t("one.flac") + "), (1, " + t("four.flac") +
             ")");
    sql.exec("INSERT INTO label_albums VALUES (1, " + gathered + "), (2, " + blue + ")");
    // Evening lies inside Moods and is the collapsed one, so both the nesting and the flag have to
    // survive the trip.
    sql.exec(
        "INSERT INTO playlist_folders (id, name, parent_id, position, collapsed) VALUES"
        " (1, 'Moods', NULL, 0, 0), (2, 'Evening', 1, 0, 1)");
    // The playlists cover a nested folder, the top level, a live smart playlist and a smart
    // playlist that is not live. Their paths become Moods/Evening/Mix, Top, All jazz and
    // Moods/Snapshot.
    sql.exec(
        "INSERT INTO playlists (id, name, description, folder_id, kind, rules_json, sort_json,"
        " pinned, position, created_at, updated_at) VALUES"
        " (1, 'Mix', 'For the road', 2, 'manual', NULL, NULL, 1, 0, 130, 131),"
        " (2, 'Top', NULL, NULL, 'manual', NULL, NULL, 0, 0, 132, 133),"
        " (3, 'All jazz', NULL, NULL, 'smart', " +
        zuno::testing::sql_quote(kRoundTripRules) + ", " +
        zuno::testing::sql_quote(R"({"by":"title","dir":"asc","limit":null,"live":true})") +
        ", 0, 1, 134, 135),"
        " (4, 'Snapshot', NULL, 1, 'smart', " +
        zuno::testing::sql_quote(kRoundTripRules) + ", " +
        zuno::testing::sql_quote(R"({"by":"title","dir":"asc","limit":null,"live":false})") +
        ", 0, 0, 136, 137)");
    // Mix holds one.flac twice, at 10 and 30, with two.flac between, so a restore that dropped
    // repeats or grouped them would fail. All jazz gets no items here.
    sql.exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES"
        " (1, " +
        t("one.flac") + ", 10, 140), (1, " + t("two.flac") + ", 20, 141), (1, " + t("one.flac") +
        ", 30, 142), (2, " + t("five.flac") + ", 1, 143), (4, " + t("three.flac") + ", 1, 144)");
    // The three plays have distinct start times, which gives the history a fixed order. One of
    // them has no source at all.
    sql.exec(
        "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped, counted,"
        " source_kind, source_id) VALUES (" +
        t("one.flac") +
        ", 150, 1000, 1, 0, 1, 'album', 7),"
        " (" +
        t("three.flac") + ", 151, 200, 0, 1, 0, NULL, NULL), (" + t("one.flac") +
        ", 152, 900, 1, 0, 1, 'playlist', 1)");
}

// Each section as texts keyed by track path, album title and artist, label name and playlist
// path. Left out, because they may differ: ids, item positions (their order is kept), label
// creation times, the history's source id, and the items of live smart playlists.
struct Sections {
    // Each list is sorted by keys that are not ids, so two profiles can be compared with plain
    // vector equality.
    std::vector<std::string> tracks, likes, ratings, overrides, labels, label_links, folders,
        playlists, items, history;
};

Sections dump_sections(zuno::testing::SqlFile& sql) {
    // The text stops after "al.id = " on purpose: each use adds its own id expression and the
    // closing bracket. The inner join gives NULL for an album without an album artist.
    const std::string album_key =
        "(SELECT al.title || ' / ' || ar.name FROM albums al JOIN artists ar ON ar.id ="
        " al.album_artist_id WHERE al.id = ";
    // The walk starts at folders without a parent and adds one level at a time, so Evening becomes
    // Moods/Evening. It has to stand at the front of a statement, and the query after it reads fp.
    const std::string folder_path =
        "WITH RECURSIVE fp(id, path) AS (SELECT id, name FROM playlist_folders WHERE parent_id IS"
        " NULL UNION ALL SELECT f.id, fp.path || '/' || f.name FROM playlist_folders f JOIN fp ON"
        " f.parent_id = fp.id) ";
    // Joining NULL with '/' gives NULL, so COALESCE drops the slash together with the missing
    // folder: Top stays "Top", while Mix becomes "Moods/Evening/Mix". The query must name the
    // playlists table p.
    const std::string playlist_path =
        "COALESCE((SELECT path FROM fp WHERE fp.id = p.folder_id) || '/', '') || p.name";
    Sections s;
    // Tracks named extra- exist only in the second profile and are left out here. The other
    // sections do not filter them, so user data that landed on a copy would appear under the wrong
    // path.
    s.tracks = sql.rows(
        "SELECT t.path, t.title, t.artist_text, COALESCE(" + album_key +
        "t.album_id), '-'), t.year,"
        " t.track_no, t.disc_no, t.compilation, COALESCE((SELECT group_concat(g.name) FROM"
        " track_genres tg JOIN genres g ON g.id = tg.genre_id WHERE tg.track_id = t.id), '')"
        " FROM tracks t WHERE t.path NOT LIKE '%/extra-%' ORDER BY t.path");
    s.likes = sql.rows(
        "SELECT f.entity, CASE f.entity WHEN 'track' THEN (SELECT path FROM tracks WHERE id ="
        " f.entity_id) WHEN 'artist' THEN (SELECT name FROM artists WHERE id = f.entity_id) ELSE " +
        album_key + "f.entity_id) END, f.created_at FROM favorites f ORDER BY 1, 2");
    s.ratings = sql.rows(
        "SELECT t.path, r.stars, r.updated_at FROM ratings r JOIN tracks t ON"
        " t.id = r.track_id ORDER BY 1");
    // The value and the tag value are both compared, so an override that came back with the right
    // value over a different tag value still counts as a difference.
    s.overrides = sql.rows(
        "SELECT t.path, o.field, o.value, o.tag_value, o.source, o.updated_at"
        " FROM metadata_overrides o JOIN tracks t ON t.id = o.track_id"
        " ORDER BY 1, 2");
    s.labels = sql.rows("SELECT name, color, position FROM labels ORDER BY name");
    // The literal in the second column keeps track links apart from album links within one sorted
    // list.
    s.label_links = sql.rows(
        "SELECT l.name, 'track', t.path FROM label_tracks lt JOIN labels l ON l.id = lt.label_id"
        " JOIN tracks t ON t.id = lt.track_id UNION ALL SELECT l.name, 'album', " +
        album_key +
        "la.album_id) FROM label_albums la JOIN labels l ON l.id = la.label_id ORDER BY 1, 2, 3");
    s.folders = sql.rows(folder_path +
                         "SELECT fp.path, f.position, f.collapsed FROM fp JOIN playlist_folders f"
                         " ON f.id = fp.id ORDER BY 1");
    s.playlists = sql.rows(folder_path + "SELECT " + playlist_path +
                           ", p.description, p.kind, p.rules_json, p.sort_json, p.pinned,"
                           " p.position, p.created_at, p.updated_at FROM playlists p ORDER BY 1");
    // Items are numbered within their playlist, with equal positions settled by id. Positions 10,
    // 20 and 30 in Mix read as 1, 2 and 3, so the restore is free to renumber them.
    s.items = sql.rows(folder_path + "SELECT " + playlist_path +
                       ", row_number() OVER (PARTITION BY i.playlist_id ORDER BY i.position, i.id),"
                       " t.path, i.added_at FROM playlist_items i JOIN playlists p ON p.id ="
                       " i.playlist_id JOIN tracks t ON t.id = i.track_id ORDER BY 1, 2");
    s.history = sql.rows(
        "SELECT t.path, e.started_at, e.played_ms, e.completed, e.skipped,"
        " e.counted, COALESCE(e.source_kind, '-') FROM play_events e JOIN tracks t"
        " ON t.id = e.track_id ORDER BY 2");
    return s;
}

TEST(BackupRestoreRoundTrip, AFreshProfileGetsTheSameCollectionBack) {
    ScanRig first("zuno-restore-a");
    for (const auto& entry : stdfs::directory_iterator(round_trip_music()))
        stdfs::copy_file(entry.path(), first.music() / entry.path().filename());
    scan_root_into(first, first.config());
    zuno::testing::SqlFile first_sql(first.folder() / "library.db");
    // With fewer than five tracks, the path lookups in fill_profile would have nothing to find, so
    // the test stops here.
    ASSERT_EQ(first_sql.one("SELECT COUNT(*) FROM tracks"), "5");
    fill_profile(first, first_sql, first.music());
    if (HasFatalFailure())
        return;

    store::backup::BackupDoc exported;
    ASSERT_TRUE(store::backup::export_backup_rows(first.store(), exported, true).has_value());
    // The rows go through JSON text and back, so the second profile can only receive what the
    // written format carries.
    auto doc = store::backup::read_backup_document(store::backup::write_backup_json(exported));
    ASSERT_TRUE(doc.has_value()) << store::backup::backup_import_error_text(doc.error());

    // The fresh profile scans copies of all five files first, so each scanned track of the first
    // profile's folder gets an id above every id the first profile gave, whatever the scan order.
    ScanRig second("zuno-restore-b");
    for (const auto& entry : stdfs::directory_iterator(round_trip_music()))
        stdfs::copy_file(entry.path(),
                         second.music() / ("extra-" + entry.path().filename().string()));
    scan_root_into(second, second.config());
    const auto root = second.add_root(first.music());
    // The second profile scans the first one's own folder, which makes the track paths equal in
    // both libraries. This must come before the restore, as the backup holds no audio and its rows
    // need tracks to attach to.
    scan_root_into(second, {first.music(), {}, root});
    zuno::testing::SqlFile second_sql(second.folder() / "library.db");
    const auto one_id = [](zuno::testing::SqlFile& sql, const stdfs::path& music) {
        return sql.one("SELECT id FROM tracks WHERE path = " +
                       zuno::testing::sql_quote((music / "one.flac").string()));
    };
    // If the ids were equal, a restore that wrongly carried ids over would pass the comparisons
    // below.
    ASSERT_NE(one_id(first_sql, first.music()), one_id(second_sql, first.music()));

    const auto report = store::backup::restore_backup_rows(second.store(), *doc,
                                                           {true, true, true, true, true, true});
    ASSERT_TRUE(report.has_value()) << report.error().debug();
    // With every file present in the second profile, no entry has a reason to be skipped.
    EXPECT_EQ(report->skipped_unmatched, 0u);
    EXPECT_EQ(report->skipped_other, 0u);

    const auto a = dump_sections(first_sql);
    const auto b = dump_sections(second_sql);
    EXPECT_EQ(a.tracks, b.tracks) << "the overrides laid over the scanned tags, albums regrouped";
    EXPECT_EQ(a.likes, b.likes) << "the gathered album's like too";
    EXPECT_EQ(a.ratings, b.ratings);
    EXPECT_EQ(a.overrides, b.overrides);
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.label_links, b.label_links) << "the gathered album's link too";
    EXPECT_EQ(a.folders, b.folders);
    EXPECT_EQ(a.playlists, b.playlists);
    EXPECT_EQ(a.items, b.items) << "repeats and order kept; the live smart playlist has none";
    EXPECT_EQ(a.history, b.history);
    // Two empty lists would also be equal, so these counts show that data arrived: one like per
    // entity, and three items in Mix, one in Top and one in Snapshot.
    EXPECT_EQ(b.likes.size(), 3u);
    EXPECT_EQ(b.items.size(), 5u);
}

}  // namespace
}  // namespace zuno::core::backup
