// The search box language: each row is a text, the parsed value it must give, and why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zuno/store/search_syntax.hpp"

namespace zuno::store {
namespace {

// A row passes only if the whole parsed query equals `expected`, so a field the row leaves unset
// also asserts that the parser left it at its default. `reason` plays no part in the comparison
// and is printed only when the row fails.
struct SyntaxCase {
    std::string reason;
    std::string text;
    SearchQuery expected;
};

// Builds the expected value for tokens that end up as plain words: the terms keep the given order
// and repeats, and every other field stays at its default. Rows for refused filters use it too,
// since such a token comes back whole as a word.
SearchQuery words(std::vector<std::string> terms) {
    SearchQuery q;
    q.terms = std::move(terms);
    return q;
}

// `fill` runs before this returns, so a lambda passed here may capture its caller's locals by
// reference, as `rating` does.
SearchQuery with(std::function<void(SearchQuery&)> fill) {
    SearchQuery q;
    fill(q);
    return q;
}

// Bounds are in half stars, so 4.5 stars is 9 and the full range is 0 to 10. An open side still
// gets its end value: `>=4` gives 8 and 10, `<=2` gives 0 and 4. `lo` may exceed `hi`, which the
// crossing case needs for 8 and 4.
SearchQuery rating(int lo, int hi) {
    return with([&](SearchQuery& q) {
        q.rating_min = static_cast<std::uint8_t>(lo);
        q.rating_max = static_cast<std::uint8_t>(hi);
    });
}

TEST(SearchSyntax, ParsesEachCase) {
    // Longer than the 100 characters a word may keep, so the cut shows in the result.
    const std::string w150(150, 'w');
    const std::vector<SyntaxCase> cases = {
        {"empty text", "", {}},
        {"white space only, Unicode blanks included", " \t\u3000 ", {}},
        {"plain words in order", "pink  floyd", words({"pink", "floyd"})},
        {"a quoted value with blanks, then bounds and a flag",
         "artist:\"Pink Floyd\" year:1970..1979 is:liked", with([](SearchQuery& q) {
             // The quotes are dropped and the blank between them does not end the token, so one
             // artist value comes out and no terms.
             q.artists = {"Pink Floyd"};
             q.year_min = 1970;
             q.year_max = 1979;
             q.liked = true;
         })},
        {"a token that begins with a quote is taken literally", "\"artist:Pink\"",
         words({"artist:Pink"})},
        {"quoted runs go to the words split at blanks", "\"dark side\"", words({"dark", "side"})},
        {"keys ignore ASCII case, values keep theirs", "ARTIST:Abba",
         with([](SearchQuery& q) { q.artists = {"Abba"}; })},
        {"a known key without a value adds nothing", "artist:", {}},
        {"a lone quote starts an empty token, which is dropped", "\"", {}},
        {"an empty key sends the token to the words", ":abba", words({":abba"})},
        {"an unknown key sends the token to the words", "foo:bar", words({"foo:bar"})},
        {"only the first colon splits", "artist:a:b",
         with([](SearchQuery& q) { q.artists = {"a:b"}; })},
        {"album, genre and label values, repeats kept", "album:x genre:y label:z label:z",
         with([](SearchQuery& q) {
             q.albums = {"x"};
             q.genres = {"y"};
             // Values are appended for each token, so a label given twice must appear twice.
             q.labels = {"z", "z"};
         })},
        {"an open lower year bound", "year:2000..",
         with([](SearchQuery& q) { q.year_min = 2000; })},
        {"an open upper year bound", "year:..1980",
         with([](SearchQuery& q) { q.year_max = 1980; })},
        {"both ends of a range empty", "year:..", words({"year:.."})},
        {"a year that is no number", "year:abc", words({"year:abc"})},
        {"a year above 9999", "year:12345", words({"year:12345"})},
        {"greater than moves the lower bound up by one", "year:>2000",
         with([](SearchQuery& q) { q.year_min = 2001; })},
        {"less than moves the upper bound down by one", "year:<2000",
         with([](SearchQuery& q) { q.year_max = 1999; })},
        {"year tokens narrow; nothing checks min <= max", "year:1990 year:1995..2000",
         with([](SearchQuery& q) {
             // `year:1990` sets both bounds to 1990. The range 1995..2000 then raises the lower
             // bound to 1995 but cannot lift the upper one above 1990, so the bounds end up
             // crossed.
             q.year_min = 1995;
             q.year_max = 1990;
         })},
        {"a signed bare year", "year:+1999", with([](SearchQuery& q) {
             // The plus sign is accepted as part of the number, and a year without a range sets
             // both bounds.
             q.year_min = 1999;
             q.year_max = 1999;
         })},
        {"half stars: 4.5 is 9", "rating:4.5", rating(9, 9)},
        {"at least 4 stars", "rating:>=4", rating(8, 10)},
        {"at most 2 stars", "rating:<=2", rating(0, 4)},
        {"a range of stars", "rating:1..3", rating(2, 6)},
        {"below zero cannot be read", "rating:<0", words({"rating:<0"})},
        {"above five cannot be read", "rating:>5", words({"rating:>5"})},
        {"a reversed range cannot be read", "rating:4..3", words({"rating:4..3"})},
        {"a fraction other than .0 or .5", "rating:3.2", words({"rating:3.2"})},
        {"six stars is over the top", "rating:6", words({"rating:6"})},
        {"rating ranges intersect and may cross", "rating:>=4 rating:<=2", rating(8, 4)},
        {"flags ignore ASCII case", "is:Lossless", with([](SearchQuery& q) { q.lossless = true; })},
        {"an unknown flag", "is:foo", words({"is:foo"})},
        {"a word is cut to 100 characters", w150, words({std::string(100, 'w')})},
        {"a quote left open runs to the end", "\"abc def", words({"abc", "def"})},
        {"characters, not bytes, are counted when cutting",
         "artist:" + std::string(50, 'x') + std::string(60 * 1, 'y') + "é",
         with([](SearchQuery& q) { q.artists = {std::string(50, 'x') + std::string(50, 'y')}; })},
        {"punctuation stays a word", "!!! -", words({"!!!", "-"})},
    };
    // The checks are EXPECTs, so one failing row does not hide the rows after it.
    for (const auto& c : cases) {
        const auto parsed = parse_search_syntax(c.text);
        // The terms are compared alone first, so a difference in the words shows up apart from one
        // in the filters.
        EXPECT_EQ(parsed.terms, c.expected.terms) << c.reason;
        EXPECT_EQ(parsed, c.expected) << c.reason;
    }
}

TEST(SearchSyntax, ReadsOnlyTheFirst32Tokens) {
    std::string text;
    // Makes w0 to w39, eight tokens more than are read.
    for (int i = 0; i < 40; ++i)
        text += "w" + std::to_string(i) + " ";
    const auto parsed = parse_search_syntax(text);
    // An ASSERT, because `back()` on an empty list would be undefined.
    ASSERT_EQ(parsed.terms.size(), 32u);
    // Counting starts at w0, so the 32nd token is w31: the first tokens are kept and the later
    // ones dropped.
    EXPECT_EQ(parsed.terms.back(), "w31");
}

TEST(SearchSyntax, LyricsTermsArePrefixQueries) {
    // The explicit length of 13 keeps the two NUL bytes; without it the string would end at the
    // first one, after "love ".
    const std::string text = std::string("love \0\0 say\"s", 13) + " ";
    // Each call below takes the next usable word from this object, so the order of the three
    // expectations matters.
    SearchWords words(text);
    EXPECT_EQ(lyrics_match_expression(words), "\"love\"*");
    // A quote inside a word is doubled, as an FTS5 string requires, and the star stays outside the
    // closing quote to make it a prefix query.
    EXPECT_EQ(lyrics_match_expression(words), "\"say\"\"s\"*") << "NUL-only word skipped";
    // The trailing blank yields no further word, so the end is reported as no value instead of an
    // empty expression.
    EXPECT_EQ(lyrics_match_expression(words), std::nullopt);
}

}  // namespace
}  // namespace zuno::store
