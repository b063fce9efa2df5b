// lyrics_search through the headless host over a real library.db whose index the index task's
// own batches filled: the length check before everything, the setting, the words and their
// white space, the limit, the order and the snippet, a missing track, failures, and hostile
// queries that must give hits or none but never a database error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lyrics_index/lyrics_index_library.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/search_syntax.hpp"

namespace zuno::core::lyrics_index {
namespace {

using nlohmann::json;

// Asks lyrics_search through the host and checks its JSON answer against songs the test stored.
// song() stores a track and its words, index_all() then calls the task's batch function directly
// until it indexes nothing, and search() or search_refusal() gives the answer. Songs that are to
// be found must be stored before index_all(); those added later stay pending on purpose. No test
// here starts the task, so switching the setting off leaves the index filled, and an empty answer
// then comes from the setting alone.
class LyricsSearch : public testing::LyricsIndexLibrary {
  protected:
    // Every pending track indexed by the task's own batches.
    void index_all() {
        // One cursor serves the whole run of batches. ASSERT_TRUE returns from the function it
        // stands in, so the helper has to be void, and a failed batch ends the helper but not the
        // test that called it.
        IndexCursor cursor;
        for (;;) {
            auto batch = index_pending_lyrics(handle(), cursor);
            ASSERT_TRUE(batch) << batch.error().message();
            if (*batch == 0) {
                break;
            }
        }
    }
    std::int64_t song(const std::string& words) {
        const auto id = track(words);
        store_plain(id, words);
        return id;
    }
    // Keeps the order of the answer, so the order test can compare it as it is, while tests that
    // care only about which tracks were found sort it first.
    std::vector<std::int64_t> hit_ids(const json& answer) {
        std::vector<std::int64_t> ids;
        for (const auto& hit : answer["hits"]) {
            ids.push_back(hit["trackId"].get<std::int64_t>());
        }
        return ids;
    }
    void switch_off() {
        auto off = *settings().snapshot();
        off.lyrics.index_for_search = false;
        settings().replace(off);
    }
};

TEST_F(LyricsSearch, TheLengthComesFirstWhateverTheSetting) {
    song("café au lait");
    index_all();
    std::string accented;
    for (int i = 0; i < 200; ++i) {
        accented += "é";
    }
    // On must come first, since switch_off() has no way back. The query of 200 accented letters is
    // 400 bytes long and passes, and one letter more is refused in both rounds, so the length is
    // checked before the setting.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        if (!on) {
            switch_off();
        }
        const auto passed = search({{"query", accented}});
        EXPECT_EQ(passed["enabled"], on) << "200 characters of two bytes each pass";
        const auto refused = search_refusal({{"query", accented + "e"}});
        EXPECT_EQ(refused["code"], "IPC_INVALID_ARGUMENT");
        EXPECT_EQ(refused["message"], "Invalid argument: query is too long");
        EXPECT_EQ(refused["severity"], "warning");
    }
}

TEST_F(LyricsSearch, OffAnswersNothingWithoutTouchingTheDatabase) {
    song("love you");
    store_plain(track(), "never indexed");
    index_all();
    switch_off();
    // Empties the record of statements, so that what is checked after the search comes from the
    // search alone. The index still holds the words "love you", which the answer must leave out.
    statements();
    EXPECT_EQ(search({{"query", "love"}, {"limit", 5}}),
              json::parse(R"({"enabled": false, "pending": 0, "hits": []})"));
    EXPECT_TRUE(statements().empty());
}

TEST_F(LyricsSearch, WordsArePrefixesAndAllRequired) {
    const auto love = song("I love you so");
    const auto lovely = song("a lovely day");
    song("you and me");
    const auto accented = song("Café de la Música");
    const auto missing = song("a missing love song");
    // Set straight in the table to mark the track as missing. Its lyrics and its index entry stay,
    // so the cases list its id wherever its words match.
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + std::to_string(missing));
    index_all();
    const struct {
        std::string query;
        std::vector<std::int64_t> hits;
        const char* reason;
    } cases[] = {
        {"lov", {love, lovely, missing}, "a prefix finds love and lovely"},
        {"love you", {love}, "every word is required"},
        {"LOVE", {love, lovely, missing}, "case folded"},
        {"cafe musica", {accented}, "words without accents find the accented ones"},
        {"missing", {missing}, "a track missing on disk is still found"},
        {"zebra", {}, "no such word"},
    };
    for (const auto& c : cases) {
        auto ids = hit_ids(search({{"query", c.query}}));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.hits) << c.reason;
    }
}

TEST_F(LyricsSearch, WhiteSpaceOfEveryKindGivesNoSearchButThePendingCount) {
    song("love");
    index_all();
    store_plain(track(), "not yet");
    store_plain(track(), "nor this");
    std::string blank;
    // Seventeen white space characters go into one query, eleven of them outside ASCII. From
    // U+0085 up they take two or three bytes in UTF-8, so a check for single ASCII bytes would
    // take them for words.
    for (const char32_t c :
         {char32_t{0x09}, char32_t{0x0A}, char32_t{0x0B}, char32_t{0x0C}, char32_t{0x0D},
          char32_t{0x20}, char32_t{0x85}, char32_t{0xA0}, char32_t{0x1680}, char32_t{0x2000},
          char32_t{0x2005}, char32_t{0x200A}, char32_t{0x2028}, char32_t{0x2029}, char32_t{0x202F},
          char32_t{0x205F}, char32_t{0x3000}}) {
        domain::text::append_utf8(blank, c);
    }
    for (const std::string& query : {std::string(), std::string("   "), blank}) {
        statements();
        EXPECT_EQ(search({{"query", query}}),
                  json::parse(R"({"enabled": true, "pending": 2, "hits": []})"));
        // The two tracks stored after index_all() must still be counted, so a statement for the
        // count may appear here; just the search statement is ruled out.
        for (const auto& s : statements()) {
            EXPECT_FALSE(s.starts_with("SELECT rowid, snippet")) << "no search ran";
        }
    }
}

TEST_F(LyricsSearch, TheLimitIsFiftyByDefaultAndKeptWithinOneTo200) {
    // 230 matching songs are more than the largest limit, so an answer of 200 shows the cap and
    // not the end of the matches.
    for (int i = 0; i < 230; ++i) {
        song("love song");
    }
    index_all();
    const struct {
        json limit;
        std::size_t hits;
        const char* reason;
    } cases[] = {
        {nullptr, 50, "absent"},   {0, 1, "0 gives at least one"}, {1, 1, "one"},
        {200, 200, "the largest"}, {1'000, 200, "above 200"},      {4294967295u, 200, "u32 max"},
    };
    for (const auto& c : cases) {
        json args{{"query", "love"}};
        if (!c.limit.is_null()) {
            args["limit"] = c.limit;
        }
        EXPECT_EQ(search(args)["hits"].size(), c.hits) << c.reason;
    }
    EXPECT_EQ(search({{"query", "love"}, {"limit", nullptr}})["hits"].size(), 50u) << "null";
}

TEST_F(LyricsSearch, BestFirstThenByTrackIdWithMarkedSnippets) {
    const auto once_a = song("train and some other words here");
    const auto twice = song("train train");
    const auto once_b = song("train and some other words here");
    // Forty words stand on either side of river, far more than a snippet holds, so the snippet
    // must be cut at both ends and show an ellipsis at each.
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += "word" + std::to_string(i) + " ";
    }
    const std::string longer = twenty + twenty + "river " + twenty + twenty;
    const auto cut = song(longer);
    index_all();
    EXPECT_EQ(hit_ids(search({{"query", "train"}})),
              (std::vector<std::int64_t>{twice, once_a, once_b}))
        << "the denser match first; equal scores by ascending track id";

    const auto hits = search({{"query", "river"}})["hits"];
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["trackId"], cut);
    const auto snippet = hits[0]["snippet"].get<std::string>();
    EXPECT_NE(snippet.find("\x01river\x02"), std::string::npos) << snippet;
    EXPECT_TRUE(snippet.starts_with("…")) << snippet;
    EXPECT_TRUE(snippet.ends_with("…")) << snippet;
    std::size_t tokens = 0;
    store::SearchWords words(snippet);
    while (words.next()) {
        ++tokens;
    }
    EXPECT_LE(tokens, 14u) << snippet;

    const auto two = search({{"query", "train train"}})["hits"];
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two[0]["snippet"], "\x01train\x02 \x01train\x02") << "every matched token marked";
}

TEST_F(LyricsSearch, FailuresGiveTheirCodesAndNoHits) {
    song("love");
    index_all();
    const struct {
        std::string statement;
        std::string code;
    } cases[] = {
        {"SELECT rowid, snippet", "DB_SEARCH_FAILED"},
        {"SELECT COUNT(*) FROM lyrics_pending", "DB_FIND_TRACK_BY_ID_FAILED"},
    };
    for (const auto& c : cases) {
        // A commit beside the store first, so that no reader answers the count from memory: the
        // count runs beside the search, also when the search fails.
        sql().exec("UPDATE tracks SET updated_at = updated_at + 1");
        // Fails one of the two statements in each round. The search and the count carry different
        // codes, and the refusal must name the one that failed, also when the other gave a result.
        fail_statement([&](std::string_view sql) { return sql.starts_with(c.statement); });
        const auto refused = search_refusal({{"query", "love"}});
        EXPECT_EQ(refused["code"], c.code);
        EXPECT_EQ(refused["severity"], "high");
        EXPECT_EQ(refused["message"], "database operation failed (" + c.code + ")");
        EXPECT_FALSE(refused.contains("hits"));
        // Lifted after each round, so that the refusal after the loop comes from the renamed table
        // and not from a forced failure.
        fail_statement({});
    }
    // The table of pending tracks gone: the search itself answers, the count then fails.
    sql().exec("ALTER TABLE lyrics_pending RENAME TO lyrics_pending_gone");
    const auto refused = search_refusal({{"query", "love"}});
    EXPECT_EQ(refused["code"], "DB_FIND_TRACK_BY_ID_FAILED");
    EXPECT_FALSE(refused.contains("hits")) << "no partial answer";
}

TEST_F(LyricsSearch, HostileQueriesGiveHitsOrNoneButNeverADatabaseError) {
    const auto plain = song("say hi to the love of my life");
    // Holds as plain words what the query syntax uses as operators. The index column is also named
    // text, so text:love read as a column filter would find both love songs, while read as two
    // required words it finds just this one.
    const auto symbols = song("text: love (NEAR) a OR b ^ - * \"quoted\"");
    const auto hebrew = song("שלום עולם");
    const auto emoji = song("dance 🎵 all night");
    index_all();
    // Built with a length, since a string made from a literal NUL alone would come out empty.
    const std::string nul(1, '\0');
    // The expected ids tell a word from an operator. Neither love song begins with love, so ^love
    // read as a start anchor would find none; with the sign ignored it finds both.
    const struct {
        std::string query;
        std::vector<std::int64_t> hits;
        const char* reason;
    } cases[] = {
        {"say\"hi", {plain}, "a quote inside a word is doubled: the phrase say hi"},
        {"\"", {}, "a lone quote"},
        {"\"\"\"\"", {}, "quotes only"},
        {"*", {}, "a lone star"},
        {"love*", {plain, symbols}, "a star of the user is a character, not an operator"},
        {"NEAR(a b)", {symbols}, "NEAR is a word here"},
        {"a OR b", {symbols}, "OR is a required word, not an alternative"},
        {"text:love", {symbols}, "no column filter"},
        {"^love", {plain, symbols}, "no start anchor"},
        {"-love", {plain, symbols}, "no exclusion"},
        {"(", {}, "an open bracket"},
        {")", {}, "a close bracket"},
        {":", {}, "a colon"},
        {"lo" + nul + "ve", {plain, symbols}, "a NUL inside a word is removed"},
        {nul + nul + nul, {}, "a word of only NULs gives no term"},
        {std::string(200, '"'), {}, "200 quotes"},
        {"שלום", {hebrew}, "right-to-left text"},
        {"🎵", {}, "an emoji is no token"},
        {"dance 🎵", {emoji}, "an emoji beside a word"},
    };
    for (const auto& c : cases) {
        auto outcome = host().invoke("lyrics_search", json{{"query", c.query}});
        ASSERT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
        auto ids = hit_ids(outcome.value());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.hits) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::core::lyrics_index
