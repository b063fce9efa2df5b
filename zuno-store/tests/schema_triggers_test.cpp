/*
 * Runs scripted writes against a fresh library and checks after each one what the schema's
 * triggers left in the derived columns, index tables and statistics. A step pairs SQL that changes
 * tables with a query that yields one row, and run() walks through a list in order on a single
 * leased writer connection. Steps of a list share their state, so removing or moving one can
 * change what the later ones should expect. Each test starts on its own database with the same
 * seed rows. The last test goes the other way and expects the engine to turn its writes down.
 */
#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;

// run() looks at the first character of write, so no step may leave it null; an empty string turns
// the step into a second look at the state before it. Since NULL prints as "NULL", an expected ""
// stands for an empty text and not for a missing value.
struct Step {
    const char* reason;
    const char* write;     // run first (may be empty)
    const char* check;     // one row expected
    const char* expected;  // columns joined by "|", NULL as "NULL"
};

// Each step builds on the ones before it, on one database.
const Step kCatalogueSteps[] = {
    {"a new track with an album gets the album's title and both index rows, with no artists yet",
     "INSERT INTO tracks (id, root_id, path, title, album_id, composer, added_at, updated_at) "
     "VALUES (1, 1, '/m/a.flac', 'Song', 1, 'Writer', 1, 1)",
     "SELECT t.album_title, t.artist_text, f.title, f.artists, f.album, f.album_artist, "
     "f.composer, g.text "
     "FROM tracks t, tracks_fts f, tracks_trigram g WHERE t.id = 1 AND f.rowid = 1 AND g.rowid = 1",
     "Record||Song||Record|Gamma|Writer|Song  Record Gamma"},
    {"a main and a featured artist both reach the index, only the main one the shown text",
     "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (1, 2, 'main', 1), "
     "(1, 1, 'feat', 0)",
     "SELECT artist_text, (SELECT count(*) FROM tracks_fts WHERE tracks_fts MATCH 'artists:alpha "
     "AND artists:beta'), "
     "(SELECT count(*) FROM tracks_trigram WHERE text LIKE '%Alpha%' AND text LIKE '%Beta%') FROM "
     "tracks WHERE id = 1",
     "Beta|1|1"},
    {"main artists come in position order, joined by a comma and a space",
     "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (1, 3, 'main', 0)",
     "SELECT artist_text FROM tracks WHERE id = 1", "Gamma, Beta"},
    {"with equal positions the lower artist id comes first",
     "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) VALUES (2, 1, "
     "'/m/b.flac', 'Other', 1, 1);"
     "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (2, 2, 'main', 0), "
     "(2, 1, 'main', 0)",
     "SELECT artist_text, album_title FROM tracks WHERE id = 2", "Alpha, Beta|"},
    {"renaming an artist changes the shown text only where it is a main artist",
     "UPDATE artists SET name = 'Alef' WHERE id = 1",
     "SELECT (SELECT artist_text FROM tracks WHERE id = 1), (SELECT artist_text FROM tracks WHERE "
     "id = 2)",
     "Gamma, Beta|Alef, Beta"},
    {"... and refreshes the index rows of every track that links it in any role", "",
     "SELECT group_concat(rowid) FROM tracks_fts WHERE tracks_fts MATCH 'artists:alef'", "1,2"},
    {"renaming the album artist refreshes the tracks of its albums",
     "UPDATE artists SET name = 'Gimel' WHERE id = 3",
     "SELECT f.album_artist, g.text FROM tracks_fts f, tracks_trigram g WHERE f.rowid = 1 AND "
     "g.rowid = 1",
     "Gimel|Song Alef Beta Gimel Record Gimel"},
    {"a composer change reaches the word index but not the trigram text",
     "UPDATE tracks SET composer = 'Arranger' WHERE id = 1",
     "SELECT f.composer, g.text FROM tracks_fts f, tracks_trigram g WHERE f.rowid = 1 AND g.rowid "
     "= 1",
     "Arranger|Song Alef Beta Gimel Record Gimel"},
    {"a genre link and a genre rename reach the word index only",
     "INSERT INTO track_genres (track_id, genre_id) VALUES (1, 1); UPDATE genres SET name = 'Jazz' "
     "WHERE id = 1",
     "SELECT f.genre, g.text LIKE '%Jazz%' FROM tracks_fts f, tracks_trigram g WHERE f.rowid = 1 "
     "AND g.rowid = 1",
     "Jazz|0"},
    {"an album rename reaches the shown title and both indexes",
     "UPDATE albums SET title = 'Album' WHERE id = 1",
     "SELECT t.album_title, f.album, g.text FROM tracks t, tracks_fts f, tracks_trigram g "
     "WHERE t.id = 1 AND f.rowid = 1 AND g.rowid = 1",
     "Album|Album|Song Alef Beta Gimel Album Gimel"},
    {"moving a track to no album empties its shown album title",
     "UPDATE tracks SET album_id = NULL WHERE id = 1",
     "SELECT album_title FROM tracks WHERE id = 1", ""},
    {"changing a link's artist in place fires nothing: the shown text stays as it was",
     "UPDATE track_artists SET artist_id = 1 WHERE track_id = 1 AND artist_id = 2 AND role = "
     "'main'",
     "SELECT artist_text FROM tracks WHERE id = 1", "Gimel, Beta"},
    {"a deleted track leaves no index row in either table",
     "DELETE FROM track_artists WHERE track_id = 2; DELETE FROM tracks WHERE id = 2",
     "SELECT (SELECT count(*) FROM tracks_fts WHERE rowid = 2), (SELECT count(*) FROM "
     "tracks_trigram WHERE rowid = 2)",
     "0|0"},
};

// Needs tracks 1, 3 and 4. Track 1 gets plays at 5000 and 3000 and keeps 5000 as its last time
// until that event is deleted, which brings back 3000. Its remaining play then moves to track 3,
// which already has a skip at 7000: one play, one skip and last time 3000, as a skip's time
// doesn't count. Deleting all events zeroes the three rows but doesn't remove them; deleting a
// track does.
const Step kHistorySteps[] = {
    {"a first counted play creates the stats row",
     "INSERT INTO play_events (track_id, started_at, counted) VALUES (1, 5000, 1)",
     "SELECT play_count, skip_count, last_played_at FROM track_play_stats WHERE track_id = 1",
     "1|0|5000"},
    {"an older counted play adds one and keeps the newer time",
     "INSERT INTO play_events (track_id, started_at, counted) VALUES (1, 3000, 1)",
     "SELECT play_count, skip_count, last_played_at FROM track_play_stats WHERE track_id = 1",
     "2|0|5000"},
    {"a skip of a new track creates a row with no play and no time",
     "INSERT INTO play_events (track_id, started_at, skipped) VALUES (3, 7000, 1)",
     "SELECT play_count, skip_count, last_played_at FROM track_play_stats WHERE track_id = 3",
     "0|1|NULL"},
    {"a partial listen neither counted nor skipped still creates the row",
     "INSERT INTO play_events (track_id, started_at) VALUES (4, 7000)",
     "SELECT play_count, skip_count, last_played_at FROM track_play_stats WHERE track_id = 4",
     "0|0|NULL"},
    {"deleting the newest counted play falls back to the one before",
     "DELETE FROM play_events WHERE track_id = 1 AND started_at = 5000",
     "SELECT play_count, last_played_at FROM track_play_stats WHERE track_id = 1", "1|3000"},
    {"editing an event recomputes both tracks in full",
     "UPDATE play_events SET track_id = 3 WHERE track_id = 1",
     "SELECT group_concat(track_id || ':' || play_count || ':' || skip_count || ':' || "
     "COALESCE(last_played_at, '-')) "
     "FROM (SELECT * FROM track_play_stats WHERE track_id IN (1, 3) ORDER BY track_id)",
     "1:0:0:-,3:1:1:3000"},
    {"clearing the history leaves every row at zeros with no time", "DELETE FROM play_events",
     "SELECT sum(play_count), sum(skip_count), count(last_played_at), count(*) FROM "
     "track_play_stats",
     "0|0|0|3"},
    {"deleting a track takes its events and its stats row with it",
     "INSERT INTO play_events (track_id, started_at, counted) VALUES (3, 9000, 1); DELETE FROM "
     "tracks WHERE id = 3",
     "SELECT (SELECT count(*) FROM play_events WHERE track_id = 3), "
     "(SELECT count(*) FROM track_play_stats WHERE track_id = 3)",
     "0|0"},
};

// Needs tracks 1 and 4 and the seeded album and artist 9. The lyrics_fts rows are put in by hand,
// so that a count of 0 proves a trigger took them out. The changed-text step inserts none and uses
// the row that the step before it had to keep. In the last step album 9 goes before artist 9,
// because it names that artist as its album artist and would block the delete.
const Step kFeatureSteps[] = {
    {"a lyrics row drops the track's lyrics index row",
     "INSERT INTO lyrics_fts (rowid, text) VALUES (1, 'words');"
     "INSERT INTO lyrics (track_id, source, kind, content) VALUES (1, 'sidecar', 'plain', 'words')",
     "SELECT count(*) FROM lyrics_fts WHERE rowid = 1", "0"},
    {"rewriting the same text and kind keeps the index row",
     "INSERT INTO lyrics_fts (rowid, text) VALUES (1, 'words');"
     "UPDATE lyrics SET content = 'words', kind = 'plain' WHERE track_id = 1",
     "SELECT count(*) FROM lyrics_fts WHERE rowid = 1", "1"},
    {"a changed text drops it", "UPDATE lyrics SET content = 'other words' WHERE track_id = 1",
     "SELECT count(*) FROM lyrics_fts WHERE rowid = 1", "0"},
    {"lyrics of another source drop it as well",
     "INSERT INTO lyrics_fts (rowid, text) VALUES (1, 'words');"
     "INSERT INTO lyrics (track_id, source, kind, content) VALUES (1, 'user', 'synced', "
     "'[00:01.00]x')",
     "SELECT count(*) FROM lyrics_fts WHERE rowid = 1", "0"},
    {"deleting items removes their match suggestions and enrichment marks",
     "INSERT INTO online_matches (entity, local_id, mbid, confidence, status) VALUES ('track', 4, "
     "'m', 0.9, 'pending');"
     "INSERT INTO enrich_tried (feature, subject_id, tried_at) VALUES ('lyrics', 4, 1), ('covers', "
     "9, 1), "
     "('artist_info', 9, 1);"
     "DELETE FROM track_play_stats WHERE track_id = 4; DELETE FROM play_events WHERE track_id = 4;"
     "DELETE FROM tracks WHERE id = 4; DELETE FROM albums WHERE id = 9; DELETE FROM artists WHERE "
     "id = 9",
     "SELECT (SELECT count(*) FROM online_matches), (SELECT count(*) FROM enrich_tried)", "0|0"},
};

class SchemaTriggers : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_store(folder_ / "library.db", {});
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
        auto lease = store_.writer->acquire();
        ASSERT_TRUE(lease);
        // The ids are fixed because the steps name them. Album 1 has artist 3 as album artist, so
        // 'Gamma' turns up in the indexes for a track that has no artist links yet. Album 9 and
        // artist 9 are there to be deleted.
        testing::exec(**lease, R"sql(
            INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1);
            INSERT INTO artists (id, name) VALUES (1, 'Alpha'), (2, 'Beta'), (3, 'Gamma'), (9, 'Unused');
            INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'Record', 3), (9, 'Empty', 9);
            INSERT INTO genres (id, name) VALUES (1, 'Rock');
        )sql");
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has failed, and when open_store fails store_
        // has not been assigned.
        if (store_.writer)
            close_store_pools(store_);
    }

    // A write that fails ends the list, since the later steps build on it; a wrong check is only
    // noted and the next step still runs. The lease is held for the whole list, and the callers
    // here give theirs back first.
    void run(std::span<const Step> steps) {
        auto lease = store_.writer->acquire();
        ASSERT_TRUE(lease);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.reason);
            if (*step.write) {
                ASSERT_TRUE((*lease)->exec(step.write)) << step.write;
            }
            EXPECT_EQ(testing::one(**lease, step.check), step.expected);
        }
    }

    TempFolder folder_;
    Store store_;
};

// Track 1 gets Alpha as featured and Gamma and Beta as main artists: the shown text is 'Gamma,
// Beta' by position, while the index also holds the featured one. After the in-place change of a
// link the links would give 'Gimel, Alef', but the column still reads 'Gimel, Beta', so code that
// writes links can't count on such an update to refresh the text.
TEST_F(SchemaTriggers, KeepTheCatalogueTextsAndIndexesInStep) {
    run(kCatalogueSteps);
}

TEST_F(SchemaTriggers, KeepThePlayStatisticsInStep) {
    // Only the first step is needed, for track 1; it brings its album title and index rows along,
    // and its check runs too.
    run(std::span(kCatalogueSteps).first(1));
    {
        // The block returns the lease before run() asks for one. Tracks 3 and 4 have no events
        // yet, so the steps can show which event creates a stats row.
        auto lease = store_.writer->acquire();
        ASSERT_TRUE(lease);
        testing::exec(**lease,
                      "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) VALUES "
                      "(3, 1, '/m/c.flac', 'C', 1, 1), (4, 1, '/m/d.flac', 'D', 1, 1)");
    }
    run(kHistorySteps);
}

TEST_F(SchemaTriggers, DropDerivedRowsOfChangedLyricsAndDeletedItems) {
    {
        // These tracks have no album or links, since the steps read neither. Track 1 carries all
        // the lyrics, and track 4 is the one that gets deleted.
        auto lease = store_.writer->acquire();
        ASSERT_TRUE(lease);
        testing::exec(**lease,
                      "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) VALUES "
                      "(1, 1, '/m/a.flac', 'A', 1, 1), (4, 1, '/m/d.flac', 'D', 1, 1)");
    }
    run(kFeatureSteps);
}

struct RefusedWrite {
    const char* reason;
    const char* sql;
};

TEST_F(SchemaTriggers, TheEngineRefusesWritesOutsideTheConstraints) {
    // The clashes depend on the seed: 'RECORD' with artist 3 and year 0 meets album 1, which is
    // 'Record' with no year; 'alpha' meets artist 1; root 77 doesn't exist; artist 3 is named by
    // album 1. No label is seeded, so that case brings both labels itself and the second one meets
    // the first.
    const RefusedWrite cases[] = {
        {"a second album of the same identity (case, year NULL vs 0, no folder)",
         "INSERT INTO albums (title, album_artist_id, year) VALUES ('RECORD', 3, 0)"},
        {"an artist differing only in case", "INSERT INTO artists (name) VALUES ('alpha')"},
        {"a label differing only in case",
         "INSERT INTO labels (name, color, created_at) VALUES ('Mine', 'red', 1);"
         "INSERT INTO labels (name, color, created_at) VALUES ('MINE', 'blue', 1)"},
        {"a colour outside the palette",
         "INSERT INTO labels (name, color, created_at) VALUES ('x', 'black', 1)"},
        {"a rating above five stars",
         "INSERT INTO ratings (track_id, stars, updated_at) VALUES (1, 11, 1)"},
        {"a second session row",
         "INSERT INTO playback_session (id, queue_json, updated_at) VALUES (2, '[]', 1)"},
        {"a value of the wrong type in a strict table",
         "INSERT INTO library_roots (path, added_at) VALUES ('/x', 'yesterday')"},
        {"a track under a missing root",
         "INSERT INTO tracks (root_id, path, title, added_at, updated_at) VALUES (77, '/x', 'x', "
         "1, 1)"},
        {"deleting an artist that albums still name", "DELETE FROM artists WHERE id = 3"},
    };
    auto lease = store_.writer->acquire();
    ASSERT_TRUE(lease);
    for (const auto& c : cases) {
        // One connection runs all the cases, and a case that is not refused is reported without
        // stopping the others.
        EXPECT_FALSE((*lease)->exec(c.sql)) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::store
