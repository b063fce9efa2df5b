// The list-index migration adds indexes and narrows when three triggers fire; it must leave every
// table as the older schema would (the newer kept lists, of tracks a lookup may still want and of
// tracks whose lyrics are not indexed yet, which the older schema lacks, are checked against their
// sources instead). The same scripted saves, rescans, edits and deletions run on a database that
// stops before it and on one with the newest schema, and every table's rows (the full-text and
// trigram tables included, times aside) are compared after each step.
#include <gtest/gtest.h>

#include <functional>

#include "kept_lookup_lists.hpp"
#include "lib/sqlite/transaction.hpp"
#include "overrides/override_store.hpp"
#include "store_test_support.hpp"
#include "tracks/pending_search_rows.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/testing/derived_rows_fill.hpp"

namespace zuno::store {
namespace {

using testing::exec;

constexpr std::int64_t kSchemaBeforeListIndexes = 19;

ScannedTrack scripted_track(int n) {
    ScannedTrack s;
    s.root_id = 1;
    s.rel_path = "A" + std::to_string(n % 7) + "/Album " + std::to_string(n / 4) + "/" +
                 std::to_string(n) + ".flac";
    s.track.path = "/m/" + s.rel_path;
    s.track.title = "Song " + std::to_string(n);
    s.track.artist = "Artist " + std::to_string(n % 7);
    s.track.album = "Album " + std::to_string(n / 4);
    s.track.year = 1990 + n % 9;
    s.track.track_num = n % 4 + 1;
    s.track.genre = n % 2 == 0 ? "Rock" : "Jazz";
    s.track.composer =
        n % 3 == 0 ? std::optional<std::string>("Writer " + std::to_string(n % 5)) : std::nullopt;
    s.track.duration_ms = 200'000 + n;
    s.track.size = 3'000'000 + n;
    s.track.mtime_ms = 1'700'000'000'000 + n;
    s.track.file_key = "key-" + std::to_string(n);
    s.track.extras->artists = {s.track.artist};
    if (n % 5 == 0)
        s.track.extras->featured = {"Guest " + std::to_string(n % 3)};
    s.track.extras->genres = {s.track.genre.value()};
    s.track.extras->codec = "flac";
    s.track.lyrics_stamp = n % 3;
    if (n % 4 == 0) {
        s.track.cover_hash = "cover-" + std::to_string(n / 8);
        s.track.extras->cover = domain::CoverInfo{
            s.track.cover_hash, domain::CoverSource::Embedded, 500, 500, "#123456", std::nullopt};
    }
    return s;
}

// Both databases, changed step by step through the same calls.
class UpgradeEquivalence : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::make_database_at(folder_ / "plain.db", kSchemaBeforeListIndexes);
        testing::make_database_at(folder_ / "ours.db",
                                  static_cast<std::int64_t>(migrations::all_migrations().size()));
        plain_.emplace(testing::connect(folder_ / "plain.db"));
        ours_.emplace(testing::connect(folder_ / "ours.db"));
        each([](sqlite::Connection& db) {
            exec(db, "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        });
    }

    void each(const std::function<void(sqlite::Connection&)>& step) {
        step(*plain_);
        step(*ours_);
    }

    void save(const std::vector<ScannedTrack>& tracks) {
        each([&](sqlite::Connection& db) {
            auto transaction = sqlite::Transaction::begin(db, sqlite::Transaction::Kind::Immediate);
            ASSERT_TRUE(transaction);
            {
                tracks::SaveContext context(db);
                // The older database is written in the plain order (each row before its links)
                // with the plain statements (a rescan runs the full upsert).
                context.links_before_new_rows = &db == &*ours_;
                context.narrow_touch_updates = &db == &*ours_;
                context.search_rows_at_end = &db == &*ours_;
                context.covers_once = &db == &*ours_;
                context.lookup_lists = &db == &*ours_;
                for (const auto& t : tracks) {
                    auto saved = tracks::upsert_scanned_track(
                        context, tracks::to_track_upsert(t.root_id, t.rel_path, t.track));
                    ASSERT_TRUE(saved) << saved.error().debug();
                }
                ASSERT_TRUE(tracks::finish_track_saves(context));
            }
            ASSERT_TRUE(transaction->commit());
        });
    }

    // One call's tag edits on both: our side lists the tracks and writes their search rows at the
    // end, the older side lets each trigger write them as the rows change.
    void edit(const std::vector<std::int64_t>& ids,
              const std::vector<std::pair<OverrideField, OverrideValue>>& values) {
        each([&](sqlite::Connection& db) {
            auto transaction = sqlite::Transaction::begin(db, sqlite::Transaction::Kind::Immediate);
            ASSERT_TRUE(transaction);
            {
                sqlite::StatementCache statements(db);
                overrides::EditBatch batch;
                for (const auto id : ids) {
                    if (&db == &*ours_) {
                        ASSERT_TRUE(tracks::list_pending_search_rows(statements, id));
                    }
                    auto set = overrides::set_metadata_override(statements, batch, id, values,
                                                                overrides::OverrideSource::User, 7);
                    ASSERT_TRUE(set) << set.error().text();
                }
                ASSERT_TRUE(overrides::regroup_edited_album(statements, batch));
                if (&db == &*ours_) {
                    ASSERT_TRUE(tracks::write_pending_search_rows(statements));
                }
            }
            ASSERT_TRUE(transaction->commit());
        });
    }

    // Every row of every table, columns ending in "_at" left out (the two saves run at
    // different moments); the full-text index's own storage tables are compared through the
    // rows they index instead.
    static std::map<std::string, std::vector<std::string>> tables(sqlite::Connection& db) {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& name : testing::rows(
                 db,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                 "'sqlite_%' AND name <> '_schema_migrations' AND name NOT LIKE '%fts_data' AND "
                 "name NOT LIKE '%fts_idx' AND name NOT LIKE '%trigram_data' AND name NOT LIKE "
                 "'%trigram_idx' AND name <> 'search_rows_pending' AND name NOT IN "
                 "('online_match_unsettled', 'enrich_lyrics_wanted', 'enrich_artists_with_mbid', "
                 "'lyrics_pending') "
                 "ORDER BY "
                 "name")) {
            std::string list = "rowid";
            const bool without_rowid =
                testing::one(db,
                             "SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE "
                             "name = '" +
                                 name + "'") == "1";
            if (without_rowid)
                list = "1";
            for (const auto& column :
                 testing::rows(db, "SELECT name FROM pragma_table_info('" + name + "')"))
                if (!column.ends_with("_at"))
                    list += ", \"" + column + "\"";
            auto table = testing::rows(db, "SELECT " + list + " FROM \"" + name + "\"");
            std::sort(table.begin(), table.end());
            out[name] = std::move(table);
        }
        return out;
    }

    void expect_same_tables(const std::string& step) {
        // Our side's list of search rows left to the end of a save is empty between saves.
        EXPECT_EQ(testing::one(*ours_, "SELECT COUNT(*) FROM search_rows_pending"), "0") << step;
        // The lists of tracks a lookup may still want and of artists with an id, which the older
        // side lacks, hold what their sources say.
        for (const auto& [kept, plain] :
             {std::pair{testing::kKeptMatchUnsettled, testing::kPlainMatchUnsettled},
              std::pair{testing::kKeptLyricsWanted, testing::kPlainLyricsWanted},
              std::pair{testing::kKeptArtistsWithMbid, testing::kPlainArtistsWithMbid},
              std::pair{testing::kKeptLyricsPending, testing::kPlainLyricsPending}})
            EXPECT_EQ(testing::rows(*ours_, kept), testing::rows(*ours_, plain)) << step;
        const auto plain = tables(*plain_);
        const auto ours = tables(*ours_);
        ASSERT_EQ(plain.size(), ours.size()) << step;
        for (const auto& [name, rows] : plain) {
            ASSERT_TRUE(ours.contains(name)) << step << ": " << name;
            EXPECT_EQ(ours.at(name), rows) << step << ": table " << name;
        }
    }

    testing::TempFolder folder_{"zuno-upgrade-equivalence"};
    std::optional<sqlite::Connection> plain_;
    std::optional<sqlite::Connection> ours_;
};

TEST_F(UpgradeEquivalence, SavesRescansEditsAndDeletionsLeaveTheSameTables) {
    std::vector<ScannedTrack> library;
    for (int n = 0; n < 40; ++n)
        library.push_back(scripted_track(n));
    save(library);
    EXPECT_EQ(testing::one(*ours_, "SELECT COUNT(*) FROM tracks_fts"), "40");
    expect_same_tables("new tracks");

    // A touched file whose tags stay leaves the title, composer and album unwritten on our side:
    // no trigger watching them fires.
    exec(*ours_, "CREATE TEMP TABLE title_writes (n INTEGER)");
    exec(*ours_,
         "CREATE TEMP TRIGGER count_title_writes AFTER UPDATE OF title, composer, album_id ON "
         "main.tracks BEGIN INSERT INTO title_writes VALUES (1); END");
    for (auto& t : library)
        t.track.mtime_ms += 60'000;
    save(library);
    expect_same_tables("unchanged rescan");
    EXPECT_EQ(testing::one(*ours_, "SELECT COUNT(*) FROM title_writes"), "0");
    exec(*ours_, "DROP TRIGGER count_title_writes");

    library[1].track.title = "Song One, retitled";
    library[2].track.title = "song 2";  // only the letter case differs
    library[3].track.composer = "Someone Else";
    library[6].track.composer = std::nullopt;
    library[4].track.album = "Album Moved";
    library[5].track.extras->artists = {"Artist 9", "Artist 1"};
    library[7].track.extras->genres = {"Blues"};
    library[8].track.extras->featured = {};
    // Changes in columns no index or trigger reads, and in the ones around them.
    library[9].track.comment = "A comment now";
    library[10].track.extras->codec = "alac";
    library[16].track.file_key.reset();  // the scan brought none: the stored key stays
    library[17].track.lyrics_stamp = 99;
    library[0].track.extras->cover->accent = "#abcdef";
    library[18].track.duration_ms += 1;
    library[19].track.disc_num = 2;
    library[20].track.year = 2001;
    library[21].track.size += 1;
    save(library);
    expect_same_tables("rescan with changed tags");

    each([](sqlite::Connection& db) {
        exec(db, "UPDATE artists SET name = 'Artist Zero' WHERE name = 'Artist 0'");
        exec(db, "UPDATE albums SET title = 'Album Renamed' WHERE title = 'Album 3'");
        exec(db, "UPDATE genres SET name = 'Modern Jazz' WHERE name = 'Jazz'");
        exec(db, "UPDATE tracks SET album_id = NULL WHERE path = '/m/" +
                     scripted_track(9).rel_path + "'");
        exec(db, "UPDATE tracks SET title = title, composer = composer WHERE id % 3 = 0");
        exec(db, "UPDATE tracks SET missing_since = 5 WHERE id = 11");
        exec(db, "UPDATE tracks SET root_offline = 1 WHERE id = 16");
    });
    // Track rows written with the test's own statements: our side's lookup lists are written
    // again from them, as the store's writers would keep them (the rescan below brings both
    // tracks back through the save).
    zuno::testing::refill_lookup_lists(*ours_);
    expect_same_tables("renames and direct edits");

    each([](sqlite::Connection& db) {
        exec(db, "DELETE FROM tracks WHERE id IN (12, 13)");
        exec(db, "DELETE FROM albums WHERE id = (SELECT album_id FROM tracks WHERE id = 14)");
        exec(db, "DELETE FROM track_artists WHERE track_id = 15");
    });
    expect_same_tables("deletions");

    library.erase(library.begin() + 12, library.begin() + 14);
    for (auto& t : library)
        t.track.mtime_ms += 60'000;
    save(library);
    expect_same_tables("rescan after deletions");

    // New tracks after the newest row was deleted (its id is given again), among rescans: two
    // main artists, no artist or genre at all, a tag rating, an album artist, one path twice, and
    // a last new track after the second save of that path and a rescan (its id follows the
    // save's own count of the rows it inserted).
    each([](sqlite::Connection& db) {
        exec(db, "DELETE FROM tracks WHERE id = (SELECT MAX(id) FROM tracks)");
    });
    std::vector<ScannedTrack> mixed = {library[0]};
    for (int n = 40; n < 46; ++n)
        mixed.push_back(scripted_track(n));
    mixed[1].track.extras->artists = {"Artist 3", "Artist 1", "Artist 3"};
    mixed[2].track.artist.clear();
    mixed[2].track.extras->artists.clear();
    mixed[2].track.genre.reset();
    mixed[2].track.extras->genres.clear();
    mixed[3].track.extras->rating = 7;
    mixed[4].track.album_artist = "Various";
    mixed[4].track.extras->album_artists = {"Various", "Artist 2"};
    mixed[4].track.extras->composers = {"Writer 1"};
    mixed.push_back(mixed[5]);
    mixed.back().track.title = "Song 44, saved twice";
    mixed.push_back(library[1]);
    mixed.push_back(scripted_track(46));
    save(mixed);
    expect_same_tables("new tracks among rescans");

    edit({2, 3, 5, 8, 20}, {{OverrideField::Title, OverrideText{"Edited Title"}},
                            {OverrideField::Artists, OverrideList{{"New Artist", "Artist 1"}}},
                            {OverrideField::Album, OverrideText{"Edited Album"}},
                            {OverrideField::AlbumArtist, OverrideText{"A Band"}},
                            {OverrideField::Genres, OverrideList{{"Funk", "Rock"}}},
                            {OverrideField::Year, OverrideNumber{1977}}});
    expect_same_tables("tag edits");
    // Putting the file's values back through the same road, and a second edit of one track.
    edit({2, 3}, {{OverrideField::Title, OverrideText{"Song 2"}},
                  {OverrideField::Artists, OverrideList{{"Artist 2"}}},
                  {OverrideField::Genres, OverrideList{{"Rock"}}}});
    edit({5}, {{OverrideField::Title, OverrideText{"Edited Twice"}},
               {OverrideField::Album, OverrideText{"Album 1"}}});
    expect_same_tables("tag edits put back and edited again");
    EXPECT_EQ(testing::one(*ours_,
                           "SELECT COUNT(*) FROM tracks_fts WHERE tracks_fts MATCH "
                           "'\"Edited Twice\"'"),
              "1");
}

}  // namespace
}  // namespace zuno::store
