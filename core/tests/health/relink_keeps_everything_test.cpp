// After a relink the track is the same row: every row of every table that refers to tracks(id)
// (found through the schema, so a table added later is covered too) is as it was, the search
// index still finds it by title, and only the location columns of the track changed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "health/relink_rig.hpp"
#include "zuno/testing/library_builder.hpp"

namespace zuno::core::health {
namespace {

using dialogs::DialogStep;
using testing::key_of;
using testing::RelinkRig;
using testing::RelinkTrack;
using testing::write_seeded;
using zuno::testing::SqlFile;

// Every row of every table that refers to tracks(id), and the likes, read in a fixed order.
std::vector<std::string> referring_rows(SqlFile& sql) {
    std::vector<std::string> out;
    const auto tables = sql.rows(
        "SELECT DISTINCT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
        "WHERE m.type = 'table' AND f.\"table\" = 'tracks' ORDER BY m.name");
    for (const auto& table : tables) {
        // Without a fixed order the comparison before and after could fail on row order alone.
        for (const auto& row : sql.rows("SELECT * FROM " + table + " ORDER BY 1, 2"))
            out.push_back(table + ": " + row);
    }
    // The likes are read by name, so they are compared whether or not the schema query lists their
    // table.
    for (const auto& row : sql.rows("SELECT * FROM favorites ORDER BY 1, 2"))
        out.push_back("favorites: " + row);
    return out;
}

// The track's columns by name, each value quoted.
std::map<std::string, std::string> track_columns(SqlFile& sql, std::int64_t id) {
    std::map<std::string, std::string> out;
    // The column names come from the schema, so a column added later is compared as well. quote()
    // writes NULL and the text 'NULL' differently, which keeps a value that was cleared apart from
    // one that was set.
    for (const auto& name : sql.rows("SELECT name FROM pragma_table_info('tracks')"))
        out[name] =
            sql.one("SELECT quote(" + name + ") FROM tracks WHERE id = " + std::to_string(id));
    return out;
}

TEST(RelinkKeepsEverything, OnlyTheLocationOfTheSameRowChanges) {
    RelinkRig rig;
    const auto a = rig.roots.add_root_row(rig.roots.folder("A"));
    const auto b = rig.roots.add_root_row(rig.roots.folder("B"));
    // The file exists only under B while the track is stored under A, so the relink has to change
    // the root along with the path.
    const auto found = write_seeded(rig.roots.disk() / "B/Moved/here.flac", 'h', 5'000);
    zuno::testing::LibraryBuilder builder(rig.sql());
    const auto id = rig.add_track(
        RelinkTrack(a, rig.roots.folder("A").string() + "/Old/here.flac", key_of(found))
            .rel("Old/here.flac")
            .size(5'000)
            .titled("Lantern Waltz"));
    // This track sits between the two entries of the relinked track in the second playlist, at
    // position 2 of 1 to 3, so merged or renumbered entries would show.
    const auto other =
        rig.add_track(RelinkTrack(a, rig.roots.folder("A").string() + "/other.flac", "o")
                          .titled("Other")
                          .present());
    const auto track = std::to_string(id);
    builder.play(id, 100);
    builder.play(id, 200);
    builder.play(id, 300, false);
    builder.like("track", id);
    builder.rate(id, 7);
    builder.label(id, "Keep");
    builder.label(id, "Also");
    rig.sql().exec(
        "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, updated_at) "
        "VALUES (" +
        track +
        ", 'title', 'Lantern Waltz', 'Lantern', 'user', 1);"
        "INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES (" +
        track + ", 'user', 'plain', 'la la', 1), (" + track +
        ", 'sidecar', 'plain', 'lo lo', 2);"
        "INSERT INTO playlists (id, name, created_at, updated_at) VALUES (1, 'A', 1, 1), "
        "(2, 'B', 1, 1);"
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (1, " +
        track + ", 1, 1), (2, " + track + ", 1, 1), (2, " + std::to_string(other) +
        ", 2, 1), (2, " + track + ", 3, 1)");
    const auto before = referring_rows(rig.sql());
    // Makes sure the play statistics hold a row before the relink; comparing an empty table with
    // itself would prove nothing.
    ASSERT_EQ(rig.sql().one("SELECT count(*) FROM track_play_stats WHERE track_id = " + track),
              "1");
    const auto columns_before = track_columns(rig.sql(), id);

    const auto outcome = rig.relink(id, DialogStep::choose(rig.roots.folder("B")));
    ASSERT_EQ(outcome.json, "\"relinked\"");

    // The referring rows hold the track's id, so replacing the track by a new row instead of
    // updating it would show here or in the foreign key check.
    EXPECT_EQ(referring_rows(rig.sql()), before);
    EXPECT_TRUE(rig.sql().rows("PRAGMA foreign_key_check").empty());
    // The index uses the track id as its rowid. The word occurs only in the relinked track's
    // title, so exactly one id may come back.
    EXPECT_EQ(rig.sql().rows("SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH "
                             "'title:lantern'"),
              (std::vector<std::string>{track}));
    std::set<std::string> changed;
    for (const auto& [name, value] : track_columns(rig.sql(), id)) {
        if (columns_before.at(name) != value) {
            changed.insert(name);
        }
    }
    // The sets have to be equal, which works both ways: an extra changed column fails, and so does
    // a listed one that kept its value. The track therefore starts with a different value in each,
    // such as Old/here.flac becoming Moved/here.flac in rel_path.
    EXPECT_EQ(changed, (std::set<std::string>{"root_id", "path", "rel_path", "dir", "updated_at",
                                              "missing_since"}));
    EXPECT_EQ(rig.location(id), std::to_string(b) + "|" + found.string() + "|Moved/here.flac|" +
                                    found.parent_path().string() + "/|-|0|-");
}

}  // namespace
}  // namespace zuno::core::health
