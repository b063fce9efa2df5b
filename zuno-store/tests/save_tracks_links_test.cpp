// A rescan leaves a track's artist and genre links in place when they are unchanged and rewrites
// them otherwise. Either way the database must end as if every link had been written anew: the
// same rows and positions, the same texts the triggers keep on the track row, and the same
// full-text and trigram contents and index entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saved_library_fixture.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;
using testing::rows;
using testing::SavedLibrary;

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
    s.track.extras->artists = std::move(artists);
    s.track.extras->genres = std::move(genres);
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
        before.track.extras->featured = c.feat_before;
        auto after = scanned(1, c.artists_after, c.genres_after);
        after.track.extras->featured = c.feat_after;
        after.track.mtime_ms += 60'000;
        const auto neighbour = scanned(2, {"B"}, {"Rock"});

        // `kept` goes through the rescan as it is; `rewritten` has lost every link by hand
        // first, so the rescan must write them all.
        SavedLibrary kept;
        SavedLibrary rewritten;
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
