// The inspector's comment cleaner and display path: line breaks made LF, the display cleaner's
// removal set dropped (comments) or shown as U+FFFD (paths), and the byte budgets.
#include <gtest/gtest.h>

#include "zuno/domain/text/comment_text.hpp"
#include "zuno/domain/text/display_file_path.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::domain::text {
namespace {

TEST(CommentText, LineBreaksAndRemovedCharacters) {
    // CR LF is consumed as a pair, and a CR or LF outside such a pair is a break of its own: in CR
    // CR LF the first CR stands alone, giving two breaks. Other removed characters vanish without
    // a replacement.
    const struct {
        std::string in;
        std::string out;
        const char* reason;
    } cases[] = {
        {"a\r\nb\rc", "a\nb\nc", "CR LF is one LF, a lone CR is one LF"},
        {"a\r\r\nb", "a\n\nb", "two CRs then LF: two breaks"},
        {"a\n\rb", "a\n\nb", "LF then CR: two breaks"},
        {"a\u2028b\u2029c", "a\nb\nc", "line and paragraph separators"},
        {"a\tb", "a\tb", "a tab stays"},
        {"a\x01\x7f\u200e\u202eb", "ab", "controls and direction marks go"},
        {"a\u00adb", "a\u00adb", "a soft hyphen is not in the display set"},
        {"caf\xc3", "caf\xc3", "an ill-formed byte is left to the JSON writer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_comment_text(c.in), c.out) << c.reason;
    }
}

TEST(CommentText, CutToItsBudget) {
    EXPECT_EQ(clean_comment_text(zuno::testing::repeated_text("a", 8'192)),
              zuno::testing::repeated_text("a", 8'192))
        << "exactly the budget";
    // One byte over the budget. The ellipsis takes 3 bytes in UTF-8 and counts towards the 8,192,
    // so 8,189 letters remain.
    EXPECT_EQ(clean_comment_text(zuno::testing::repeated_text("a", 8'193)),
              zuno::testing::repeated_text("a", 8'189) + "\u2026");
    // "é" is two bytes: the cut falls back to the character boundary at byte 8,188.
    EXPECT_EQ(clean_comment_text(zuno::testing::repeated_text("é", 5'000)),
              zuno::testing::repeated_text("é", 4'094) + "\u2026");
}

TEST(DisplayFilePath, CueTracksControlsAndBudget) {
    // A valid cue suffix is taken off before the characters are cleaned. With an invalid one the
    // separator stays in the path and, being a control character, shows as U+FFFD. The literals
    // are split so that the hex escape ends before the c.
    const struct {
        std::string in;
        std::string out;
        const char* reason;
    } cases[] = {
        {"/m/a.flac\x1f" "cue=12", "/m/a.flac", "a CUE track shows its audio file"},
        {"/m/a.flac\x1f" "cue=x", "/m/a.flac\uFFFDcue=x", "not a CUE path: the separator shows"},
        {"/m/a\tb\u200f.mp3", "/m/a\uFFFDb\uFFFD.mp3", "each removed character becomes U+FFFD"},
        {"\x1f" "cue=1", "", "an empty file part"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_file_path(c.in), c.out) << c.reason;
    }
    // The budget here is 4,096 bytes: the slash, 4,092 letters and the 3-byte ellipsis.
    EXPECT_EQ(display_file_path("/" + zuno::testing::repeated_text("a", 4'200)),
              "/" + zuno::testing::repeated_text("a", 4'092) + "\u2026");
}

}  // namespace
}  // namespace zuno::domain::text
