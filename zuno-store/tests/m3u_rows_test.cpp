// The playlist-file statements over a real library.db, and the matcher's index built from rows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "library_fixture.hpp"
#include "m3u/track_match_index_builder.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::store {
namespace {

using domain::m3u::TrackExportRow;

// Pins down which rows the export and match reads return and in what order, then how such rows
// become the matcher's lookup tables. The database cases insert tracks through the fixture and
// read them back through its store_; the index cases work on rows in memory. A small hand-written
// set fixes the rule of each table, and many_rows supplies enough collisions for dump to compare a
// one-call build with builds running on other threads.
class M3uRows : public testing::LibraryDatabase {};

TEST_F(M3uRows, ExportRowsFollowTheIdsLeavingOutUnknownOnesAndRepeatingTwice) {
    add_track(1, "/m/a.flac", "artist_text, duration_ms", "'Band', 1500");
    add_track(2, "/m/b.flac");
    // Id 99 has no track and leaves no empty row behind, so four ids give three rows. Track 2 is
    // added without an artist or duration, which read back as empty text and 0.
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
    // Added as 5 then 3, so that insertion order cannot pass for id order. Track 3 has no file_key
    // and must come back as nullopt, not as empty text.
    add_track(5, "/m/e.flac", "file_key, missing_since", "'k5', 7");
    add_track(3, "/m/c.flac", "artist_text, duration_ms", "'Band', 2000");
    auto rows = load_match_track_rows(store_);
    ASSERT_TRUE(rows) << rows.error().debug();
    EXPECT_EQ(*rows,
              (std::vector<MatchTrackRow>{{3, std::nullopt, "/m/c.flac", "Title 3", "Band", 2000},
                                          {5, "k5", "/m/e.flac", "Title 5", "", 0}}));
}

TEST(TrackMatchIndex, EachTableTakesTheRowsItsRuleLetsIn) {
    // Id 4 stands before id 1, so appending in row order would not give the ascending lists
    // checked below.
    const std::vector<MatchTrackRow> rows{
        {4, "k", "D:\\Music\\Album\\01.mp3", "  Blue   MONDAY ", "New  Order", 215'000},
        {1, "k", "/m/a/01.mp3", "Blue Monday", "Other", 1},
        {2, "", "single", "   ", "x", 0},
        {7, std::nullopt, "/m/a/01.mp3", "Ça", "", 3},
    };
    const auto index = build_track_match_index(rows);
    // Four rows but three paths, as 1 and 7 share one. 'single' counts here although its empty
    // key, blank title and lone piece keep it out of the other tables.
    EXPECT_EQ(index.by_path.size(), 3u);
    EXPECT_EQ(index.by_path.at("/m/a/01.mp3"), 7) << "the highest id of a shared path";
    EXPECT_EQ(index.by_key.size(), 1u) << "an empty key enters nothing";
    const auto& keyed = index.by_key.at("k");
    EXPECT_EQ(std::vector<std::int64_t>(keyed.begin(), keyed.end()),
              (std::vector<std::int64_t>{1, 4}))
        << "ascending ids";
    ASSERT_EQ(index.by_tail.size(), 2u) << "'single' has one piece";
    // A tail is the last two pieces of a path: /m/a/01.mp3 gives a/01.mp3.
    const auto& tails = index.by_tail.at("a/01.mp3");
    ASSERT_EQ(tails.size(), 2u);
    EXPECT_EQ(tails[0].id, 1);
    EXPECT_EQ(tails[1].id, 7);
    ASSERT_EQ(index.by_tail.at("album/01.mp3").size(), 1u) << "backslashes and case folded";
    EXPECT_EQ(index.by_tail.at("album/01.mp3")[0].key_path, "d:/music/album/01.mp3");
    ASSERT_EQ(index.by_title.size(), 2u) << "a blank title enters nothing";
    // Ends are trimmed, runs of spaces shrink to one and case is folded, so id 4's title meets id
    // 1's.
    const auto& blue = index.by_title.at("blue monday");
    ASSERT_EQ(blue.size(), 2u);
    EXPECT_EQ(blue[0].id, 1);
    EXPECT_EQ(blue[1].artist, "new order");
    EXPECT_EQ(blue[1].duration_ms, 215'000);
    // Case folding reaches beyond ASCII.
    EXPECT_EQ(index.by_title.at("ça").front().id, 7);
}

// The tables as sorted texts.
std::map<std::string, std::string> dump(const TrackMatchIndex& index) {
    // The ordered map hides the order in which a table yields its keys, while += keeps the order
    // inside each list, so dumps differ when a list is ordered differently.
    std::map<std::string, std::string> out;
    for (const auto& [key, id] : index.by_path) {
        out["path " + std::string(key)] = std::to_string(id);
    }
    for (const auto& [key, ids] : index.by_key) {
        for (const auto id : ids) {
            out["key " + std::string(key)] += std::to_string(id) + ",";
        }
    }
    for (const auto& [key, list] : index.by_tail) {
        for (const auto& c : list) {
            out["tail " + std::string(key)] +=
                std::to_string(c.id) + " " + std::string(c.key_path) + ",";
        }
    }
    for (const auto& [key, list] : index.by_title) {
        for (const auto& c : list) {
            out["title " + std::string(key)] += std::string(c.artist) + " " + std::to_string(c.id) +
                                                " " + std::to_string(c.duration_ms) + ",";
        }
    }
    return out;
}

// The remainders make rows collide. Paths repeat every 600 ids, the least common multiple of 40
// and 300, so ids 1, 601 and on to 4801 share one and by_path must keep 4801. Tails repeat every
// 300 ids and titles every 500.
std::vector<MatchTrackRow> many_rows() {
    std::vector<MatchTrackRow> rows;
    for (std::int64_t id = 1; id <= 5'000; ++id) {
        rows.push_back(
            {id,
             id % 3 == 0 ? std::optional<std::string>("k" + std::to_string(id % 7)) : std::nullopt,
             "/m/Artist " + std::to_string(id % 40) + "/Album/" + std::to_string(id % 300) + ".mp3",
             "Title " + std::to_string(id % 500), "Band " + std::to_string(id % 9), id});
    }
    return rows;
}

TEST(TrackMatchIndex, BuildsFollowingTheRowsOnOtherThreadsGiveTheSameTables) {
    const auto rows = many_rows();
    const auto want = dump(build_track_match_index(rows));
    // The exact count, one five times too small, and zero: the expected count must not change the
    // tables.
    for (const std::size_t expected : {rows.size(), std::size_t{1'000}, std::size_t{0}}) {
        SCOPED_TRACE("rows expected: " + std::to_string(expected));
        std::vector<std::jthread> threads;  // joined after the builder has gone
        TrackMatchIndexBuilder builder(expected);
        builder.start([&threads](std::function<void()> task) {
            threads.emplace_back(std::move(task));
            return true;
        });
        for (const auto& row : rows) {
            // A row without a key is passed with empty text, which must enter by_key no more than
            // nullopt does.
            builder.add(row.id, row.file_key.value_or(""), row.path, row.title, row.artist_text,
                        row.duration_ms);
        }
        EXPECT_EQ(dump(builder.finish()), want);
    }
}

TEST(TrackMatchIndex, ABuilderDroppedBeforeItsLastRowStopsItsBuilds) {
    const auto rows = many_rows();
    std::vector<std::jthread> threads;
    {
        TrackMatchIndexBuilder builder(rows.size());
        builder.start([&threads](std::function<void()> task) {
            threads.emplace_back(std::move(task));
            return true;
        });
        // The builder expects 5,000 rows, gets 3,000 and is never finished, so its destruction has
        // to release the builds.
        for (std::size_t i = 0; i < 3'000; ++i) {
            builder.add(rows[i].id, "", rows[i].path, rows[i].title, rows[i].artist_text, 0);
        }
    }  // a read failing here: the builds end without the rest
    // A build still waiting for rows would hang here. Joined threads stay in the vector, so its
    // size still counts the tasks started.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(threads.size(), 3u);
}

}  // namespace
}  // namespace zuno::store
