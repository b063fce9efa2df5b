// search answered through the catalogue index (the groups from the fields it holds, whole
// records only for the tracks shown) against the same command on a store whose index never
// starts, which reads every matched track's record: the reply's JSON must be identical, for the
// benchmark's word lists and the edge texts on a generated library, and for a best match ranked
// below the five tracks shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "catalog_library.hpp"
#include "zuno/core/catalog/search.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/search_matches.hpp"
#include "zuno/testing/search_edge_texts.hpp"
#include "zuno/testing/search_queries.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

constexpr store::CatalogIndexTiming kQuickIndex{
    std::chrono::milliseconds(2), std::chrono::milliseconds(5), std::chrono::milliseconds(200),
    std::chrono::milliseconds(50)};

std::shared_ptr<CatalogStore> open_catalog(const std::filesystem::path& path) {
    auto opened = store::open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return make_catalog_store(std::move(opened->store));
}

// The reply as the command writes it, or the error's code.
std::string reply_of(const CatalogStore& catalog, const std::string& query) {
    auto results = search_catalog(catalog, query);
    if (!results)
        return "error " + std::string(results.error().code());
    return domain::wire::write_json(*results);
}

domain::TrackPageArgs search_args(const std::string& text) {
    domain::TrackPageArgs args;
    args.filter.text = text;
    args.sort = domain::TrackSortDto::Relevance;
    args.dir = domain::SortDirDto::Asc;
    args.limit = kSearchIdLimit;
    return args;
}

TEST(SearchFromIndex, RepliesAsTheStatementsOnAGeneratedLibrary) {
    zuno::testing::TempFolder folder{"zuno-search-from-index"};
    const auto path = folder.path() / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    {
        // Tracks gone or offline, accents, titles alike, no album, covers, a second main artist.
        zuno::testing::SqlFile db(path);
        db.exec("UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
        db.exec("UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
        db.exec("UPDATE tracks SET title = 'Émile ' || title WHERE id % 50 = 1");
        db.exec("UPDATE tracks SET title = 'ÉMILE Beyoncé' WHERE id % 50 = 2");
        db.exec("UPDATE tracks SET title = 'emile' WHERE id % 50 = 3");
        db.exec("UPDATE tracks SET title = 'Same Words Here' WHERE id % 97 = 5");
        db.exec("UPDATE albums SET title = 'Café Ünïcode ' || id WHERE id % 40 = 7");
        db.exec("UPDATE tracks SET album_id = NULL WHERE id % 13 = 0");
        db.exec("UPDATE tracks SET cover_hash = 'cover' || (id % 9) WHERE id % 3 = 0");
        db.exec(
            "INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, position)"
            " SELECT t.id, (SELECT MIN(id) FROM artists), 'main', t.id % 3 - 1"
            " FROM tracks t WHERE t.id % 17 = 4");
    }
    const auto reference = open_catalog(path);
    const auto ours = open_catalog(path);
    store::start_catalog_index(ours->store, kQuickIndex);
    ASSERT_TRUE(ours->store.index->wait_until_current(std::chrono::seconds(30)));

    const auto lists = zuno::testing::search_query_lists(path.string());
    std::vector<std::string> texts;
    for (const auto* list : {&lists.words, &lists.letters, &lists.misspelt})
        texts.insert(texts.end(), list->begin(), list->end());
    const std::size_t benchmark_texts = texts.size();
    ASSERT_GT(benchmark_texts, 10u);
    // The edge texts, and the words the library's own titles, artists and albums are made of.
    texts.insert(texts.end(), store::testing::kEdgeTexts.begin(), store::testing::kEdgeTexts.end());
    zuno::testing::SqlFile db(path);
    for (const auto& sql : {"SELECT title FROM tracks WHERE id % 101 = 7",
                            "SELECT name FROM artists WHERE id % 29 = 3",
                            "SELECT title FROM albums WHERE id % 31 = 5"})
        for (const auto& text : db.rows(sql))
            texts.push_back(text);

    std::size_t from_index = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool answered =
            store::indexed_search_matches(ours->store, search_args(texts[i])).has_value();
        from_index += answered ? 1 : 0;
        if (i < benchmark_texts) {
            EXPECT_TRUE(answered) << "the index declined \"" << texts[i] << "\"";
        }
        EXPECT_EQ(reply_of(*ours, texts[i]), reply_of(*reference, texts[i]))
            << "\"" << texts[i] << "\"";
    }
    EXPECT_GT(from_index, texts.size() / 2);
    EXPECT_NE(ours->store.index->current(), nullptr) << "nothing was written";
    store::close_store_pools(ours->store);
    store::close_store_pools(reference->store);
}

class SearchFromIndexCommand : public CatalogLibrary {
  protected:
    json search(const std::string& query) {
        auto outcome = host().invoke("search", json{{"query", query}});
        EXPECT_TRUE(outcome.resolved()) << query << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json::object();
    }
};

TEST_F(SearchFromIndexCommand, ABestMatchRankedBelowTheShownTracksComesWhole) {
    // Six tracks outrank the one titled "Nova" without being titled so; artists and albums
    // never equal the text, so the title rule picks the seventh track.
    for (int i = 1; i <= 6; ++i) {
        const auto id =
            library().add(TrackSpec("Nova Nova", "Nova Nova " + std::to_string(i), "Nova Nova"));
        library().cover(id, "c" + std::to_string(i), "#000000");
    }
    library().add(TrackSpec("Nova", "Quiet Singer", "Plain Record"));
    library().add(TrackSpec("Unrelated", "Nobody", "Nothing"));
    const auto by_statements = search("nova");
    ASSERT_EQ(by_statements["tracks"].size(), 5u);
    ASSERT_EQ(by_statements["bestMatch"]["type"], "track");
    ASSERT_EQ(by_statements["bestMatch"]["track"]["title"], "Nova");
    for (const auto& track : by_statements["tracks"])
        ASSERT_NE(track["title"], "Nova") << "the best match is not among the tracks shown";

    store::start_catalog_index(catalog().store, kQuickIndex);
    ASSERT_TRUE(catalog().store.index->wait_until_current(std::chrono::seconds(30)));
    ASSERT_TRUE(store::indexed_search_matches(catalog().store, search_args("nova")));
    statements();
    EXPECT_EQ(search("nova"), by_statements) << "the best match's whole record, path and all";
    std::size_t row_statements = 0;
    for (const auto& sql : statements()) {
        EXPECT_EQ(sql.find("MATCH"), std::string::npos) << sql;
        row_statements += sql.find("json_each(?1)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(row_statements, 1u) << "the shown tracks' records in one statement";
}

}  // namespace
}  // namespace zuno::core::catalog
