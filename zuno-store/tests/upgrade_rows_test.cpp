/*
 * Checks what the store's migrations make of a library database, by opening it through open_store
 * and querying the result. One test builds a file at migration 2, fills it with rows and closes
 * it, lets the store upgrade it, then runs a table of queries on that one database through a
 * single reader lease. The other opens a new database and reads its schema, so it needs no rows.
 * Results are compared as text.
 */
#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;

// The expected text is one result row with its columns joined by a bar, as in "Main, Guest|LP" for
// two columns.
struct Expectation {
    const char* reason;
    const char* query;
    const char* expected;
};

// Rows as the first two migrations left them, carried through the later ones.
TEST(UpgradeRows, OlderRowsAreCarriedThroughEveryLaterMigration) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 2);
    {
        // The block closes this connection before open_store runs the remaining migrations on the
        // same file.
        auto connection = testing::connect(path);
        // Guest is inserted before Main but has position 1, so "Main, Guest" needs the sort by
        // position, and Band, a 'feat' artist, must stay out. Track 1 has a finished play at 100
        // and a skip at 200, so a last_played_at of 100 shows that a skip does not move it.
        testing::exec(connection, R"sql(
            INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1);
            INSERT INTO artists (id, name) VALUES (1, 'Main'), (2, 'Guest'), (3, 'Band');
            INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'LP', 3);
            INSERT INTO tracks (id, root_id, path, title, album_id, codec, has_embedded_lyrics, added_at, updated_at)
            VALUES (1, 1, '/m/a/b.flac', 'One', 1, 'flac', 1, 1, 1),
                   (2, 1, 'C:\music\x.mp3', 'Two', NULL, 'mp3', 0, 1, 1),
                   (3, 1, 'bare.ogg', 'Three', NULL, 'vorbis', 0, 1, 1);
            INSERT INTO track_artists (track_id, artist_id, role, position)
            VALUES (1, 2, 'main', 1), (1, 1, 'main', 0), (1, 3, 'feat', 0);
            INSERT INTO lyrics (track_id, source, kind, content) VALUES
                (1, 'scan', 'plain', 'a'), (2, 'scan', 'plain', 'b'), (3, 'manual', 'synced', 'c');
            INSERT INTO play_events (track_id, started_at, completed, skipped) VALUES
                (1, 100, 1, 0), (1, 200, 0, 1), (2, 300, 1, 0);
            INSERT INTO online_matches (entity, local_id, mbid, confidence, status) VALUES ('track', 1, 'id', 0.5, 'auto');
            INSERT INTO metadata_overrides (track_id, field, value, source, updated_at) VALUES (1, 'title', NULL, 'user', 1);
        )sql");
    }
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    auto lease = opened->store.reader->acquire();
    ASSERT_TRUE(lease);
    // SQLite's group_concat skips NULL, so the trailing semicolon in the folder result shows that
    // bare.ogg has an empty dir and not a NULL one. The subqueries sort the rows first to give the
    // joined text a fixed order.
    const Expectation expectations[] = {
        {"the folder keeps everything up to the last separator, / or \\, and '' without one",
         "SELECT group_concat(dir, ';') FROM (SELECT dir FROM tracks ORDER BY id)",
         "/m/a/;C:\\music\\;"},
        {"every track is read again after the grouping change",
         "SELECT count(*) FROM tracks WHERE codec IS NULL", "3"},
        {"the shown artist text is filled from the main artists in order",
         "SELECT artist_text, album_title FROM tracks WHERE id = 1", "Main, Guest|LP"},
        {"the trigram index is filled for existing tracks", "SELECT count(*) FROM tracks_trigram",
         "3"},
        {"finished plays from before count, others do not",
         "SELECT group_concat(counted) FROM (SELECT counted FROM play_events ORDER BY id)",
         "1,0,1"},
        {"the statistics are filled from the history",
         "SELECT group_concat(track_id || ':' || play_count || ':' || skip_count || ':' || "
         "last_played_at) "
         "FROM (SELECT * FROM track_play_stats ORDER BY track_id)",
         "1:1:1:100,2:1:0:300"},
        {"scan lyrics become embedded or sidecar by the track's tags, unknown sources online",
         "SELECT group_concat(track_id || ':' || source) FROM (SELECT * FROM lyrics ORDER BY "
         "track_id)",
         "1:embedded,2:sidecar,3:online"},
        {"old match rows keep their values and take the new defaults",
         "SELECT status, title, artist, updated_at, album IS NULL FROM online_matches",
         "auto|||0|1"},
        {"the baseline edits table is replaced", "SELECT count(*) FROM metadata_overrides", "0"},
        {"every track starts without a sidecar stamp",
         "SELECT count(*) FROM tracks WHERE lyrics_stamp = 0", "3"},
        {"playlists stay live and unpinned",
         "SELECT count(*) FROM pragma_table_info('playlists') WHERE name IN ('deleted_at', "
         "'pinned')",
         "2"},
    };
    for (const auto& e : expectations) {
        EXPECT_EQ(testing::one(**lease, e.query), e.expected) << e.reason;
    }
}

TEST(UpgradeRows, EveryTableIsStrictExceptTheMigrationRecord) {
    TempFolder folder;
    auto opened = open_store(folder / "library.db", {});
    ASSERT_TRUE(opened);
    auto lease = opened->store.reader->acquire();
    // Tables that are not strict are listed by name, so a new one appears in the result and fails
    // the comparison. The name patterns leave out SQLite's own tables and those of the search
    // indexes.
    EXPECT_EQ(
        testing::one(
            **lease,
            "SELECT group_concat(name) FROM pragma_table_list WHERE schema = 'main' AND "
            "type = 'table' AND strict = 0 AND name NOT LIKE 'sqlite_%' AND name NOT LIKE '%fts%' "
            "AND name NOT LIKE 'tracks_trigram%'"),
        "_schema_migrations");
}

}  // namespace
}  // namespace zuno::store
