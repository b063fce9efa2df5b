// Clearing the whole history drops the statistics delete trigger for the length of its own
// transaction: the schema afterwards is the one before, the statistics are those of no plays,
// the writer checks foreign keys again, and a clear that fails leaves plays, statistics and
// trigger as they were.
#include <gtest/gtest.h>

#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

class ClearPlays : public ::testing::Test {
  protected:
    ClearPlays() {
        auto opened = open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        builder_.emplace(*sql_);
        for (const char* title : {"a", "b", "c"}) {
            tracks_.push_back(builder_->add(zuno::testing::TrackSpec(title)));
        }
        // Counted, skipped and partial plays over the three tracks.
        std::int64_t id = 0;
        for (const auto track : tracks_) {
            for (int n = 0; n < 4; ++n) {
                ++id;
                sql_->exec(
                    "INSERT INTO play_events (id, track_id, started_at, counted, skipped) "
                    "VALUES (" +
                    std::to_string(id) + ", " + std::to_string(track) + ", " +
                    std::to_string(id * 1000) + ", " + std::to_string(n < 2 ? 1 : 0) + ", " +
                    std::to_string(n == 2 ? 1 : 0) + ")");
            }
        }
    }
    ~ClearPlays() override {
        builder_.reset();
        close_store_pools(store_);
    }

    std::vector<std::string> schema() {
        return sql_->rows("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name");
    }
    std::vector<std::string> stats() {
        return sql_->rows(
            "SELECT track_id, play_count, skip_count, last_played_at FROM track_play_stats "
            "ORDER BY track_id");
    }
    std::int64_t writer_foreign_keys() {
        auto read = ops::write(
            store_, "TEST",
            [](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
                auto pragma = connection.prepare("PRAGMA foreign_keys");
                if (!pragma)
                    return std::unexpected(pragma.error());
                if (auto row = pragma->step(); !row)
                    return std::unexpected(row.error());
                return pragma->int64_at(0);
            });
        EXPECT_TRUE(read.has_value());
        return read.value_or(-1);
    }

    zuno::testing::TempFolder folder_;
    Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
    std::vector<std::int64_t> tracks_;
};

TEST_F(ClearPlays, TheSchemaIsAsBeforeAndTheStatisticsThoseOfNoPlays) {
    const auto before = schema();
    const auto cleared = clear_play_events(store_);
    ASSERT_TRUE(cleared.has_value()) << cleared.error().debug();
    EXPECT_EQ(*cleared, 12u) << "the count is the plays deleted";
    EXPECT_EQ(sql_->one("SELECT COUNT(*) FROM play_events"), "0");
    EXPECT_EQ(schema(), before) << "the trigger is made again from its own text";
    for (const auto& row : stats()) {
        EXPECT_TRUE(row.ends_with("|0|0|NULL")) << row;
    }
    EXPECT_EQ(writer_foreign_keys(), 1) << "the writer checks foreign keys again";

    // The trigger made again keeps the statistics of later plays and removals.
    sql_->exec(
        "INSERT INTO play_events (id, track_id, started_at, counted) VALUES "
        "(100, " +
        std::to_string(tracks_[0]) + ", 7000, 1), (101, " + std::to_string(tracks_[0]) +
        ", 9000, 1)");
    const std::int64_t newest[] = {101};
    ASSERT_TRUE(remove_play_events(store_, newest).has_value());
    EXPECT_EQ(stats().front(), std::to_string(tracks_[0]) + "|1|0|7000");
}

TEST_F(ClearPlays, AFailedClearLeavesPlaysStatisticsAndTrigger) {
    // Fails the delete, after the statistics were reset and the trigger dropped.
    sql_->exec(
        "CREATE TRIGGER fail_clear BEFORE DELETE ON play_events WHEN OLD.id = 7 "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    const auto schema_before = schema();
    const auto stats_before = stats();
    EXPECT_FALSE(clear_play_events(store_).has_value());
    EXPECT_EQ(sql_->one("SELECT COUNT(*) FROM play_events"), "12");
    EXPECT_EQ(stats(), stats_before);
    EXPECT_EQ(schema(), schema_before);
    EXPECT_EQ(writer_foreign_keys(), 1);
}

}  // namespace
}  // namespace zuno::store
