// The period's summary, read over the plays folded per track, against reference statements that
// join and sum every play directly, on seeded random libraries: several main artists per track,
// tracks without album or genre, missing and offline tracks, skips, negative heard times and
// plays before the period (for the discoveries), over open, half-open and closed periods.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "time_machine/time_machine_library.hpp"
#include "zuno/store/time_machine.hpp"

namespace zuno::core::time_machine {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// The plays of the period on available tracks, every one of them joined.
std::string available_plays(std::int64_t from, std::int64_t to) {
    // Ends inside the WHERE clause, so callers can append further AND conditions or a GROUP BY.
    // The lower bound is included and the upper one is not.
    return "FROM play_events AS pe JOIN tracks AS t ON t.id = pe.track_id "
           "AND t.missing_since IS NULL AND t.root_offline = 0 WHERE pe.started_at >= " +
           std::to_string(from) + " AND pe.started_at < " + std::to_string(to);
}

// Both sides of the comparison are brought into this form: each result row becomes one line of
// text with its columns separated by a bar, in the order of the SELECT list.
struct Reference {
    std::string uniques;
    std::vector<std::string> top_tracks, top_artists, top_albums, top_genres, discoveries;
    std::string discovered;
};

Reference reference_of(zuno::testing::SqlFile& sql, std::int64_t from, std::int64_t to) {
    const std::string plays = available_plays(from, to);
    Reference r;
    // Tracks, albums and artists, in that order. COUNT(DISTINCT) skips NULL, so a track without an
    // album adds nothing to the second number. Artists need a statement of their own, because the
    // join to track_artists has to stand before the WHERE that available_plays already contains.
    r.uniques = sql.one("SELECT COUNT(DISTINCT pe.track_id) || '|' || COUNT(DISTINCT t.album_id) " +
                        plays + " AND pe.counted = 1") +
                "|" +
                sql.one(
                    "SELECT COUNT(DISTINCT ta.artist_id) FROM play_events AS pe JOIN tracks "
                    "AS t ON t.id = pe.track_id AND t.missing_since IS NULL AND "
                    "t.root_offline = 0 JOIN track_artists AS ta ON ta.track_id = "
                    "pe.track_id AND ta.role = 'main' WHERE pe.counted = 1 AND "
                    "pe.started_at >= " +
                    std::to_string(from) + " AND pe.started_at < " + std::to_string(to));
    // Skips do not count as plays, but their heard time is still summed: one counted play of
    // 200,000 ms and one skip of 5,000 ms give 1 play and 205,000 ms. HAVING drops tracks that
    // were only skipped. The id as last sort key settles ties, so the ten rows are the same on
    // every run.
    r.top_tracks = sql.rows("SELECT pe.track_id, SUM(pe.counted), SUM(pe.played_ms) " + plays +
                            " GROUP BY pe.track_id HAVING SUM(pe.counted) > 0 "
                            "ORDER BY 2 DESC, 3 DESC, 1 ASC LIMIT 10");
    // The rankings below add joins of their own, so the period's bounds and the joined tables are
    // kept apart here. Each statement puts WHERE 1 = 1 between them, because the bounds begin with
    // AND.
    const std::string bounds = " AND pe.started_at >= " + std::to_string(from) +
                               " AND pe.started_at < " + std::to_string(to);
    const std::string joined =
        "FROM play_events AS pe JOIN tracks AS t ON t.id = pe.track_id AND t.missing_since IS "
        "NULL AND t.root_offline = 0 ";
    // A play of a track with two main artists counts in full for both, so the plays in this list
    // can add up to more than were made.
    r.top_artists = sql.rows(
        "SELECT a.id, a.name, SUM(pe.counted), SUM(pe.played_ms) " + joined +
        "JOIN track_artists AS ta ON ta.track_id = pe.track_id AND ta.role = 'main' "
        "JOIN artists AS a ON a.id = ta.artist_id WHERE 1 = 1" +
        bounds +
        " GROUP BY a.id HAVING SUM(pe.counted) > 0 ORDER BY 3 DESC, 4 DESC, a.name, a.id LIMIT 10");
    // The album's own cover comes first, then the greatest cover hash among its played tracks,
    // then an empty text. MAX makes the choice independent of the order in which rows are read.
    r.top_albums = sql.rows(
        "SELECT al.id, al.title, aa.name, COALESCE(al.cover_hash, MAX(t.cover_hash), ''), "
        "SUM(pe.counted), SUM(pe.played_ms) " +
        joined +
        "JOIN albums AS al ON al.id = t.album_id JOIN artists AS aa ON aa.id = al.album_artist_id "
        "WHERE 1 = 1" +
        bounds +
        " GROUP BY al.id HAVING SUM(pe.counted) > 0 ORDER BY 5 DESC, 6 DESC, al.title, al.id "
        "LIMIT 10");
    r.top_genres =
        sql.rows("SELECT g.id, g.name, SUM(pe.counted), SUM(pe.played_ms) " + joined +
                 "JOIN track_genres AS tg ON tg.track_id = pe.track_id JOIN genres AS g ON g.id = "
                 "tg.genre_id WHERE 1 = 1" +
                 bounds +
                 " GROUP BY g.id HAVING SUM(pe.counted) > 0 ORDER BY 3 DESC, 4 DESC, g.name, g.id "
                 "LIMIT 10");
    // A track is discovered when its first counted play falls in the period. An earlier skip does
    // not prevent it, since the inner query looks only at counted plays. With the lowest possible
    // lower bound nothing can be earlier, so each available track with a counted play qualifies.
    const std::string discovered =
        "SELECT pe.track_id AS id, MIN(pe.started_at) AS first " + plays +
        " AND pe.counted = 1 AND NOT EXISTS (SELECT 1 FROM play_events AS earlier WHERE "
        "earlier.track_id = pe.track_id AND earlier.counted = 1 AND earlier.started_at < " +
        std::to_string(from) + ") GROUP BY pe.track_id";
    r.discoveries =
        sql.rows("SELECT id, first FROM (" + discovered + ") ORDER BY first DESC, id ASC LIMIT 10");
    // Counts the whole set, while the list above stops at ten.
    r.discovered = sql.one("SELECT COUNT(*) FROM (" + discovered + ")");
    return r;
}

// The order of the values in each join call has to match the columns selected in reference_of, or
// equal summaries would compare as different.
Reference summary_as_rows(const store::PeriodSummary& s) {
    // The bar is left out only while the line is still empty, so the first value must not be
    // empty; here it is a number each time. An empty value further on keeps its place, so an album
    // without a cover shows two bars in a row.
    auto join = [](auto... values) {
        std::string line;
        ((line += (line.empty() ? "" : "|") + values), ...);
        return line;
    };
    using std::to_string;
    Reference r;
    r.uniques =
        join(to_string(s.unique_tracks), to_string(s.unique_albums), to_string(s.unique_artists));
    for (const auto& t : s.top_tracks) {
        r.top_tracks.push_back(
            join(to_string(t.track_id), to_string(t.plays), to_string(t.listen_ms)));
    }
    for (const auto& a : s.top_artists) {
        r.top_artists.push_back(
            join(to_string(a.artist_id), a.name, to_string(a.plays), to_string(a.listen_ms)));
    }
    for (const auto& a : s.top_albums) {
        r.top_albums.push_back(join(to_string(a.album_id), a.title, a.album_artist, a.cover_hash,
                                    to_string(a.plays), to_string(a.listen_ms)));
    }
    for (const auto& g : s.top_genres) {
        r.top_genres.push_back(
            join(to_string(g.genre_id), g.name, to_string(g.plays), to_string(g.listen_ms)));
    }
    for (const auto& d : s.discoveries) {
        r.discoveries.push_back(join(to_string(d.track_id), to_string(d.first_played_at)));
    }
    r.discovered = to_string(s.discovered);
    return r;
}

TEST_F(TimeMachineLibrary, TheFoldedSummaryEqualsTheSummaryOfEveryPlayOnRandomLibraries) {
    // Each seed builds a new library, and the trace names the seed of a failing one. The standard
    // does not fix how the distributions draw their numbers, so another standard library may build
    // other data from the same seed. The comparison still holds, because both sides read the same
    // tables.
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto chance = [&](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // Tracks of the seeds before stay in the library but lose their plays, so they cannot
        // enter any result. The seed in the file name keeps the new tracks' paths apart from
        // theirs.
        sql->exec("DELETE FROM play_events");
        sql->exec("BEGIN");
        std::vector<std::int64_t> tracks;
        for (int i = 0; i < 60; ++i) {
            zuno::testing::TrackSpec spec(
                "Song " + std::to_string(i), chance(90) ? "Artist " + std::to_string(pick(9)) : "",
                chance(85) ? "Album " + std::to_string(pick(12)) : "",
                "s" + std::to_string(seed) + "-" + std::to_string(i) + ".flac", std::nullopt,
                chance(80) ? "Genre " + std::to_string(pick(6)) : "", "flac", chance(10),
                chance(10));
            const auto id = library->add(spec);
            // Gives about a quarter of the tracks a further main artist, which is the case where
            // one play has to reach several artists.
            if (chance(25)) {
                library->credit(id, "Guest " + std::to_string(pick(4)), "main", 1);
            }
            if (chance(20)) {
                library->genre(id, "Extra " + std::to_string(pick(3)));
            }
            tracks.push_back(id);
        }
        // Spread over 60 tracks, 2,000 plays make about 33 for each, so the sums per track really
        // combine many plays.
        for (int i = 0; i < 2'000; ++i) {
            const auto track =
                tracks[static_cast<std::size_t>(pick(static_cast<int>(tracks.size())))];
            const std::int64_t at =
                std::uniform_int_distribution<std::int64_t>(0, 400 * kDayMs)(random);
            // About one draw in two hundred is negative, and the reference sums add such times as
            // they are, so the folded sums must not clamp them to zero.
            const std::int64_t heard =
                std::uniform_int_distribution<std::int64_t>(-2'000, 400'000)(random);
            play(track, at, heard, chance(60));
        }
        // The transaction is closed before any period is read, so both sides work on finished
        // data.
        sql->exec("COMMIT");
        const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
        const std::int64_t highest = std::numeric_limits<std::int64_t>::max();
        // Both sides open, one side open, a week, thirty days, and a period that starts one day
        // before the plays end. At about five plays a day the last one is nearly empty, which
        // tests short lists.
        const std::pair<std::int64_t, std::int64_t> periods[] = {
            {lowest, highest},          {200 * kDayMs, highest},      {lowest, 100 * kDayMs},
            {30 * kDayMs, 37 * kDayMs}, {250 * kDayMs, 280 * kDayMs}, {399 * kDayMs, 500 * kDayMs},
        };
        for (const auto& [from, to] : periods) {
            SCOPED_TRACE(std::to_string(from) + " .. " + std::to_string(to));
            store::PeriodBounds bounds;
            // An open side is left unset for the store, while the reference gets the extreme
            // integer instead. Both select the same plays, because the generated times lie between
            // 0 and 400 days.
            if (from != lowest)
                bounds.from_ms = from;
            if (to != highest)
                bounds.to_ms = to;
            auto read = store::read_period(*store, bounds);
            // Ends the test on a failed read, since the summary is taken from the result on the
            // next line.
            ASSERT_TRUE(read.has_value()) << read.error().debug();
            const auto got = summary_as_rows(read->summary);
            const auto want = reference_of(*sql, from, to);
            EXPECT_EQ(got.uniques, want.uniques);
            EXPECT_EQ(got.top_tracks, want.top_tracks);
            EXPECT_EQ(got.top_artists, want.top_artists);
            EXPECT_EQ(got.top_albums, want.top_albums);
            EXPECT_EQ(got.top_genres, want.top_genres);
            EXPECT_EQ(got.discoveries, want.discoveries);
            EXPECT_EQ(got.discovered, want.discovered);
            // The statement has no condition on counted, so the list of plays must contain the
            // skips as well, though only those of available tracks.
            EXPECT_EQ(static_cast<std::int64_t>(read->plays.size()),
                      std::stoll(sql->one("SELECT COUNT(*) " + available_plays(from, to))));
        }
    }
}

}  // namespace
}  // namespace zuno::core::time_machine
