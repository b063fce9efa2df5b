// A rescan leaves a track's artist and genre links in place when they are unchanged and rewrites
// them otherwise. Either way the database must end as if every link had been written anew: the
// same rows and positions, the same texts the triggers keep on the track row, and the same
// full-text and trigram contents and index entries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;
using testing::rows;

// What the save touches, without the columns that take the time of the save.
const std::vector<std::pair<std::string, std::string>> kPicture = {
    {"tracks",
     "SELECT id, root_id, path, rel_path, file_key, size_bytes, mtime_ms, title, sort_title, "
     "album_id, disc_no, track_no, year, genre_text, composer, duration_ms, cover_hash, dir, "
     "missing_since, root_offline, artist_text, album_title, lyrics_stamp FROM tracks ORDER BY id"},
    {"albums",
     "SELECT id, title, album_artist_id, year, folder, sort_title, cover_hash, accent_color FROM "
     "albums ORDER BY id"},
    {"artists", "SELECT id, name, sort_name FROM artists ORDER BY id"},
    {"genres", "SELECT id, name FROM genres ORDER BY id"},
    {"track_artists",
     "SELECT track_id, artist_id, role, position FROM track_artists ORDER BY track_id, role, "
     "position, artist_id"},
    {"track_genres", "SELECT track_id, genre_id FROM track_genres ORDER BY track_id, genre_id"},
    {"lyrics", "SELECT track_id, source, kind, content FROM lyrics ORDER BY track_id, source"},
    {"covers", "SELECT hash, source, width, accent FROM covers ORDER BY hash"},
    {"tracks_fts",
     "SELECT rowid, title, artists, album, album_artist, genre, composer FROM tracks_fts ORDER BY "
     "rowid"},
    {"tracks_trigram", "SELECT rowid, text FROM tracks_trigram ORDER BY rowid"},
    {"fts index", "SELECT term, doc, col, offset FROM temp.fts_terms ORDER BY 1, 2, 3, 4"},
    {"trigram index", "SELECT term, doc, col, offset FROM temp.tri_terms ORDER BY 1, 2, 3, 4"},
    {"matches", "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH 'artists:b*' ORDER BY rowid"},
};

const std::string& query_of(std::string_view name) {
    for (const auto& [table, sql] : kPicture) {
        if (table == name)
            return sql;
    }
    throw std::logic_error("no such part of the picture");
}

// A migrated library written through the save's own per-track step, one transaction per batch.
class Library {
  public:
    Library() {
        auto opened = open_store(folder_ / "library.db", {});
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        close_store_pools(opened->store);
        connection_.emplace(testing::connect(folder_ / "library.db"));
        exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        exec(db(),
             "CREATE VIRTUAL TABLE temp.fts_terms USING fts5vocab(main, tracks_fts, instance);"
             "CREATE VIRTUAL TABLE temp.tri_terms USING fts5vocab(main, tracks_trigram, instance)");
    }

    sqlite::Connection& db() { return *connection_; }

    void save(const std::vector<ScannedTrack>& batch) {
        std::vector<tracks::TrackUpsert> upserts;
        for (const auto& s : batch)
            upserts.push_back(tracks::to_track_upsert(s.root_id, s.rel_path, s.track));
        auto transaction = sqlite::Transaction::begin(db(), sqlite::Transaction::Kind::Immediate);
        ASSERT_TRUE(transaction);
        {
            tracks::SaveContext context(db());
            for (const auto& u : upserts) {
                auto saved = tracks::upsert_scanned_track(context, u);
                ASSERT_TRUE(saved) << saved.error().debug();
            }
        }
        ASSERT_TRUE(transaction->commit());
    }

    std::map<std::string, std::vector<std::string>> picture() {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& [name, sql] : kPicture)
            out[name] = rows(db(), sql);
        return out;
    }

    // The texts kept by the triggers agree with what the current links give, and both full-text
    // indexes agree with their contents.
    void expect_derived_texts_follow_the_links(const std::string& when) {
        EXPECT_EQ(rows(db(), "SELECT id, artist_text FROM tracks ORDER BY id"),
                  rows(db(),
                       "SELECT t.id, COALESCE((SELECT group_concat(name, ', ') FROM (SELECT "
                       "a.name AS name FROM track_artists ta JOIN artists a ON a.id = "
                       "ta.artist_id WHERE ta.track_id = t.id AND ta.role = 'main' ORDER BY "
                       "ta.position, a.id)), '') FROM tracks t ORDER BY t.id"))
            << when;
        EXPECT_EQ(rows(db(), query_of("tracks_fts")),
                  rows(db(),
                       "SELECT id, title, artists, album, album_artist, genre, composer FROM "
                       "track_search_source ORDER BY id"))
            << when;
        EXPECT_EQ(rows(db(), query_of("tracks_trigram")),
                  rows(db(),
                       "SELECT id, title || ' ' || artists || ' ' || album || ' ' || "
                       "album_artist FROM track_search_source ORDER BY id"))
            << when;
        for (const char* table : {"tracks_fts", "tracks_trigram"}) {
            EXPECT_TRUE(db().exec(std::string("INSERT INTO ") + table + " (" + table +
                                  ", rank) VALUES ('integrity-check', 1)"))
                << table << ", " << when;
        }
    }

  private:
    testing::TempFolder folder_;
    std::optional<sqlite::Connection> connection_;
};

ScannedTrack scanned(int n, std::vector<std::string> artists, std::vector<std::string> genres) {
    ScannedTrack s;
    s.root_id = 1;
    s.rel_path = "Album/" + std::to_string(n) + ".flac";
    s.track.path = "/m/" + s.rel_path;
    s.track.title = "Song " + std::to_string(n);
    s.track.artist = artists.empty() ? "" : artists.front();
    s.track.album = "Album";
    s.track.album_artist = "The Band";
    s.track.year = 2001;
    s.track.track_num = n;
    s.track.mtime_ms = 1'000 + n;
    s.track.extras.artists = std::move(artists);
    s.track.extras.genres = std::move(genres);
    return s;
}

// Links as names: "role:name:position" in the order of role, position.
std::vector<std::string> links_of(sqlite::Connection& db, int n) {
    return rows(db,
                "SELECT ta.role || ':' || a.name || ':' || ta.position FROM track_artists ta JOIN "
                "artists a ON a.id = ta.artist_id JOIN tracks t ON t.id = ta.track_id WHERE "
                "t.rel_path = 'Album/" +
                    std::to_string(n) + ".flac' ORDER BY ta.role, ta.position");
}

TEST(SaveTrackLinks, ARescanEndsAsIfEveryLinkWereWrittenAnew) {
    struct Case {
        const char* reason;
        std::vector<std::string> artists_before, artists_after;
        std::vector<std::string> genres_before, genres_after;
        std::vector<std::string> feat_before, feat_after;
        std::vector<std::string> links_after;  // main and feat links of the track afterwards
        std::string genres_shown;              // the track's genre names afterwards
    };
    const std::vector<Case> cases = {
        {"nothing changes",
         {"A", "B"},
         {"A", "B"},
         {"Rock"},
         {"Rock"},
         {"F"},
         {"F"},
         {"feat:F:0", "main:A:0", "main:B:1"},
         "Rock"},
        {"an artist added",
         {"A"},
         {"A", "B"},
         {"Rock"},
         {"Rock"},
         {},
         {},
         {"main:A:0", "main:B:1"},
         "Rock"},
        {"artists reordered: same rows but new positions and artist text",
         {"A", "B"},
         {"B", "A"},
         {"Rock"},
         {"Rock"},
         {},
         {},
         {"main:B:0", "main:A:1"},
         "Rock"},
        {"a featured artist removed",
         {"A"},
         {"A"},
         {"Rock"},
         {"Rock"},
         {"F"},
         {},
         {"main:A:0"},
         "Rock"},
        {"a name given twice keeps its first position; the next one counts it",
         {"A", "B"},
         {"A", "A", "B"},
         {"Rock"},
         {"Rock"},
         {},
         {},
         {"main:A:0", "main:B:2"},
         "Rock"},
        {"a genre changed", {"A"}, {"A"}, {"Rock"}, {"Jazz"}, {}, {}, {"main:A:0"}, "Jazz"},
        {"a genre added, and one spelled twice in two cases",
         {"A"},
         {"A"},
         {"Rock"},
         {"Rock", "Jazz", "ROCK"},
         {},
         {},
         {"main:A:0"},
         "Jazz Rock"},
        {"every genre removed", {"A"}, {"A"}, {"Rock"}, {}, {}, {}, {"main:A:0"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Track 1 changes as the case says; track 2, of the same album, stays as it was.
        auto before = scanned(1, c.artists_before, c.genres_before);
        before.track.extras.featured = c.feat_before;
        auto after = scanned(1, c.artists_after, c.genres_after);
        after.track.extras.featured = c.feat_after;
        after.track.mtime_ms += 60'000;
        const auto neighbour = scanned(2, {"B"}, {"Rock"});

        // `kept` goes through the rescan as it is; `rewritten` has lost every link by hand
        // first, so the rescan must write them all.
        Library kept;
        Library rewritten;
        for (auto* library : {&kept, &rewritten})
            library->save({before, neighbour});
        const auto first = kept.picture();
        exec(rewritten.db(), "DELETE FROM track_artists; DELETE FROM track_genres");
        for (auto* library : {&kept, &rewritten})
            library->save({after, neighbour});

        EXPECT_EQ(kept.picture(), rewritten.picture());
        kept.expect_derived_texts_follow_the_links("after the rescan");

        auto links = links_of(kept.db(), 1);
        std::erase_if(links, [](const std::string& l) { return l.starts_with("album_artist"); });
        EXPECT_EQ(links, c.links_after);
        EXPECT_EQ(links_of(kept.db(), 1).front(), "album_artist:The Band:0");
        EXPECT_EQ(one(kept.db(),
                      "SELECT COALESCE(group_concat(name, ' '), '') FROM (SELECT g.name FROM "
                      "track_genres tg JOIN genres g ON g.id = tg.genre_id WHERE tg.track_id = 1 "
                      "ORDER BY g.name)"),
                  c.genres_shown);
        if (c.artists_before == c.artists_after && c.genres_before == c.genres_after &&
            c.feat_before == c.feat_after) {
            auto unchanged = first;
            unchanged["tracks"] = kept.picture()["tracks"];
            EXPECT_EQ(kept.picture(), unchanged) << "only the track row's file data changed";
        }
    }
}

}  // namespace
}  // namespace zuno::store
