// The search box's ids from the catalogue index against the statements on the benchmark's
// 100,000-track library, for every text of the benchmark's three word lists and a few edge
// cases: the index's own answer (it must give one for every benchmark text) and the answer
// through the store, row for row and in order, and the fields the search's grouping reads of
// those tracks against their full records. Nothing is written, so the file is read in place.
#include <gtest/gtest.h>

#include <iostream>

#include "index/catalog_snapshot.hpp"
#include "index/search_ranking.hpp"
#include "index/search_tokens.hpp"
#include "search_match_fields.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/search_matches.hpp"
#include "zuno/store/search_track_records.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/search_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

domain::TrackPageArgs library_search_args(const std::string& text) {
    domain::TrackPageArgs args;
    args.filter.text = text;
    args.sort = domain::TrackSortDto::Relevance;
    args.dir = domain::SortDirDto::Asc;
    args.limit = 150;
    return args;
}

TEST(SearchIndexLibrary, AnswersAsTheStatementsOnTheLargeLibrary) {
    const auto path = zuno::testing::track_library_path();
    auto ours = open_store(path);
    ASSERT_TRUE(ours) << ours.error().debug();
    auto reference = open_store(path);
    ASSERT_TRUE(reference) << reference.error().debug();
    start_catalog_index(ours->store);
    ASSERT_TRUE(ours->store.index->wait_until_current(std::chrono::seconds(180)));
    const auto snapshot = ours->store.index->current();
    ASSERT_TRUE(snapshot && snapshot->search);
    const auto figures = ours->store.index->figures();
    std::cout << "catalogue index: read in " << figures.last_build.count() << " ms, "
              << figures.bytes / (1024 * 1024) << " MiB, of which the search tokens "
              << snapshot->search->bytes() / (1024 * 1024) << " MiB\n";

    const auto lists = zuno::testing::search_query_lists(path.string());
    std::vector<std::string> texts;
    for (const auto* list : {&lists.words, &lists.letters, &lists.misspelt})
        texts.insert(texts.end(), list->begin(), list->end());
    const std::size_t benchmark_texts = texts.size();
    for (const char* edge : {"É", "zzqxzzqxw", "love you", "the", "Ωμέγα"})
        texts.emplace_back(edge);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto args = library_search_args(texts[i]);
        const auto expected = query_track_ids(*reference->store.reader, args);
        ASSERT_TRUE(expected) << expected.error().debug();
        const auto through_store = query_track_ids(ours->store, args);
        ASSERT_TRUE(through_store) << through_store.error().debug();
        EXPECT_EQ(*through_store, *expected) << "\"" << texts[i] << "\"";
        const auto direct = index::ranked_search_ids(*snapshot->search, args);
        if (i < benchmark_texts) {
            EXPECT_TRUE(direct) << "the index declined \"" << texts[i] << "\"";
        }
        if (direct) {
            EXPECT_EQ(*direct, *expected) << "the index itself: \"" << texts[i] << "\"";
        }
        // The matches with the fields the grouping reads, against the full records.
        const auto matches = indexed_search_matches(ours->store, args);
        EXPECT_EQ(matches.has_value(), direct.has_value()) << "\"" << texts[i] << "\"";
        if (matches) {
            std::vector<std::int64_t> ids;
            for (const auto& track : matches->tracks())
                ids.push_back(track.id);
            EXPECT_EQ(ids, *expected) << "the matches: \"" << texts[i] << "\"";
            const auto records = search_track_records(reference->store, *expected);
            ASSERT_TRUE(records) << records.error().debug();
            EXPECT_EQ(matches->tracks(), testing::fields_of(*records))
                << "the grouping fields: \"" << texts[i] << "\"";
        }
    }
    EXPECT_NE(ours->store.index->current(), nullptr) << "the index answered throughout";
    close_store_pools(ours->store);
    close_store_pools(reference->store);
}

}  // namespace
}  // namespace zuno::store
