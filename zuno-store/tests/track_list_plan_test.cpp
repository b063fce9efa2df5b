// The track list's statements as the database plans them. Every order of the present tracks (the
// only list the page asks for) is read from its present-track index in that order, for the ids
// and for the rows, so a page costs a walk of the index to its offset and never a sort of the
// whole list in a temporary B-tree. The rating order reads the table and sorts by design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/store/store.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

using domain::MissingFilterDto;
using domain::SortDirDto;
using domain::TrackPageArgs;
using domain::TrackSortDto;

std::vector<std::string> plan_steps(zuno::testing::SqlFile& sql, const SqlBuilder& statement) {
    std::vector<std::string> steps;
    for (const auto& row : sql.rows("EXPLAIN QUERY PLAN " + statement.sql()))
        steps.push_back(row.substr(row.rfind('|') + 1));
    return steps;
}

bool any_step_has(const std::vector<std::string>& steps, std::string_view text) {
    for (const auto& step : steps)
        if (step.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(TrackListPlan, EveryPresentOrderWalksItsIndexWithoutASort) {
    zuno::testing::TempFolder folder;
    auto opened = open_store(folder.path() / "library.db");
    ASSERT_TRUE(opened.has_value());
    close_store_pools(opened->store);
    zuno::testing::SqlFile sql(folder.path() / "library.db");
    struct Case {
        TrackSortDto sort;
        const char* index;
    };
    const Case cases[] = {
        {TrackSortDto::Artist, "idx_tracks_present_artist"},
        {TrackSortDto::Album, "idx_tracks_present_album"},
        {TrackSortDto::Title, "idx_tracks_present_title"},
        {TrackSortDto::Year, "idx_tracks_present_year"},
        {TrackSortDto::Duration, "idx_tracks_present_duration"},
        {TrackSortDto::Added, "idx_tracks_present_added"},
        // Without search text the relevance list is the artist order.
        {TrackSortDto::Relevance, "idx_tracks_present_artist"},
    };
    const SearchPlan no_search;
    for (const auto& c : cases) {
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc}) {
            TrackPageArgs args;
            args.sort = c.sort;
            args.dir = dir;
            args.filter.missing = MissingFilterDto::Hide;
            args.limit = 50;
            args.offset = 5'000;
            SCOPED_TRACE(std::string(c.index) + (dir == SortDirDto::Asc ? " asc" : " desc"));
            for (const auto& statement :
                 {track_ids_statement(args, no_search), track_page_statement(args, no_search)}) {
                const auto steps = plan_steps(sql, statement);
                ASSERT_FALSE(steps.empty());
                EXPECT_NE(steps[0].find(std::string("SCAN t USING ")), std::string::npos)
                    << ::testing::PrintToString(steps);
                EXPECT_NE(steps[0].find(std::string("INDEX ") + c.index), std::string::npos)
                    << ::testing::PrintToString(steps);
                EXPECT_FALSE(any_step_has(steps, "TEMP B-TREE")) << ::testing::PrintToString(steps);
            }
        }
    }
}

}  // namespace
}  // namespace zuno::store
