// The Years list over a real library.db: present tracks only, albums counted once each, no row
// for a year that is absent, zero or negative, newest first; a year held only by an offline
// root's track returns with the root.
#include <gtest/gtest.h>

#include "track_library.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::store {
namespace {

using testing::exec;

class YearsList : public testing::TrackLibrary {
  protected:
    // Adds one track through the base fixture, then sets its duration with a direct update,
    // because the spec built here carries none. The id returned by the insert ties the update to
    // that one row, so tracks sharing title, artist and album keep their own durations.
    void add_dated(std::optional<std::int64_t> year, const std::string& album,
                   std::int64_t duration_ms, bool missing = false, bool offline = false) {
        testing::TrackSpec spec("Song", "Singer", album, "", year, "", "mp3", missing, offline);
        const auto id = add(spec);
        exec(db(), "UPDATE tracks SET duration_ms = " + std::to_string(duration_ms) +
                       " WHERE id = " + std::to_string(id));
    }
    // Turns a failed query into an exception, so a test stops with the store's error text instead
    // of comparing against a list that was never read.
    std::vector<YearRow> years() {
        auto rows = list_years(store());
        if (!rows)
            throw std::runtime_error(rows.error().debug());
        return *rows;
    }
};

TEST_F(YearsList, AnEmptyLibraryHasNoYears) {
    EXPECT_TRUE(years().empty());
}

TEST_F(YearsList, PresentTracksOnlyNewestFirst) {
    const struct {
        std::optional<std::int64_t> year;
        const char* album;
        std::int64_t duration_ms;
        bool missing;
        bool offline;
        const char* reason;
    } tracks[] = {
        {2001, "Same", 1'000, false, false, "two tracks on one album count one album"},
        {2001, "Same", 2'000, false, false, "the second of them"},
        {2001, "", 500, false, false, "a track without album counts no album"},
        {1970, "Old", 30, false, false, "the oldest year comes last"},
        {2024, "New", 10, false, false, "the newest year comes first"},
        {2023, "Mid", 20, false, false, "a year in between"},
        {2023, "Gone", 7, true, false, "a missing track adds nothing to its year"},
        {2023, "Unplugged", 9, false, true, "an offline track adds nothing to its year"},
        {2010, "Gone too", 5, true, false, "a year of missing tracks only has no row"},
        {0, "Zero", 1, false, false, "year 0 is no year"},
        {-5, "Negative", 1, false, false, "a negative year is no year"},
        {std::nullopt, "Undated", 1, false, false, "no year, and no row for unknown"},
    };
    // The table's order is neither ascending nor descending by year, so insertion order cannot
    // pass for the sorting checked below.
    for (const auto& t : tracks)
        add_dated(t.year, t.album, t.duration_ms, t.missing, t.offline);

    // Each row holds year, tracks, albums and total milliseconds. For 2001 that is 3 tracks, 1
    // album because "Same" counts once and the empty name not at all, and 1000 + 2000 + 500 =
    // 3500. For 2023 only "Mid" is left of three tracks.
    EXPECT_EQ(years(), (std::vector<YearRow>{
                           {2024, 1, 1, 10},
                           {2023, 1, 1, 20},
                           {2001, 3, 1, 3'500},
                           {1970, 1, 1, 30},
                       }));
}

TEST_F(YearsList, AYearOfAnOfflineRootReturnsWithTheRoot) {
    add_dated(2005, "Here", 100);
    add_dated(1999, "Away", 200, false, true);
    EXPECT_EQ(years(), (std::vector<YearRow>{{2005, 1, 1, 100}}));

    // Only the root's flag changes between the two reads, and no track is added again, so the 1999
    // row has to come from the stored track.
    ASSERT_TRUE(set_root_offline(store(), 1, false));
    EXPECT_EQ(years(), (std::vector<YearRow>{{2005, 1, 1, 100}, {1999, 1, 1, 200}}));
}

}  // namespace
}  // namespace zuno::store
