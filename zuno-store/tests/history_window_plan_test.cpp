// The history page's four statements, as the database plans them: each walks the plays through
// `idx_play_events_started` newest first and looks every track up by its key, so a deep page
// costs what the first does; none sorts in a temporary B-tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_window_sql.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

TEST(HistoryWindowPlan, EveryFormWalksTheStartIndexAndLooksTracksUpByKey) {
    zuno::testing::TempFolder folder;
    auto opened = open_store(folder.path() / "library.db");
    ASSERT_TRUE(opened.has_value());
    close_store_pools(opened->store);
    zuno::testing::SqlFile sql(folder.path() / "library.db");
    struct Case {
        const char* reason;
        std::string_view statement;
        const char* play_step;  // how the plays are reached
    };
    const Case cases[] = {
        {"the first page scans the index from its end", history_sql::kFirstPage,
         "SCAN pe USING INDEX idx_play_events_started"},
        {"a later page starts at the cursor", history_sql::kNextPage,
         "SEARCH pe USING INDEX idx_play_events_started (started_at<?)"},
        {"a period starts at its upper bound", history_sql::kFirstFilteredPage,
         "SEARCH pe USING INDEX idx_play_events_started (started_at>? AND started_at<?)"},
        {"a later page of a period", history_sql::kNextFilteredPage,
         "SEARCH pe USING INDEX idx_play_events_started (started_at>? AND started_at<?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> steps;
        for (const auto& row : sql.rows("EXPLAIN QUERY PLAN " + std::string(c.statement))) {
            steps.push_back(row.substr(row.rfind('|') + 1));
        }
        ASSERT_EQ(steps.size(), 2U) << ::testing::PrintToString(steps);
        EXPECT_EQ(steps[0], c.play_step);
        EXPECT_EQ(steps[1], "SEARCH t USING INTEGER PRIMARY KEY (rowid=?)");
    }
}

}  // namespace
}  // namespace zuno::store
