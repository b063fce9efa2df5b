// The search tokens read into memory against the full-text tables' own record of their terms
// (fts5vocab's instances): for both tables every row's weighted count of every term, every
// row's token count, which rows are present, and the present tracks, on a generated library
// with texts beyond ASCII, NULL columns, empty texts and tracks gone or offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "index/index_connection.hpp"
#include "index/search_tokens.hpp"
#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// (row id, term) to the term's count in that row, weighted by its column.
using WeightedCounts = std::map<std::pair<std::int64_t, std::string>, std::uint32_t>;

struct TableTerms {
    WeightedCounts counts;
    std::map<std::int64_t, std::uint32_t> sizes;  // the tokens of each row that has any
};

// What the full-text table `vocab` (an fts5vocab instance table) records, each instance
// weighted by its column's weight.
TableTerms terms_of(sqlite::Connection& db, const std::string& vocab,
                    const std::map<std::string, std::uint32_t>& weights) {
    TableTerms terms;
    auto statement = db.prepare("SELECT doc, term, col FROM " + vocab);
    if (!statement)
        throw std::runtime_error(statement.error().text());
    while (true) {
        auto row = statement->step();
        if (!row)
            throw std::runtime_error(row.error().text());
        if (!*row)
            break;
        const auto doc = *statement->int64_at(0);
        const auto term = *statement->text_at(1);
        const auto column = *statement->text_at(2);
        terms.counts[{doc, term}] += weights.at(column);
        ++terms.sizes[doc];
    }
    return terms;
}

// The same from a table held in memory.
TableTerms terms_of(const index::TokenTable& table) {
    TableTerms terms;
    for (std::size_t term = 0; term < table.terms.size(); ++term)
        for (auto at = table.starts[term]; at < table.starts[term + 1]; ++at)
            terms.counts[{table.ids[table.rows[at]], table.terms[term]}] += table.counts[at];
    for (std::size_t row = 0; row < table.ids.size(); ++row)
        if (table.sizes[row] != 0)
            terms.sizes[table.ids[row]] = table.sizes[row];
    return terms;
}

std::vector<std::int64_t> ids_of(sqlite::Connection& db, const std::string& sql) {
    std::vector<std::int64_t> ids;
    for (const auto& id : testing::rows(db, sql))
        ids.push_back(std::stoll(id));
    return ids;
}

TEST(SearchTokens, HoldWhatTheFullTextTablesRecord) {
    testing::TempFolder folder{"zuno-search-tokens"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    auto db = testing::connect(path);
    // Texts beyond ASCII and in other cases, NULL and empty columns, repeated words (a count
    // above one), a NUL byte, tracks gone or offline, and a track whose rows are gone.
    testing::exec(db, "UPDATE tracks SET title = 'Émile ' || title WHERE id % 50 = 1");
    testing::exec(db, "UPDATE tracks SET title = 'ÉMILE Beyoncé ÆON ß' WHERE id % 50 = 2");
    testing::exec(db, "UPDATE tracks SET title = 'la la la La' WHERE id % 50 = 3");
    testing::exec(db, "UPDATE tracks SET title = '' WHERE id % 50 = 4");
    testing::exec(db, "UPDATE tracks SET title = 'a' || char(0) || 'b c' WHERE id = 9");
    testing::exec(db, "UPDATE tracks SET composer = NULL WHERE id % 3 = 0");
    testing::exec(db, "UPDATE tracks SET composer = 'Ça ira' WHERE id % 3 = 1");
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 13 = 0");
    testing::exec(db, "UPDATE albums SET title = 'Café Ünïcode ' || id WHERE id % 40 = 7");
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "DELETE FROM tracks_fts WHERE rowid = 11");
    testing::exec(db, "DELETE FROM tracks_trigram WHERE rowid = 12");
    testing::exec(db,
                  "CREATE VIRTUAL TABLE temp.word_terms USING fts5vocab(main, tracks_fts, "
                  "instance);"
                  "CREATE VIRTUAL TABLE temp.trigram_terms USING fts5vocab(main, tracks_trigram, "
                  "instance)");

    auto reader = index::open_index_connection(path);
    ASSERT_TRUE(reader) << reader.error().text();
    auto transaction = sqlite::Transaction::begin(*reader, sqlite::Transaction::Kind::Deferred);
    ASSERT_TRUE(transaction);
    const auto read = index::read_search_tokens(*reader);
    ASSERT_TRUE(read) << read.error().text();
    const auto& tokens = **read;

    const std::map<std::string, std::uint32_t> word_weights{{"title", 10}, {"artists", 6},
                                                            {"album", 4},  {"album_artist", 3},
                                                            {"genre", 1},  {"composer", 1}};
    const std::map<std::string, std::uint32_t> trigram_weights{{"text", 1}};
    const auto present = ids_of(
        db, "SELECT id FROM tracks WHERE missing_since IS NULL AND root_offline = 0 ORDER BY id");
    EXPECT_EQ(tokens.present_ids, present);
    for (const auto& [table, vocab, rows, weights] :
         {std::tuple{&tokens.words, "temp.word_terms", "tracks_fts", &word_weights},
          std::tuple{&tokens.trigrams, "temp.trigram_terms", "tracks_trigram", &trigram_weights}}) {
        SCOPED_TRACE(rows);
        const auto want = terms_of(db, vocab, *weights);
        const auto got = terms_of(*table);
        EXPECT_TRUE(got.counts == want.counts) << "weighted counts";
        EXPECT_TRUE(got.sizes == want.sizes) << "row sizes";
        const auto ids = ids_of(db, std::string("SELECT rowid FROM ") + rows + " ORDER BY rowid");
        EXPECT_EQ(table->ids, ids);
        std::int64_t total = 0;
        for (std::size_t row = 0; row < table->ids.size(); ++row) {
            total += table->sizes[row];
            EXPECT_EQ(table->present[row] == 1,
                      std::binary_search(present.begin(), present.end(), table->ids[row]))
                << "row " << table->ids[row];
        }
        EXPECT_EQ(table->total_tokens, total);
        EXPECT_TRUE(std::is_sorted(table->terms.begin(), table->terms.end()));
    }
    EXPECT_EQ(tokens.trigram_texts.size(), tokens.trigrams.ids.size());
}

}  // namespace
}  // namespace zuno::store
