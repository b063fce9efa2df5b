// Generated smart-rule documents on the 100,000-track library: the ids the store answers (a
// window of 10,000 from the start) are the reference's, in order, for every document, from the
// statements and from the catalogue index.
#include <gtest/gtest.h>

#include <map>

#include "index/current_snapshot.hpp"
#include "index/smart_matches.hpp"
#include "smart_documents.hpp"
#include "smart_reference.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/testing/smart_preview_documents.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// The library's newest additions are from December 2025.
constexpr std::int64_t kNow = 1'766'000'000'000;

// Smart-playlist answers from the store are compared with a reference that works them out from
// track facts read out of the same library file. Each test reads the facts over a read-only
// connection, opens the store on that path and evaluates both sides at the fixed instant kNow. The
// first two tests hand the store's reader to the query functions, so the SQL statements answer;
// the third starts the catalogue index first and passes the whole store. Expected ids are cut to
// the window of 10,000 before they are compared, and the expected totals are summed before that
// cut.
TEST(SmartPlaylistLibrary, GeneratedDocumentsMatchTheReferenceInOrder) {
    const auto path = zuno::testing::track_library_path();
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    const auto facts = testing::read_track_facts(db);
    // Stops the test on an empty or much smaller library, where equal answers would prove little.
    ASSERT_GT(facts.size(), 99'000u);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const testing::SmartReference reference(facts, kNow);
    testing::SmartDocuments documents(facts, kNow, 100'000);
    for (int i = 0; i < 60; ++i) {
        const auto doc = documents.next();
        // The clock is passed as a function, and it must return the same kNow the reference was
        // built with, or the two sides could judge a document at different times.
        auto ids = smart_playlist_track_ids(*opened->store.reader, doc, 0, kSmartIdsWindowMax,
                                            [] { return kNow; });
        ASSERT_TRUE(ids) << ids.error().debug();
        auto want = reference.ids(doc);
        // The reference returns every match but the store at most one window, so the front of the
        // list is kept: of 25,000 matches the first 10,000 are compared in order, while a list of
        // 300 stays whole.
        if (want.size() > static_cast<std::size_t>(kSmartIdsWindowMax))
            want.resize(static_cast<std::size_t>(kSmartIdsWindowMax));
        ASSERT_EQ(*ids, want) << domain::wire::write_json(doc);
    }
    close_store_pools(opened->store);
}

// The documents the benchmark times, under every sort and direction: the ids and the totals
// (which read the table in turn for these) are the reference's.
TEST(SmartPlaylistLibrary, EverySortOfThePreviewDocumentsMatchesTheReference) {
    const auto path = zuno::testing::track_library_path();
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    const auto facts = testing::read_track_facts(db);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const testing::SmartReference reference(facts, kNow);
    const std::vector<domain::SmartRules> documents = zuno::testing::smart_preview_documents(db);
    // Durations by track id, so that the expected totals can be summed from the reference's ids.
    // Those ids come from the same facts, so the lookups below find an entry and do not add a
    // zero.
    std::map<std::int64_t, std::int64_t> duration;
    for (const auto& t : facts)
        duration[t.id] = t.duration_ms;
    // Taken by value because the sort is overwritten on each pass; the rest of the document stays
    // the same through its 18 combinations of sort and direction.
    for (auto rules : documents) {
        // The bound is a plain number cast to SortBy below, so a sort added with value 9 or above
        // is not covered until the bound is raised.
        for (int by = 0; by < 9; ++by) {
            for (const auto dir : {domain::SortDirection::Asc, domain::SortDirection::Desc}) {
                {
                    // Every other sort with a limit, so that the totals count the first 70.
                    const auto limit =
                        by % 2 == 1 ? std::optional<std::uint32_t>{70} : std::nullopt;
                    // Replaces the document's own sort and limit entirely. Odd values such as 1 or
                    // 3 get the limit of 70, even ones such as 0 or 2 run without a limit.
                    rules.sort = {static_cast<domain::SortBy>(by), dir, limit, true};
                    const auto what = domain::wire::write_json(rules);
                    auto want = reference.ids(rules);
                    SmartTotals totals;
                    // Sums over the uncut list: with 12,000 matches and no limit the totals expect
                    // 12,000 tracks although just 10,000 ids are compared later. With the limit
                    // the list holds at most 70 ids, and so do the totals.
                    for (const auto id : want) {
                        ++totals.tracks;
                        totals.duration_ms += duration[id];
                    }
                    const auto got_totals =
                        smart_playlist_totals(*opened->store.reader, rules, [] { return kNow; });
                    ASSERT_TRUE(got_totals) << what;
                    // A mismatch here is recorded without ending the test, so the ids of the same
                    // document are still compared.
                    EXPECT_EQ(*got_totals, totals) << what;
                    if (want.size() > 10'000u)
                        want.resize(10'000u);
                    const auto ids = smart_playlist_track_ids(
                        *opened->store.reader, rules, 0, kSmartIdsWindowMax, [] { return kNow; });
                    ASSERT_TRUE(ids) << what;
                    ASSERT_EQ(*ids, want) << what;
                }
            }
        }
    }
    close_store_pools(opened->store);
}

// The documents the catalogue index holds (the benchmark's genre-or-year-and-rating and empty
// documents under every sort, and generated ones) answered from it: the totals, the count and a
// window of 10,000 ids are the reference's.
TEST(SmartPlaylistLibrary, TheCatalogueIndexAnswersAsTheReference) {
    const auto path = zuno::testing::track_library_path();
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    const auto facts = testing::read_track_facts(db);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store& store = opened->store;
    start_catalog_index(store);
    // The wait has to succeed before the snapshot is fetched below; a timeout ends the test
    // instead of letting it run on without a current index.
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(120)));
    const testing::SmartReference reference(facts, kNow);
    std::map<std::int64_t, std::int64_t> duration;
    for (const auto& t : facts)
        duration[t.id] = t.duration_ms;
    std::vector<domain::SmartRules> documents;
    for (const auto& base : zuno::testing::smart_preview_documents(db)) {
        // Documents the index cannot answer are left out, since the loop below requires a value
        // from the index for each document it is given.
        if (!index::index_answers_smart_rules(base))
            continue;
        for (int by = 0; by < 9; ++by)
            for (const auto dir : {domain::SortDirection::Asc, domain::SortDirection::Desc}) {
                auto rules = base;
                rules.sort = {static_cast<domain::SortBy>(by), dir,
                              by % 2 == 1 ? std::optional<std::uint32_t>{70} : std::nullopt, true};
                documents.push_back(std::move(rules));
            }
    }
    testing::SmartDocuments generated(facts, kNow, 100'001);
    // Keeps drawing until 40 answerable documents are held. The bound on draws ends the loop if
    // the generator yields too few of them.
    for (int held = 0, drawn = 0; held < 40 && drawn < 100'000; ++drawn) {
        auto doc = generated.next();
        if (index::index_answers_smart_rules(doc)) {
            documents.push_back(std::move(doc));
            ++held;
        }
    }
    // More than 40 means that preview documents joined the generated ones: one accepted preview
    // document adds 9 sorts times 2 directions, so 40 generated ones make 58. With 40 generated
    // ones alone the test fails here.
    ASSERT_GT(documents.size(), 40u);
    const auto snapshot = index::current_snapshot(store);
    ASSERT_NE(snapshot, nullptr);
    for (const auto& rules : documents) {
        const auto what = domain::wire::write_json(rules);
        auto want = reference.ids(rules);
        SmartTotals totals;
        for (const auto id : want) {
            ++totals.tracks;
            totals.duration_ms += duration[id];
        }
        // Asks the snapshot directly, so an answer here can only come from the index. The count
        // and the ids below go through the store's general entry points instead.
        const auto from_index = index::indexed_smart_totals(*snapshot, rules, kNow);
        ASSERT_TRUE(from_index) << what;
        EXPECT_EQ(*from_index, totals) << what;
        const auto count = smart_playlist_count(store, rules, [] { return kNow; });
        ASSERT_TRUE(count) << what;
        // The count follows the sort's limit as the totals do: a document with 500 matches and a
        // limit of 70 counts 70.
        EXPECT_EQ(*count, totals.tracks) << what;
        if (want.size() > 10'000u)
            want.resize(10'000u);
        const auto ids =
            smart_playlist_track_ids(store, rules, 0, kSmartIdsWindowMax, [] { return kNow; });
        ASSERT_TRUE(ids) << what;
        ASSERT_EQ(*ids, want) << what;
    }
    EXPECT_EQ(index::current_snapshot(store), snapshot) << "the index answered throughout";
    close_store_pools(opened->store);
}

}  // namespace
}  // namespace zuno::store
