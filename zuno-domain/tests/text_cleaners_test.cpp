/*
 * Runs each input through both text cleaners and compares the results side by side. They agree on
 * dropping zero-width, tag and bidi characters and on showing an invalid byte as U+FFFD, and
 * differ on controls and line separators.
 */
#include <gtest/gtest.h>

#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/strip_log_text.hpp"

namespace zuno::domain {
namespace {

struct CleanCase {
    std::string_view input;
    std::string_view log_text;   // strip_log_text
    std::string_view invisible;  // strip_invisible_chars
    const char* why;
};

TEST(TextCleaners, TheTwoCleanersDifferOnControlCharacters) {
    // Removing a control and replacing it with a space give different lengths: "a\x01z\x7f"
    // becomes "az" for the log but "a z " for the other cleaner, whose trailing space is not
    // trimmed. Tab and line feed stay only in the log text.
    const CleanCase cases[] = {
        {"plain text", "plain text", "plain text", "ordinary text is kept"},
        {"a\tb\nc", "a\tb\nc", "a b c",
         "tab and line feed: kept for the log, spaces for crash text"},
        {"a\rb", "ab", "a b", "carriage return: removed for the log, a space for crash text"},
        {"a\x01z\x7f", "az", "a z ", "other C0 controls and DEL"},
        {"a\u2028b\u2029c", "a\nb\nc", "a b c", "line and paragraph separators"},
        {"a\u0085b", "a\nb", "a b", "NEL is a line feed for the log, a C1 control elsewhere"},
        {"a\u200bb\u200dc", "abc", "abc", "zero-width space and joiner dropped by both"},
        {"\ufeffx\u00ady", "xy", "xy", "BOM and soft hyphen"},
        {"x\U000E0041y", "xy", "xy", "tag characters"},
        {"\u202eevil", "evil", "evil", "bidi override"},
        {"caf\u00e9 \u00a0\u65e5\u672c", "caf\u00e9 \u00a0\u65e5\u672c",
         "caf\u00e9 \u00a0\u65e5\u672c", "letters of every script and no-break space stay"},
        {"\U0001F44D\uFE0F", "\U0001F44D", "\U0001F44D", "variation selector dropped, emoji kept"},
        {"bad\xffutf8", "bad\uFFFDutf8", "bad\uFFFDutf8", "an invalid byte becomes U+FFFD"},
        {"", "", "", "empty text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_log_text(c.input), c.log_text) << c.why;
        EXPECT_EQ(strip_invisible_chars(c.input), c.invisible) << c.why;
    }
}

}  // namespace
}  // namespace zuno::domain
