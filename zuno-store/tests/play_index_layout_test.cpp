// The play history's indexes with the counted flag carried by the track index (three b-trees on
// `play_events` where there were five): an upgrade from the schema before keeps every play,
// statistic and trigger, and every reader of the plays answers on the new layout as on the old
// one, row for row and in order, on a seeded history; the same writes through the store (short
// and long removals, new plays, a moved play, a clear) leave the same plays and statistics on
// both, and the readers still agree after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog_index_answers.hpp"
#include "index/read_catalog_snapshot.hpp"
#include "migrations/migration.hpp"
#include "store_test_support.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/play_history.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/time_machine.hpp"
#include "zuno/store/track_details.hpp"
#include "zuno/testing/play_index_layout.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

namespace stdfs = std::filesystem;
using testing::must;
using zuno::testing::play_indexes;
using zuno::testing::play_indexes_of_schema;

// The last schema with the two partial indexes of counted plays.
constexpr std::int64_t kSchemaBeforeCountedInTrackIndex = 31;
constexpr std::int64_t kLayoutNow = 1'765'800'000'000;

constexpr std::string_view kLayoutPlays = "SELECT * FROM play_events ORDER BY id";
constexpr std::string_view kLayoutStats = "SELECT * FROM track_play_stats ORDER BY track_id";
// The statistics as the plays give them, for every track that has a row.
constexpr std::string_view kLayoutRecount =
    "SELECT s.track_id, COALESCE(SUM(pe.counted), 0), COALESCE(SUM(pe.skipped), 0), "
    "MAX(CASE WHEN pe.counted = 1 THEN pe.started_at END) FROM track_play_stats s "
    "LEFT JOIN play_events pe ON pe.track_id = s.track_id GROUP BY s.track_id ORDER BY s.track_id";

TEST(PlayIndexUpgrade, KeepsEveryRowAndLeavesTheNewestPlayIndexes) {
    testing::TempFolder folder{"zuno-play-index-upgrade"};
    const auto path = folder / "library.db";
    stdfs::copy_file(zuno::testing::track_library_path(kSchemaBeforeCountedInTrackIndex,
                                                       zuno::testing::small_library_shape()),
                     path);
    // Every table's rows and the schema but for the play indexes and the migration record.
    const auto kept = [](std::map<std::string, std::vector<std::string>> content) {
        content.erase("table _schema_migrations");
        std::erase_if(content["schema"], [](const std::string& line) {
            return line.starts_with("index idx_play_events_");
        });
        return content;
    };
    const auto before = kept(testing::content_of(path));
    {
        auto db = testing::connect(path);
        ASSERT_EQ(play_indexes(db), play_indexes_of_schema(kSchemaBeforeCountedInTrackIndex));
        ASSERT_GT(std::stoll(testing::one(db, "SELECT COUNT(*) FROM play_events")), 1'000)
            << "a seeded history";
    }
    {
        auto opened = open_store(path);
        ASSERT_TRUE(opened) << opened.error().debug();
        close_store_pools(opened->store);
    }
    // Every table keeps its rows and every other schema object stays as it was; the upgrade runs
    // every later migration too, so tables and objects those add are not compared here.
    const auto after = kept(testing::content_of(path));
    for (const auto& [part, lines] : before) {
        ASSERT_TRUE(after.contains(part)) << part;
        if (part != "schema") {
            EXPECT_EQ(after.at(part), lines) << part;
            continue;
        }
        const std::set<std::string> now(after.at(part).begin(), after.at(part).end());
        for (const auto& line : lines)
            EXPECT_TRUE(now.contains(line)) << line;
    }
    auto db = testing::connect(path);
    EXPECT_EQ(testing::one(db, "SELECT MAX(version) FROM _schema_migrations"),
              std::to_string(migrations::newest_version()));
    EXPECT_EQ(testing::rows(db, kLayoutStats), testing::rows(db, kLayoutRecount));
    EXPECT_EQ(play_indexes(db), play_indexes_of_schema(migrations::newest_version()));
    EXPECT_EQ(testing::one(db, "PRAGMA integrity_check"), "ok");
}

RadioRequest layout_radio_request(std::vector<std::int64_t> seeds, std::size_t count, bool recent) {
    RadioRequest request;
    request.seed_ids = std::move(seeds);
    request.count = count;
    request.seed_recent = recent;
    return request;
}

// The catalogue read's counted plays by day in one order: its only reader folds them per album.
index::CatalogSnapshot read_layout_snapshot(const stdfs::path& path) {
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    auto snapshot = index::read_catalog_snapshot(db, 0);
    if (!snapshot)
        throw std::runtime_error(snapshot.error().text());
    if (snapshot->plays_by_day)
        for (auto& [day, plays] : *snapshot->plays_by_day)
            std::sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) {
                return std::tie(a.started_at, a.album_id, a.year) <
                       std::tie(b.started_at, b.album_id, b.year);
            });
    return std::move(*snapshot);
}

// Two copies of one seeded library: `ours` with the newest schema, `older` with the play indexes
// put back as the schema before left them. Neither store's catalogue index starts, so every
// answer comes from the statements.
class PlayIndexLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto library =
            zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape());
        stdfs::copy_file(library, ours_path_);
        stdfs::copy_file(library, older_path_);
        {
            auto older = testing::connect(older_path_);
            zuno::testing::put_play_indexes(
                older, play_indexes_of_schema(kSchemaBeforeCountedInTrackIndex));
        }
        {
            auto db = testing::connect(ours_path_);
            ASSERT_EQ(play_indexes(db), play_indexes_of_schema(migrations::newest_version()));
            tracks_ = std::stoll(testing::one(db, "SELECT MAX(id) FROM tracks"));
            albums_ = std::stoll(testing::one(db, "SELECT MAX(id) FROM albums"));
            first_play_ = std::stoll(testing::one(db, "SELECT MIN(started_at) FROM play_events"));
            last_play_ = std::stoll(testing::one(db, "SELECT MAX(started_at) FROM play_events"));
        }
        ours_ = open_at(ours_path_);
        older_ = open_at(older_path_);
    }
    void TearDown() override {
        close_store_pools(ours_);
        close_store_pools(older_);
    }

    static Store open_at(const stdfs::path& path) {
        auto opened = open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return opened->store;
    }

    // The same plays, statistics and answers of every reader of the plays on both stores.
    void expect_same_reads(const std::string& step) {
        SCOPED_TRACE(step);
        {
            auto ours = testing::connect(ours_path_, sqlite::OpenMode::ReadOnly);
            auto older = testing::connect(older_path_, sqlite::OpenMode::ReadOnly);
            ASSERT_EQ(testing::rows(ours, kLayoutPlays), testing::rows(older, kLayoutPlays));
            EXPECT_EQ(testing::rows(ours, kLayoutStats), testing::rows(older, kLayoutStats));
            EXPECT_EQ(testing::rows(ours, kLayoutStats), testing::rows(ours, kLayoutRecount));
        }
        // Home's shelves and the album list in every order (the play-count order among them).
        auto nows = testing::days_of_plays(ours_path_);
        nows.push_back(kLayoutNow);
        testing::expect_same_answers(ours_, older_, testing::ids_through(40), {0, 7, 140}, nows,
                                     step);
        for (std::int64_t album = 0; album <= albums_ + 1; ++album)
            EXPECT_EQ(must(load_album_facts(ours_, album), "album facts"),
                      must(load_album_facts(older_, album), "album facts"))
                << "album " << album;
        for (std::int64_t track = 0; track <= tracks_ + 1; ++track)
            EXPECT_EQ(must(load_track_play_stats(ours_, track), "play statistics"),
                      must(load_track_play_stats(older_, track), "play statistics"))
                << "track " << track;
        // Time Machine: the whole history, a year, a month, a day without plays.
        const std::int64_t middle = first_play_ + (last_play_ - first_play_) / 2;
        const PeriodBounds periods[] = {{std::nullopt, std::nullopt},
                                        {middle, middle + 365LL * 86'400'000},
                                        {middle, middle + 30LL * 86'400'000},
                                        {last_play_ + 1, std::nullopt}};
        for (const auto& period : periods) {
            const auto got = must(read_period(ours_, period), "period");
            const auto want = must(read_period(older_, period), "period");
            EXPECT_EQ(got.plays, want.plays) << "period from " << period.from_ms.value_or(-1);
            EXPECT_EQ(got.summary, want.summary) << "period from " << period.from_ms.value_or(-1);
        }
        // Smart shuffle and the radio with the same generators.
        for (int mode = 0; mode <= static_cast<int>(domain::ShuffleMode::DustOff); ++mode) {
            auto r1 = RandomSource::from_seed(5);
            auto r2 = RandomSource::from_seed(5);
            const auto shuffle = static_cast<domain::ShuffleMode>(mode);
            const auto got = smart_shuffle_ids(ours_, shuffle, kLayoutNow, r1);
            const auto want = smart_shuffle_ids(older_, shuffle, kLayoutNow, r2);
            ASSERT_TRUE(got && want) << "mode " << mode;
            EXPECT_EQ(*got, *want) << "mode " << mode;
        }
        for (const auto& request : {layout_radio_request({1}, 20, false),
                                    layout_radio_request({tracks_ / 2, 7}, 300, false),
                                    layout_radio_request({}, 20, true)}) {
            auto r1 = RandomSource::from_seed(9);
            auto r2 = RandomSource::from_seed(9);
            const auto got = choose_radio_tracks(ours_, request, r1);
            const auto want = choose_radio_tracks(older_, request, r2);
            ASSERT_TRUE(got && want);
            EXPECT_EQ(*got, *want);
        }
        // The catalogue index's read: the albums' play counts, the counted plays by day, every
        // track's play keys.
        const auto got = read_layout_snapshot(ours_path_);
        const auto want = read_layout_snapshot(older_path_);
        EXPECT_TRUE(got.albums == want.albums) << "albums";
        EXPECT_TRUE(got.rediscover == want.rediscover) << "rediscover";
        EXPECT_TRUE(got.plays_by_day == want.plays_by_day) << "plays by day";
        EXPECT_TRUE(got.track_keys == want.track_keys) << "track keys";
    }

    // The same step on both stores.
    template <class Step>
    void each(Step step) {
        step(ours_);
        step(older_);
    }

    std::vector<std::int64_t> ids_of(std::string_view sql) {
        auto db = testing::connect(ours_path_, sqlite::OpenMode::ReadOnly);
        std::vector<std::int64_t> ids;
        for (const auto& row : testing::rows(db, sql))
            ids.push_back(std::stoll(row));
        return ids;
    }

    testing::TempFolder folder_{"zuno-play-index-layout"};
    stdfs::path ours_path_ = folder_ / "ours.db";
    stdfs::path older_path_ = folder_ / "older.db";
    Store ours_;
    Store older_;
    std::int64_t tracks_ = 0;
    std::int64_t albums_ = 0;
    std::int64_t first_play_ = 0;
    std::int64_t last_play_ = 0;
};

TEST_F(PlayIndexLayout, EveryReaderAnswersAsOnTheLayoutBeforeThroughTheSameWrites) {
    expect_same_reads("as seeded");

    // A short removal (the statistics trigger per play) of the newest counted plays of the most
    // played tracks, so their last play moves back.
    const auto newest = ids_of(
        "SELECT MAX(id) FROM play_events WHERE counted = 1 GROUP BY track_id "
        "ORDER BY COUNT(*) DESC, track_id LIMIT 5");
    each([&](const Store& store) {
        EXPECT_EQ(must(remove_play_events(store, newest), "short removal"), newest.size());
    });
    expect_same_reads("the newest counted plays of five tracks removed");

    // A long removal (the statistics followed once per track), every third play of a stretch.
    const auto stretch = ids_of("SELECT id FROM play_events WHERE id % 3 = 0 LIMIT 1500");
    ASSERT_GE(stretch.size(), kStatsOncePerTrackFrom);
    each([&](const Store& store) {
        EXPECT_EQ(must(remove_play_events(store, stretch), "long removal"), stretch.size());
    });
    expect_same_reads("every third play of a stretch removed");

    // New plays: counted, skipped and partial, one of them the newest of all.
    each([&](const Store& store) {
        const std::pair<std::int64_t, std::uint64_t> plays[] = {
            {1, 400'000}, {2, 5'000}, {3, 90'000}, {tracks_, 600'000}};
        std::int64_t at = last_play_ + 1'000;
        for (const auto& [track, heard] : plays) {
            EndedPlay play;
            play.track_id = track;
            play.heard_ms = heard;
            play.started_at = at += 60'000;
            play.reason = heard < 10'000 ? PlayReason::Replaced : PlayReason::Ended;
            record_play_event(store, play);
        }
    });
    expect_same_reads("new plays recorded");

    // A play moved to another track and time (the update trigger), on each file directly.
    for (const auto& path : {ours_path_, older_path_}) {
        auto db = testing::connect(path);
        testing::exec(db,
                      "UPDATE play_events SET track_id = 4, started_at = started_at - 1 "
                      "WHERE id = (SELECT MIN(id) FROM play_events WHERE counted = 1)");
    }
    expect_same_reads("a play moved");

    each([&](const Store& store) { EXPECT_GT(must(clear_play_events(store), "clear"), 0u); });
    expect_same_reads("the history cleared");
}

}  // namespace
}  // namespace zuno::store
