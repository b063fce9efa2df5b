// The listening history survives the program being killed: a child process works on a real
// library.db and kills itself with SIGKILL when the statement observer sees a chosen statement
// start. Afterwards a removal is there whole or not at all, every recorded play is kept, the
// statistics agree with a recount of the plays and the file passes its integrity check.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "helpers/temp_folder.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/play_history.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/child_process.hpp"
#include "zuno/testing/library_builder.hpp"

namespace zuno::core {
namespace {

constexpr std::string_view kRemoveStatement = "DELETE FROM play_events WHERE id IN";
constexpr std::string_view kStatsStatement = "UPDATE track_play_stats";
constexpr std::string_view kTriggerMadeAgain = "CREATE TRIGGER trg_play_events_stats_delete";
constexpr std::string_view kRecordStatement = "INSERT INTO play_events";
// The removal's first size statement after its delete: the cache set back after the commit.
constexpr std::string_view kCacheSetBack = "PRAGMA cache_size";

class HistoryCrash : public ::testing::Test {
  protected:
    HistoryCrash() {
        // Made by the store, then closed: the child opens the file on its own.
        auto opened = store::open_store(path());
        EXPECT_TRUE(opened.has_value());
        store::close_store_pools(opened->store);
        zuno::testing::SqlFile sql(path());
        sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 0)");
        zuno::testing::LibraryBuilder library(sql);
        for (int t = 0; t < 20; ++t) {
            tracks.push_back(library.add({"Track " + std::to_string(t), "Artist", "Album"}));
        }
        // 6,000 plays of the twenty tracks, one in ten skipped.
        sql.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
            "INSERT INTO play_events (id, track_id, started_at, played_ms, completed, skipped, "
            "counted) SELECT i, (SELECT MIN(id) FROM tracks) + i % 20, "
            "i * 1000, 1000, i % 10 <> 0, i % 10 = 0, i % 10 <> 0 FROM n");
    }

    std::filesystem::path path() const { return folder / "library.db"; }

    // Runs `work` on a store whose observer kills the process at the `nth` start of a statement
    // that begins with `statement`, counted from the first statement that begins with
    // `armed_by` on (from the start when empty), so that opening the store counts nothing.
    zuno::testing::ChildEnd run_killed_at(std::string_view statement, int nth,
                                          const std::function<void(const store::Store&)>& work,
                                          std::string_view armed_by = {}) {
        return zuno::testing::run_in_child([&] {
            auto seen = std::make_shared<int>(0);
            auto armed = std::make_shared<bool>(armed_by.empty());
            store::OpenOptions options;
            options.hooks.statement_observer = [seen, armed, armed_by, statement,
                                                nth](std::string_view sql) {
                if (!armed_by.empty() && sql.starts_with(armed_by)) {
                    *armed = true;
                }
                if (*armed && sql.starts_with(statement) && ++*seen == nth) {
                    std::raise(SIGKILL);
                }
            };
            auto opened = store::open_store(path(), options);
            if (!opened) {
                ::_exit(3);
            }
            work(opened->store);
            ::_exit(4);  // the kill point was never reached
        });
    }

    // What a crash must leave: the statistics as a recount gives them, their delete trigger in
    // place, and a sound file.
    void expect_consistent() {
        zuno::testing::SqlFile sql(path());
        EXPECT_EQ(sql.one("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(sql.one("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND name = "
                          "'trg_play_events_stats_delete'"),
                  "1");
        const auto stored = sql.rows(
            "SELECT track_id, play_count, skip_count, COALESCE(last_played_at, -1) FROM "
            "track_play_stats WHERE play_count > 0 OR skip_count > 0 ORDER BY track_id");
        const auto recounted = sql.rows(
            "SELECT track_id, SUM(counted), SUM(skipped), "
            "COALESCE(MAX(CASE WHEN counted = 1 THEN started_at END), -1) FROM play_events "
            "GROUP BY track_id HAVING SUM(counted) > 0 OR SUM(skipped) > 0 ORDER BY track_id");
        EXPECT_EQ(stored, recounted);
    }
    std::string count_plays() {
        zuno::testing::SqlFile sql(path());
        return sql.one("SELECT COUNT(*) FROM play_events");
    }

    zuno::testing::TempFolder folder;
    std::vector<std::int64_t> tracks;
};

TEST_F(HistoryCrash, AKilledRemovalOfFiveThousandPlaysIsAllOrNothing) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 1; id <= 5'000; ++id) {
        ids.push_back(id);
    }
    // Killed as the delete starts, as the statistics of the 20 tracks follow (one statement), as
    // the statistics trigger is made again, and as the commit starts.
    const std::pair<std::string_view, int> kill_points[] = {
        {kRemoveStatement, 1},
        {kStatsStatement, 1},
        {kTriggerMadeAgain, 1},
        {"COMMIT", 1},
    };
    for (const auto& [statement, nth] : kill_points) {
        SCOPED_TRACE(std::string(statement) + " #" + std::to_string(nth));
        const auto end = run_killed_at(
            statement, nth,
            [&](const store::Store& store) { (void)store::remove_play_events(store, ids); },
            kRemoveStatement);
        ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
        EXPECT_EQ(end.signal, SIGKILL);
        EXPECT_EQ(count_plays(), "6000") << "the uncommitted removal left every play";
        expect_consistent();
    }
    // Killed after the removal committed, at the next statement: the removal stays whole.
    const auto end = run_killed_at(kRecordStatement, 1, [&](const store::Store& store) {
        auto removed = store::remove_play_events(store, ids);
        if (!removed || *removed != 5'000) {
            ::_exit(5);
        }
        store::record_play_event(store, {tracks.front(), 60'000, std::nullopt, 9'000'000,
                                         store::PlayReason::Ended, false});
    });
    ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
    EXPECT_EQ(count_plays(), "1000");
    expect_consistent();
}

// Killed right after the commit, as the writer's page cache is set back to its own size: the
// removal stays whole.
TEST_F(HistoryCrash, ARemovalKilledAsItsCacheIsSetBackStaysWhole) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 2; id <= 6'000; id += 2) {
        ids.push_back(id);
    }
    const auto end = run_killed_at(
        kCacheSetBack, 1,
        [&](const store::Store& store) { (void)store::remove_play_events(store, ids); },
        kRemoveStatement);
    ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
    EXPECT_EQ(count_plays(), "3000");
    expect_consistent();
}

TEST_F(HistoryCrash, EveryRecordedPlayIsKeptWhenTheProgramIsKilledRightAfter) {
    constexpr int kPlays = 40;
    // Killed as the play after the run starts its write: each play of the run committed alone.
    const auto end = run_killed_at(kRecordStatement, kPlays + 1, [&](const store::Store& store) {
        for (int p = 0; p <= kPlays; ++p) {
            store::record_play_event(
                store, {tracks[static_cast<std::size_t>(p) % tracks.size()], 200'000, std::nullopt,
                        10'000'000 + p * 1'000, store::PlayReason::Ended, false});
        }
    });
    ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
    EXPECT_EQ(count_plays(), std::to_string(6'000 + kPlays));
    zuno::testing::SqlFile sql(path());
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events WHERE started_at >= 10000000"),
              std::to_string(kPlays));
    expect_consistent();
}

}  // namespace
}  // namespace zuno::core
