// The playlist-file statements over a real library.db, and the matcher's index built from rows.
#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::store {
namespace {

using domain::m3u::TrackExportRow;

class M3uRows : public testing::LibraryDatabase {};

TEST_F(M3uRows, ExportRowsFollowTheIdsLeavingOutUnknownOnesAndRepeatingTwice) {
    add_track(1, "/m/a.flac", "artist_text, duration_ms", "'Band', 1500");
    add_track(2, "/m/b.flac");
    auto rows = load_export_rows(store_, std::vector<std::int64_t>{2, 99, 1, 2});
    ASSERT_TRUE(rows) << rows.error().debug();
    EXPECT_EQ(*rows, (std::vector<TrackExportRow>{{"/m/b.flac", "", "Title 2", 0},
                                                  {"/m/a.flac", "Band", "Title 1", 1500},
                                                  {"/m/b.flac", "", "Title 2", 0}}));
    auto none = load_export_rows(store_, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(M3uRows, MatchRowsAreEveryTrackInIdOrderMissingOnesIncluded) {
    add_track(5, "/m/e.flac", "file_key, missing_since", "'k5', 7");
    add_track(3, "/m/c.flac", "artist_text, duration_ms", "'Band', 2000");
    auto rows = load_match_track_rows(store_);
    ASSERT_TRUE(rows) << rows.error().debug();
    EXPECT_EQ(*rows,
              (std::vector<MatchTrackRow>{{3, std::nullopt, "/m/c.flac", "Title 3", "Band", 2000},
                                          {5, "k5", "/m/e.flac", "Title 5", "", 0}}));
}

TEST(TrackMatchIndex, EachTableTakesTheRowsItsRuleLetsIn) {
    const std::vector<MatchTrackRow> rows{
        {4, "k", "D:\\Music\\Album\\01.mp3", "  Blue   MONDAY ", "New  Order", 215'000},
        {1, "k", "/m/a/01.mp3", "Blue Monday", "Other", 1},
        {2, "", "single", "   ", "x", 0},
        {7, std::nullopt, "/m/a/01.mp3", "Ça", "", 3},
    };
    const auto index = build_track_match_index(rows);
    EXPECT_EQ(index.by_path.size(), 3u);
    EXPECT_EQ(index.by_path.at("/m/a/01.mp3"), 7) << "the highest id of a shared path";
    EXPECT_EQ(index.by_key.size(), 1u) << "an empty key enters nothing";
    const auto& keyed = index.by_key.at("k");
    EXPECT_EQ(std::vector<std::int64_t>(keyed.begin(), keyed.end()),
              (std::vector<std::int64_t>{1, 4}))
        << "ascending ids";
    ASSERT_EQ(index.by_tail.size(), 2u) << "'single' has one piece";
    const auto& tails = index.by_tail.at("a/01.mp3");
    ASSERT_EQ(tails.size(), 2u);
    EXPECT_EQ(tails[0].id, 1);
    EXPECT_EQ(tails[1].id, 7);
    ASSERT_EQ(index.by_tail.at("album/01.mp3").size(), 1u) << "backslashes and case folded";
    EXPECT_EQ(index.by_tail.at("album/01.mp3")[0].key_path, "d:/music/album/01.mp3");
    ASSERT_EQ(index.by_title.size(), 2u) << "a blank title enters nothing";
    const auto& blue = index.by_title.at("blue monday");
    ASSERT_EQ(blue.size(), 2u);
    EXPECT_EQ(blue[0].id, 1);
    EXPECT_EQ(blue[1].artist, "new order");
    EXPECT_EQ(blue[1].duration_ms, 215'000);
    EXPECT_EQ(index.by_title.at("ça").front().id, 7);
}

}  // namespace
}  // namespace zuno::store
