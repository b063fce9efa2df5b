/*
 * Checks lowercasing letter by letter and collapsing white space, first on chosen cases and then
 * on random text. The fixed cases pin down the results for single characters and for white space.
 * The random tests take joining the white space and then lowercasing as the reference, and require
 * collapse_whitespace to give the same bytes as those two steps. The generators have fixed seeds,
 * so a failing text number can be reached again by running the test again.
 */
#include <gtest/gtest.h>

#include <random>

#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/text/char_lowercase.hpp"

namespace zuno::domain {
namespace {

// The texts are C strings and end at the first NUL, so a case with a NUL inside cannot be written
// in this form; the random ASCII test covers that byte.
struct TextCase {
    const char* reason;
    const char* input;
    const char* expected;
};

TEST(LowercaseEachChar, MapsEachCharacterWithoutFolding) {
    const TextCase cases[] = {
        {"ASCII letters", "NorthWind", "northwind"},
        {"an accented capital becomes its accented small letter", "ÉCHO", "écho"},
        {"the sharp s stays one letter", "Straße", "straße"},
        {"STRASSE stays double s", "STRASSE", "strasse"},
        {"capital I with dot above becomes i and a combining dot", "\xC4\xB0stanbul",
         "i\xCC\x87stanbul"},
        {"capital sigma is always the small sigma, even at a word's end", "ΟΔΟΣ", "οδοσ"},
        {"a final sigma stays as it is", "οδος", "οδος"},
        {"invalid bytes are kept",
         "A\xFF"
         "B",
         "a\xFF"
         "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::lowercase_each_char(c.input), c.expected) << c.reason;
}

TEST(CollapseWhitespace, JoinsWordsWithSingleSpacesAndLowercases) {
    const TextCase cases[] = {
        {"runs of spaces become one, ends trimmed", "  The   BAND ", "the band"},
        {"tabs, line breaks and no-break spaces are white space",
         "a\t\nb\xC2\xA0"
         "c",
         "a b c"},
        {"ideographic and narrow spaces too", "\xE3\x80\x80x\xE2\x80\xAFy", "x y"},
        {"only white space gives the empty text", " \xC2\x85 ", ""},
        {"the zero width space is no white space",
         "a\xE2\x80\x8B"
         "b",
         "a\xE2\x80\x8B"
         "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collapse_whitespace(c.input), c.expected) << c.reason;
}

TEST(CollapseWhitespace, AsciiTextGivesWhatTheUnicodeStepsGive) {
    // Every ASCII byte, control characters and NUL included, in seeded random texts.
    std::mt19937 random(7);
    // Both ends are included, so 0x7F is drawn too. The distribution is over int because the
    // standard does not allow char as its type; the result is cast afterwards.
    std::uniform_int_distribution<int> byte(0, 0x7F);
    // Zero is a possible length, so empty texts are among the inputs.
    std::uniform_int_distribution<int> length(0, 24);
    for (int n = 0; n < 5'000; ++n) {
        std::string input(static_cast<std::size_t>(length(random)), '\0');
        for (auto& c : input) {
            c = static_cast<char>(byte(random));
        }
        // An ASSERT ends the test at the first text that differs, instead of printing up to 5000
        // failures.
        ASSERT_EQ(collapse_whitespace(input),
                  text::lowercase_each_char(text::join_white_space_runs(input)))
            << "text " << n;
    }
}

TEST(CollapseWhitespace, MixedTextGivesWhatTheUnicodeStepsGive) {
    // Seeded random texts of ASCII, Unicode white space, letters with special mappings and
    // ill-formed bytes (a lone continuation, a truncated sequence, a byte that never appears).
    const std::vector<std::string> pieces{"a",        "Z",
                                          " ",        "\t",
                                          "\xC2\xA0", "\xE3\x80\x80",
                                          "\xC2\x85", "\xC3\x89",
                                          "\xCE\xA3", "\xC4\xB0",
                                          "\xC3\x9F", "\xE1\xBA\x9E",
                                          "\x80",     "\xE2\x82",
                                          "\xFF",     "\xF0\x9F\x8E\xB5"};
    std::mt19937 random(11);
    for (int n = 0; n < 5'000; ++n) {
        std::string input;
        // Takes 0 to 11 pieces. Neighbours can merge into something new: the truncated E2 82
        // followed by the lone 80 makes one well-formed character.
        for (auto k = random() % 12; k > 0; --k) {
            input += pieces[random() % pieces.size()];
        }
        ASSERT_EQ(collapse_whitespace(input),
                  text::lowercase_each_char(text::join_white_space_runs(input)))
            << "text " << n;
    }
}

// Shows that joining leaves the capitals alone, so the lowercasing in the reference above really
// is a separate step.
TEST(JoinWhiteSpaceRuns, KeepsCase) {
    EXPECT_EQ(text::join_white_space_runs("\xC2\xA0 Live \t at\xE3\x80\x80Home "), "Live at Home");
}

}  // namespace
}  // namespace zuno::domain
