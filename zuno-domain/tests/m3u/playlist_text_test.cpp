/*
 * Checks the cleaners that turn free text into something that fits on one playlist line. One
 * collapses separator runs and cuts to a character limit, one makes a single line without merging
 * runs, and one treats paths more gently, since changing a space in a file name would name another
 * file.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {
namespace {

TEST(PlaylistText, CollapseJoinsRunsAndStaysWithinTheLimit) {
    // A separator run is written as one space only when another character follows it and both fit.
    // With limit 3, "ab cd" therefore gives "ab", not "ab ".
    const struct {
        const char* reason;
        std::string in;
        std::size_t limit;
        std::string out;
    } cases[] = {
        {"separators at the ends vanish", " \t a \r\n", 300, "a"},
        {"inner runs become one space", "a \t\u2028\u2029\u202A\u2066 b", 300, "a b"},
        {"no-break and ideographic spaces separate", "a\u00A0\u3000b", 300, "a b"},
        {"controls separate",
         "a\x01\u0085"
         "b",
         300, "a b"},
        {"only separators", " \u2069 ", 300, ""},
        {"the limit counts the joining space", "ab cd", 4, "ab c"},
        {"a space that would end the text is not added", "ab cd", 3, "ab"},
        {"the limit counts characters, not bytes", "\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9"},
        {"zero limit", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collapse_playlist_text(c.in, c.limit), c.out) << c.reason;
    }
    std::string long_title;
    for (int i = 0; i < 100; ++i) {
        long_title += "ab ";
    }
    long_title += std::string(100, 'x');  // 400 characters
    // The 300th character would be a space, so the cut text ends one earlier, at 299 characters
    // and on a "b".
    const std::string cut = collapse_playlist_text(long_title, 300);
    EXPECT_LE(text::count_code_points(cut), 300u);
    EXPECT_NE(cut.back(), ' ');
}

TEST(PlaylistText, SingleLineAndPathLineCleaners) {
    EXPECT_EQ(single_line_text("  Title\nwith\ttabs  "), "Title with tabs");
    EXPECT_EQ(single_line_text("a\u00A0\u3000b"), "a  b") << "runs are not merged";
    EXPECT_EQ(single_line_text("\u2028"), "");

    // Only controls and the line and paragraph separators inside a path become spaces, one for
    // each. Other white space is kept inside and trimmed at the ends.
    const struct {
        const char* reason;
        std::string in;
        std::string out;
    } paths[] = {
        {"no-break space in a file name stays", "/m/a\u00A0b.flac", "/m/a\u00A0b.flac"},
        {"ideographic space stays", "/m/\u97F3\u3000\u697D.flac", "/m/\u97F3\u3000\u697D.flac"},
        {"plain spaces stay", "/m/My Song.mp3", "/m/My Song.mp3"},
        {"a line feed would cut the line", "/m/a\nb.mp3", "/m/a b.mp3"},
        {"carriage return and tab are controls", "/m/a\rb\tc.mp3", "/m/a b c.mp3"},
        {"line and paragraph separators", "/m/a\u2028b\u2029c.mp3", "/m/a b c.mp3"},
        {"next line is a C1 control", "/m/a\u0085b.mp3", "/m/a b.mp3"},
        {"white space at the ends is trimmed", " \u00A0/m/a.mp3\u3000 ", "/m/a.mp3"},
    };
    for (const auto& c : paths) {
        EXPECT_EQ(path_line_text(c.in), c.out) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain::m3u
