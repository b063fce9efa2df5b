// The catalogue index's text filter against SQLite's own LIKE. For a table of cases and for many
// random texts made of the bytes that matter (letters in both cases, LIKE's special characters,
// accents, white space, malformed UTF-8, NUL), keeping a text must be SQLite's answer to
// `text LIKE pattern ESCAPE '\'` with the screens' pattern of the filter text.
#include <gtest/gtest.h>

#include <random>

#include "index/like_text.hpp"
#include "index/smart_facts.hpp"
#include "lib/sqlite/rows.hpp"
#include "smart/smart_query.hpp"
#include "store_test_support.hpp"
#include "zuno/store/folder_paths.hpp"

namespace zuno::store {
namespace {

using index::like_filter;
using index::like_folded;
using index::LikeFilter;

// SQLite's answer, with the statements' condition: no pattern keeps every row.
bool sqlite_keeps(sqlite::Connection& db, std::string_view text, const std::string& filter) {
    const auto pattern = like_contains_pattern(filter);
    if (!pattern)
        return true;
    auto answer = sqlite::one_value<std::int64_t>(db, "SELECT ?1 LIKE ?2 ESCAPE '\\'", "no answer",
                                                  std::string(text), *pattern);
    if (!answer)
        throw std::runtime_error(answer.error().text());
    return *answer == 1;
}

bool index_keeps(std::string_view text, const std::string& filter) {
    const auto made = like_filter(filter);
    if (made.kind == LikeFilter::Kind::Declined)
        throw std::runtime_error("declined: " + filter);
    return made.keeps(like_folded(text));
}

TEST(LikeText, KeepsWhatSqliteLikeKeeps) {
    auto db = testing::connect(":memory:");
    struct Case {
        std::string text, filter;
        bool kept;
        const char* why;
    };
    const Case cases[] = {
        {"Night Transit", "night", true, "ASCII letters match either case"},
        {"NIGHT", "nIgHt", true, "in both texts"},
        {"Ni ght", "night", false, "a contained text, not letters apart"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false, "e-acute does not find E-acute"},
        {"\xC3\x89t\xC3\xA9", "t\xC3\xA9", true, "but finds itself"},
        {"Emile", "\xC3\xA9mile", false, "accents are not folded"},
        {"50% Off", "50%", true, "% is a literal"},
        {"5000", "50%", false, "and matches no other text"},
        {"axb", "a_b", false, "_ is a literal"},
        {"a_b", "A_B", true, "found as itself"},
        {"back\\slash", "\\", true, "a backslash finds a backslash"},
        {"abc", "  b\t", true, "the filter text is trimmed"},
        {"abc",
         "\xC2\xA0"
         "b",
         true, "of Unicode white space too"},
        {"anything", "   ", true, "blanks filter nothing"},
        {"", "a", false, "an empty text holds nothing"},
        {std::string("ab\0cd", 5), "cd", false, "a text ends at its first NUL byte"},
        {std::string("ab\0cd", 5), "ab", true, "before it"},
        {"x\xC0\xAFy", "\xEF\xBF\xBD", true, "an overlong form reads as U+FFFD"},
        {"x\xED\xA0\x80y", "x\xEF\xBF\xBDy", true, "so does a surrogate"},
        {"x\x80y", "x\xC2\x80y", true, "a stray continuation byte reads as its own value"},
        {"\xC3\xA9", "\xC3", false, "a lead byte alone is U+FFFD, not the start of another"},
        {"\xC3", "\xEF\xBF\xBD", true, "and finds U+FFFD"},
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", true, "beyond U+10FFFF still finds itself"},
        {"\xFE\x81\x81", "\xC1\x81", true, "two malformed forms that both read as U+FFFD"},
        {"\xF8\x88\x80\x80\x80", "\xF8\x88\x80\x80\x81", false,
         "characters beyond U+10FFFF keep their own values"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlite_keeps(db, c.text, c.filter), c.kept) << "SQLite itself: " << c.why;
        EXPECT_EQ(index_keeps(c.text, c.filter), c.kept) << c.why;
    }
}

// The bytes that matter to LIKE: letters in both cases, its special characters, accents, white
// space, malformed UTF-8 and NUL.
const std::vector<std::string>& text_pieces() {
    static const std::vector<std::string> pieces = {
        "a",
        "A",
        "b",
        "B",
        "z",
        "Z",
        "%",
        "_",
        "\\",
        " ",
        "\t",
        "\xC2\xA0",
        "1",
        "\xC3\xA9",
        "\xC3\x89",
        "\xC3",
        "\xA9",
        "\x80",
        "\xC2\x80",
        "\xC0\xAF",
        "\xEF\xBF\xBD",
        "\xED\xA0\x80",
        "\xE2\x82\xAC",
        "\xF0\x9F\x8E\xB8",
        "\xF8\x88\x80\x80\x80",
        "\xFE",
        "\xFF",
        std::string(1, '\0'),
    };
    return pieces;
}

TEST(LikeText, AgreesWithSqliteOnRandomTexts) {
    auto db = testing::connect(":memory:");
    const auto& pieces = text_pieces();
    std::mt19937_64 random(20261220);
    const auto make = [&](std::size_t most) {
        std::string text;
        const std::size_t count = random() % (most + 1);
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        return text;
    };
    int compared = 0;
    for (int i = 0; i < 20'000; ++i) {
        const auto text = make(8);
        auto filter = make(3);
        if (like_filter(filter).kind == LikeFilter::Kind::Declined)
            continue;
        ++compared;
        ASSERT_EQ(index_keeps(text, filter), sqlite_keeps(db, text, filter))
            << "text " << ::testing::PrintToString(text) << " filter "
            << ::testing::PrintToString(filter);
    }
    EXPECT_GT(compared, 10'000) << "most filters are answered, not declined";
}

TEST(LikeText, LeavesNulAndVeryLongFiltersToTheStatement) {
    EXPECT_EQ(like_filter(std::string("a\0b", 3)).kind, LikeFilter::Kind::Declined);
    EXPECT_EQ(like_filter(std::string(20'000, 'a')).kind, LikeFilter::Kind::Declined);
    EXPECT_EQ(like_filter(std::nullopt).kind, LikeFilter::Kind::None);
    EXPECT_EQ(like_filter(std::string(" \n ")).kind, LikeFilter::Kind::None);
    EXPECT_EQ(like_filter(std::string(" Ab ")).folded, "ab");
}

// A contains test over a whole column of the smart rule facts, one search over its folded texts
// end to end, keeps exactly the texts SQLite's LIKE keeps: a match that runs from one text into
// the next (the texts are short and their letters few, so many do) keeps neither, NULL keeps
// nothing and the empty text keeps every text but NULL.
TEST(LikeText, AColumnSearchedEndToEndKeepsWhatSqliteLikeKeeps) {
    auto db = testing::connect(":memory:");
    const auto& pieces = text_pieces();
    std::mt19937_64 random(20261221);
    const auto make = [&](std::size_t most) {
        std::string text;
        const std::size_t count = random() % (most + 1);
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        return text;
    };
    index::SmartFacts::TextColumn column;
    std::vector<std::optional<std::string>> texts;
    for (int i = 0; i < 400; ++i) {
        texts.push_back(random() % 9 == 0 ? std::nullopt : std::optional(make(4)));
        column.push(texts.back());
    }
    for (int i = 0; i < 300; ++i) {
        auto part = i == 0 ? std::string() : make(2);
        if (part.find('\0') != std::string::npos)
            continue;
        std::vector<std::uint8_t> flags(texts.size(), 0);
        column.mark_containing(like_folded(part), flags);
        for (std::size_t t = 0; t < texts.size(); ++t) {
            bool kept = false;
            if (texts[t]) {
                auto answer = sqlite::one_value<std::int64_t>(
                    db, "SELECT ?1 LIKE ?2 ESCAPE '\\'", "no answer", *texts[t],
                    "%" + smart::escape_like_text(part) + "%");
                ASSERT_TRUE(answer) << answer.error().text();
                kept = *answer == 1;
            }
            ASSERT_EQ(flags[t] != 0, kept) << "text " << ::testing::PrintToString(texts[t])
                                           << " part " << ::testing::PrintToString(part);
        }
    }
}

}  // namespace
}  // namespace zuno::store
