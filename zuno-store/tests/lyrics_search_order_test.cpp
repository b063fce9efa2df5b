// The lyrics search ranks its matches outside SQLite; its hits (ids, order and snippets) must be
// those of the plain statement that ranks and cuts inside SQLite, on a generated library with
// ties, accents, words in most rows and words in few, for random queries and limits, and again
// after the index has been rewritten, emptied and partly refilled, with the phrases the search
// keeps in memory dropped for want of room, and after changes made beside the store.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "library_fixture.hpp"
#include "lyrics/lyrics_cached_ranking.hpp"
#include "lyrics/lyrics_rank_cache.hpp"
#include "zuno/store/lyrics_search.hpp"
#include "zuno/store/lyrics_store.hpp"
#include "zuno/store/search_syntax.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kRankedInSqlite =
    "SELECT rowid, snippet(lyrics_fts, 0, char(1), char(2), '…', ?3)\n"
    "FROM lyrics_fts WHERE lyrics_fts MATCH ?1\n"
    "ORDER BY bm25(lyrics_fts), rowid LIMIT ?2";

// Few words, spread unevenly so that some are in most rows and some in a handful, with accents
// and a word the tokenizer splits.
const std::vector<std::string> kWords = {
    "love",  "you",   "river", "train", "lover", "lovely", "café",  "cafe", "naïve",
    "rain",  "rails", "ride",  "night", "light", "lift",   "don't", "Über", "uber",
    "train", "love",  "you",   "love",  "the",   "the",    "the",   "a",    "a",
    "tren",  "trail", "éclat", "eclat", "night", "the",    "love",  "ri",   "zz",
};

std::string lyrics_text(std::mt19937_64& random) {
    const int words = 3 + static_cast<int>(random() % 40);
    std::string text;
    for (int w = 0; w < words; ++w) {
        if (w > 0) {
            text += w % 7 == 0 ? ".\n" : " ";
        }
        // Squared draws favour the first words.
        const auto pick = static_cast<std::size_t>((random() % kWords.size()) *
                                                   (random() % kWords.size()) / kWords.size());
        text += kWords[pick];
    }
    return text;
}

// Words in most rows and in few, prefixes, accents, repeated words, a quote inside a word and a
// split word (phrases of two tokens), and many phrases at once.
const std::vector<std::string> kQueries = {
    "love",       "the",        "love you",     "the a",
    "l",          "lo",         "ri",           "tr",
    "t",          "cafe",       "café",         "CAFÉ",
    "naive",      "uber",       "über",         "eclat",
    "don't",      "don",        "zz",           "river train",
    "love love",  "the the a",  "night",        "lift",
    "nothing",    "r t",        "a l t",        "love   you",
    "éc",         "rails ride", "you love the", "say\"hi",
    "don't love", "love *",     "( love )",     "the a love you the a love you l t r"};

class LyricsSearchOrder : public testing::LibraryDatabase {
  protected:
    void SetUp() override {
        LibraryDatabase::SetUp();
        // A library this small would be ranked through the index; ranked from memory here.
        store_.lyrics_ranks = std::make_shared<lyrics_index::LyricsRankCache>(
            lyrics_index::kLyricsRankCacheBytes, lyrics_index::kSnippetsPerRowPostings, 0);
        std::mt19937_64 random(7);
        for (std::int64_t id = 1; id <= kTracks; ++id) {
            add_track(id, "/m/" + std::to_string(id));
            // Every tenth text again as the one before it: equal ranks, ordered by id.
            const std::string text = id % 10 == 0 ? texts_.back() : lyrics_text(random);
            texts_.push_back(text);
            put_and_index(id, text);
        }
    }

    void put_and_index(std::int64_t id, const std::string& text) {
        ASSERT_TRUE(upsert_lyrics(
            store_, id,
            {domain::LyricsSource::Sidecar, StoredLyricsKind::Plain, text, std::nullopt}));
        auto rows = list_stored_lyrics(store_, id);
        ASSERT_TRUE(rows);
        auto written = write_lyrics_index_row(store_, id, text, *rows);
        ASSERT_TRUE(written);
        ASSERT_EQ(*written, LyricsIndexWrite::Written);
    }

    static std::string match_of(std::string_view query) {
        std::string match;
        SearchWords words(query);
        while (auto term = lyrics_match_expression(words)) {
            match += (match.empty() ? "" : " ") + *term;
        }
        return match;
    }

    std::vector<LyricsIndexHit> ranked_in_sqlite(const std::string& match, std::int64_t limit) {
        auto statement = db().prepare(kRankedInSqlite);
        EXPECT_TRUE(statement);
        EXPECT_TRUE(statement->bind_all(match, std::clamp<std::int64_t>(limit, 1, 200),
                                        kLyricsSnippetTokens));
        std::vector<LyricsIndexHit> hits;
        while (true) {
            auto more = statement->step();
            EXPECT_TRUE(more) << (more ? "" : more.error().text());
            if (!more || !*more) {
                break;
            }
            hits.push_back({*statement->int64_at(0), *statement->text_at(1)});
        }
        return hits;
    }

    // Every query at several limits, the search against the statement.
    void expect_same_hits(std::mt19937_64& random, const std::string& when) {
        const std::int64_t limits[] = {0, 1, 2, 5, 50, 200, 1'000};
        for (const auto& query : kQueries) {
            const auto match = match_of(query);
            ASSERT_FALSE(match.empty()) << query;
            const std::int64_t limit = limits[random() % std::size(limits)];
            const auto expected = ranked_in_sqlite(match, limit);
            auto got = search_lyrics_index(store_, match, limit);
            ASSERT_TRUE(got) << query << ": " << got.error().debug();
            EXPECT_EQ(*got, expected) << when << ", query \"" << query << "\", limit " << limit;
        }
    }

    static constexpr std::int64_t kTracks = 400;
    std::vector<std::string> texts_;
};

TEST_F(LyricsSearchOrder, TheSameHitsAsRankingInsideSqliteOnRandomQueriesAndLimits) {
    std::mt19937_64 random(11);
    for (int round = 0; round < 3; ++round) {
        expect_same_hits(random, "fresh index, round " + std::to_string(round));
    }
}

TEST_F(LyricsSearchOrder, TheSameHitsAfterTheIndexIsRewrittenEmptiedAndRefilled) {
    std::mt19937_64 random(13);
    // New texts for some tracks (their rows dropped by the trigger, then written again), some
    // tracks' lyrics deleted, which drops their rows and leaves gaps in the ids.
    for (std::int64_t id = 3; id <= kTracks; id += 7) {
        put_and_index(id, lyrics_text(random));
    }
    for (std::int64_t id = 5; id <= kTracks; id += 11) {
        ASSERT_TRUE(delete_lyrics_source(store_, id, domain::LyricsSource::Sidecar));
    }
    expect_same_hits(random, "after rewrites and deletes");

    ASSERT_TRUE(clear_lyrics_index(store_));
    for (std::int64_t id = 2; id <= kTracks; id += 3) {
        auto rows = list_stored_lyrics(store_, id);
        ASSERT_TRUE(rows);
        if (!rows->empty()) {
            ASSERT_TRUE(write_lyrics_index_row(store_, id, rows->front().content, *rows));
        }
    }
    expect_same_hits(random, "after emptying and refilling a third");
}

TEST_F(LyricsSearchOrder, TheSameHitsWhenThePhrasesKeptAreDroppedOrNeverKept) {
    std::mt19937_64 random(17);
    // No room for any phrase; room for a few, so that most searches drop some. The snippets made
    // both ways: by a query of the index per row, and over a table of the best rows alone.
    for (const std::size_t cap : {std::size_t{0}, std::size_t{4'096}}) {
        for (const std::size_t per_row : {std::size_t{0}, std::size_t{1'000'000'000}}) {
            store_.lyrics_ranks = std::make_shared<lyrics_index::LyricsRankCache>(cap, per_row, 0);
            const auto when = "cap " + std::to_string(cap) + ", snippets per row up to " +
                              std::to_string(per_row);
            expect_same_hits(random, when);
            expect_same_hits(random, when + ", again");
            EXPECT_LE(store_.lyrics_ranks->phrase_bytes(), cap);
        }
    }
    // Phrases of few rows ranked through the index.
    store_.lyrics_ranks = std::make_shared<lyrics_index::LyricsRankCache>(
        lyrics_index::kLyricsRankCacheBytes, lyrics_index::kSnippetsPerRowPostings, kTracks);
    expect_same_hits(random, "ranked through the index");
}

TEST_F(LyricsSearchOrder, TheSameSnippetsWhenTheBestRowsAreSplitOverPrivateTables) {
    std::mt19937_64 random(23);
    // Snippets always over private tables: one, a few (groups of unequal size), and as many as
    // the best 200 rows fill.
    for (const std::size_t tables : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
        store_.lyrics_ranks = std::make_shared<lyrics_index::LyricsRankCache>(
            lyrics_index::kLyricsRankCacheBytes, 0, 0, tables);
        const auto when = std::to_string(tables) + " snippet tables";
        expect_same_hits(random, when);
        expect_same_hits(random, when + ", again");
    }
}

TEST_F(LyricsSearchOrder, SearchesAtOnceShareThePrivateTablesAndGetTheirOwnSnippets) {
    // Fewer tables than searches: a search takes those free, or waits for one.
    store_.lyrics_ranks = std::make_shared<lyrics_index::LyricsRankCache>(
        lyrics_index::kLyricsRankCacheBytes, 0, 0, 2);
    const std::vector<std::string> queries = {"the", "love you", "a l t", "lo", "ri", "t"};
    std::vector<std::vector<LyricsIndexHit>> expected;
    for (const auto& query : queries)
        expected.push_back(ranked_in_sqlite(match_of(query), 200));
    std::vector<std::vector<std::string>> failures(queries.size());
    {
        std::vector<std::jthread> searches;
        for (std::size_t q = 0; q < queries.size(); ++q) {
            searches.emplace_back([&, q] {
                for (int round = 0; round < 5; ++round) {
                    auto got = search_lyrics_index(store_, match_of(queries[q]), 200);
                    if (!got)
                        failures[q].push_back(got.error().debug());
                    else if (*got != expected[q])
                        failures[q].push_back("other hits in round " + std::to_string(round));
                }
            });
        }
    }
    for (std::size_t q = 0; q < queries.size(); ++q)
        EXPECT_TRUE(failures[q].empty()) << queries[q] << ": " << failures[q].front();
}

TEST_F(LyricsSearchOrder, AChangeToTheIndexMadeBesideTheStoreIsSeenByTheNextSearch) {
    std::mt19937_64 random(19);
    expect_same_hits(random, "before");
    ASSERT_GT(store_.lyrics_ranks->phrase_bytes(), 0u) << "the phrases were kept";
    exec(db(), "DELETE FROM lyrics_fts WHERE rowid % 5 = 0");
    expect_same_hits(random, "after rows were deleted beside the store");
    exec(db(),
         "INSERT INTO lyrics_fts (rowid, text) VALUES (5, 'love love love you'), "
         "(10, 'the river train'), (15, 'café naïve éclat')");
    expect_same_hits(random, "after rows were added beside the store");
    // The same rows' texts changed, leaving the row count as it was.
    exec(db(), "UPDATE lyrics_fts SET text = 'you you love' WHERE rowid = 5");
    expect_same_hits(random, "after a row's text changed beside the store");
}

TEST_F(LyricsSearchOrder, TheSameHitsWhenRowsTheStoreRewroteAreReadAgainIntoWhatIsKept) {
    std::mt19937_64 random(29);
    auto& cache = *store_.lyrics_ranks;
    // An index row written anew through the store, its lyrics left as they are (no trigger).
    const auto rewrite = [&](std::int64_t id, const std::string& text) {
        auto rows = list_stored_lyrics(store_, id);
        ASSERT_TRUE(rows);
        auto written = write_lyrics_index_row(store_, id, text, *rows);
        ASSERT_TRUE(written);
        ASSERT_EQ(*written, LyricsIndexWrite::Written);
    };
    // A track pending again, whose row a rewrite then adds: its lyrics changed (the trigger
    // drops its row beside the rewrites), the phrases read again and kept.
    ASSERT_TRUE(upsert_lyrics(store_, 17,
                              {domain::LyricsSource::Sidecar, StoredLyricsKind::Plain,
                               "river train river", std::nullopt}));
    expect_same_hits(random, "kept before the rewrites");
    const struct {
        const char* what;
        std::vector<std::int64_t> ids;
        std::string text;  // empty: a random text per row
    } rounds[] = {
        {"one row's new words", {9}, ""},
        {"rows first and last", {1, kTracks}, ""},
        {"a row its words left", {2}, "the"},
        {"a row left without tokens", {3}, "…"},
        {"a row of a pending track added", {17}, "river train river love"},
        {"the same row twice", {4, 4}, ""},
        {"more rows than are read again, which drops what is kept midway",
         [] {
             std::vector<std::int64_t> ids;
             for (std::int64_t id = 1; id <= 300; ++id)
                 ids.push_back(id);
             return ids;
         }(),
         ""},
    };
    for (const auto& round : rounds) {
        const auto followed = cache.rewrites_followed();
        for (const auto id : round.ids)
            rewrite(id, round.text.empty() ? lyrics_text(random) : round.text);
        EXPECT_GT(cache.rewrites_followed(), followed) << round.what;
        expect_same_hits(random, round.what);
    }
    // A change beside the store in between: the rewrite after it drops what is kept.
    exec(db(), "DELETE FROM lyrics_fts WHERE rowid = 12");
    const auto followed = cache.rewrites_followed();
    rewrite(13, lyrics_text(random));
    EXPECT_EQ(cache.rewrites_followed(), followed) << "followed over a change beside the store";
    expect_same_hits(random, "a rewrite after a change beside the store");
    rewrite(14, lyrics_text(random));
    EXPECT_GT(cache.rewrites_followed(), followed) << "the next rewrite is followed again";
    expect_same_hits(random, "the rewrite after that");
}

TEST_F(LyricsSearchOrder, RewritesWhileSearchesRunLeaveWhatIsKeptAsTheIndexIs) {
    // Searches keeping and reading again what the rewrites mark, and the rewrites moving it on,
    // all at once; once they end, every search answers as the statement does.
    std::mt19937_64 random(31);
    expect_same_hits(random, "before");
    std::vector<std::string> texts;
    for (int i = 0; i < 80; ++i)
        texts.push_back(lyrics_text(random));
    std::vector<std::vector<std::string>> failures(3);
    {
        std::atomic<bool> writing = true;
        std::vector<std::jthread> searches;
        for (std::size_t s = 0; s < failures.size(); ++s) {
            searches.emplace_back([&, s] {
                const std::vector<std::string> queries = {"the", "love you", "lo", "a l t"};
                for (std::size_t round = 0; writing || round < 2; ++round) {
                    const auto& query = queries[(round + s) % queries.size()];
                    if (auto got = search_lyrics_index(store_, match_of(query), 200); !got)
                        failures[s].push_back(got.error().debug());
                }
            });
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto id = static_cast<std::int64_t>(i * 37 % kTracks) + 1;
            auto rows = list_stored_lyrics(store_, id);
            EXPECT_TRUE(rows && write_lyrics_index_row(store_, id, texts[i], *rows)) << id;
        }
        writing = false;
    }
    for (const auto& search : failures)
        EXPECT_TRUE(search.empty()) << search.front();
    expect_same_hits(random, "after the rewrites beside the searches");
    expect_same_hits(random, "again");
}

TEST(LyricsQuotedPhrases, OnlyQuotedPhrasesOneSpaceApartAreTakenApart) {
    using Phrases = std::vector<std::string_view>;
    const struct {
        std::string_view match;
        std::optional<Phrases> phrases;
        const char* why;
    } cases[] = {
        {R"("love"*)", Phrases{R"("love"*)"}, "one prefix phrase"},
        {R"("love"* "you"*)", Phrases{R"("love"*)", R"("you"*)"}, "two phrases"},
        {R"("say""hi"*)", Phrases{R"("say""hi"*)"}, "a doubled quote stays inside"},
        {R"("a" "b")", Phrases{R"("a")", R"("b")"}, "phrases without a star"},
        {R"(""""*)", Phrases{R"(""""*)"}, "a phrase of one quote"},
        {"love*", std::nullopt, "a bare word"},
        {R"("love"* OR "you"*)", std::nullopt, "an operator"},
        {R"("love"*  "you"*)", std::nullopt, "two spaces"},
        {R"("love"*"you"*)", std::nullopt, "no space"},
        {R"("love"* )", std::nullopt, "a space at the end"},
        {R"("love)", std::nullopt, "no closing quote"},
        {R"(""*)", std::nullopt, "an empty phrase"},
        {R"(NEAR("a" "b"))", std::nullopt, "a group"},
        {"", std::nullopt, "nothing"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(lyrics_index::quoted_phrases(row.match), row.phrases) << row.why;
}

TEST_F(LyricsSearchOrder, HitsOfOneRowAndOfNoRow) {
    ASSERT_TRUE(clear_lyrics_index(store_));
    for (const auto& query : {"love", "zz love", "nothing"}) {
        auto got = search_lyrics_index(store_, match_of(query), 50);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->empty()) << query;
    }
    put_and_index(kTracks, "only love here");
    for (const auto& query : {"love", "only here", "nothing"}) {
        const auto match = match_of(query);
        auto got = search_lyrics_index(store_, match, 50);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, ranked_in_sqlite(match, 50)) << query;
    }
}

}  // namespace
}  // namespace zuno::store
