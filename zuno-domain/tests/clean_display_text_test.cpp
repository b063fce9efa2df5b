/*
 * Checks two cleaners for text that is to be shown: one returns a cleaned copy cut to a byte
 * budget, the other edits a string in place into a single trimmed line. They differ on line breaks
 * and tabs, which the first deletes and the second turns into spaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::domain {
namespace {

// The budget counts bytes of UTF-8, not characters.
struct CleanCase {
    const char* reason;
    std::string input;
    std::size_t budget;
    std::string expected;
};

// The ellipsis takes three bytes of the budget. In the case with budget 6, the text has 7 bytes,
// which leaves 3 for text; the first accented letter would end at byte 4, so the cut falls back to
// "ab".
TEST(CleanDisplayText, RemovesControlAndDirectionMarksThenCutsToBudget) {
    const std::string a160(160, 'a');
    const std::string a161(161, 'a');
    const CleanCase cases[] = {
        {"plain text is untouched", "Blue Train", kNoTextBudget, "Blue Train"},
        {"tab and line breaks are removed, not replaced", "Side\tA\r\nmix", kNoTextBudget,
         "SideAmix"},
        {"C1 controls go too", "a\u0085b\u009fc", kNoTextBudget, "abc"},
        {"bidirectional overrides and isolates go", "\u202Eevil\u2066x\u2069", kNoTextBudget,
         "evilx"},
        {"arabic letter mark and LRM/RLM go", "a\u061Cb\u200Ec\u200Fd", kNoTextBudget, "abcd"},
        {"line and paragraph separators go", "a\u2028b\u2029c", kNoTextBudget, "abc"},
        {"zero-width space is not a display control", "a\u200Bb", kNoTextBudget, "a\u200Bb"},
        {"exactly the budget stays whole", a160, 160, a160},
        {"one byte over is cut to budget-3 plus ellipsis", a161, 160,
         std::string(157, 'a') + "\u2026"},
        {"cut never splits a character", "ab\u00e9\u00e9x", 6, "ab\u2026"},
        {"budget below 3 keeps only the ellipsis", "abcdef", 2, "\u2026"},
        {"cleaning happens before measuring", "ab\ncd", 4, "abcd"},
        {"empty text", "", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_display_text(c.input, c.budget), c.expected) << c.reason;
    }
}

// The stray byte FF stays while the control character after it is still removed, so ill-formed
// input does not stop the cleaning.
TEST(CleanDisplayText, MalformedBytesArePassedThrough) {
    std::string bad = "a\xff\x01z";
    EXPECT_EQ(clean_display_text(bad), "a\xffz");
}

// Each break character gives its own space, so CR LF leaves two, and inner runs are not joined.
TEST(CleanSingleLineText, LineBreaksBecomeSpacesControlsGoAndTheEndsAreTrimmed) {
    const std::pair<std::string, std::string> cases[] = {
        {"\tRoad\n", "Road"},
        {"first\nsecond\r\nthird", "first second  third"},
        {"a\tb", "a b"},
        {"\u202Eevil\u0007 name", "evil name"},
        {"\u00a0\u3000 wide \u2003", "wide"},
        {"../../etc/passwd", "../../etc/passwd"},
        {" \t\r\n ", ""},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        // The function changes its argument, and the cases are const, so it works on a copy.
        std::string text = input;
        clean_single_line_text(text);
        EXPECT_EQ(text, expected) << input;
    }
}

}  // namespace
}  // namespace zuno::domain
