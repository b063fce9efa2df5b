/*
 * Checks the rules for relative names through two entry points. A table drives
 * `check_safe_relative_path` through accepted and refused names, with one error kind expected for
 * every refusal. A second test looks at `safe_relative_components`, which gives the split names
 * themselves. The input is plain text throughout, so no folder has to exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/fs/relative_path.hpp"

namespace zuno::fs {
namespace {

struct NameCase {
    // Held as a std::string so that the last row can carry a NUL: given as a plain C string,
    // "a\0b" would end after "a" and test an acceptable name.
    std::string relative;
    bool accepted;
    const char* reason;
};

// Literals such as "\x7F" "b" are split because a hex escape takes every hex digit that follows,
// and 'b' is one.
const NameCase kNameCases[] = {
    {"a/./b", true, "a '.' component after the first is dropped"},
    {"a//b/", true, "runs of separators and a trailing one add nothing"},
    {"covers/ab/cd.jpg", true, "plain nested names"},
    {"./a", false, "a leading '.' component"},
    {"a/../b", false, "'..' anywhere"},
    {"..", false, "'..' alone"},
    {"\\a", false, "a backslash is a separator, so this is rooted"},
    {"/a", false, "rooted"},
    {"a\\..\\b", false, "'..' between backslash separators"},
    {"C:a", false, "a drive prefix, refused on every platform"},
    {"C:\\a", false, "a drive prefix with a root"},
    {"", false, "no component at all"},
    {"/", false, "only a root"},
    {".", false, "only a leading '.'"},
    {"con", false, "reserved device name"},
    {"Con.txt", false, "reserved stem whatever the case and extension"},
    {"con .txt", false, "trailing spaces of the stem are ignored"},
    {"LPT9", false, "reserved, LPT0-LPT9"},
    {"com0.log", false, "COM0 is reserved too"},
    {"CONOUT$", false, "console device"},
    {"conin$.txt", false, "console device, lower case"},
    {"dir/nul/x", false, "a reserved name in a folder component"},
    {"console.txt", true, "stem longer than a device name"},
    {"COM10", true, "only one digit makes a device"},
    {"LPT", true, "no digit"},
    {".hidden", true, "empty stem passes"},
    {"con_old.txt", true, "stem is not exactly a device name"},
    {"name.", false, "ends in a dot"},
    {"name ", false, "ends in a space"},
    {"a name.txt", true, "a space inside is fine"},
    {"a\tb", false, "a tab is a control character"},
    {"a\xC2\x85"
     "b",
     false, "U+0085 is a C1 control character"},
    {"a\x7F"
     "b",
     false, "DEL"},
    {"\xC3\xA9.txt", true, "an accented letter is fine"},
    {"bad\xFF.txt", false, "not valid UTF-8"},
    {"a:b", false, "colon is forbidden"},
    {"a*b", false, "asterisk is forbidden"},
    {"a?b", false, "question mark is forbidden"},
    {"a\"b", false, "double quote is forbidden"},
    {"a<b", false, "less-than is forbidden"},
    {"a>b", false, "greater-than is forbidden"},
    {"a|b", false, "pipe is forbidden"},
    {std::string("a\0b", 3), false, "NUL is forbidden"},
};

TEST(RelativePath, NameRules) {
    for (const auto& c : kNameCases) {
        auto result = check_safe_relative_path(c.relative);
        EXPECT_EQ(result.has_value(), c.accepted) << "'" << c.relative << "': " << c.reason;
        // The checks in this loop are EXPECTs, so one wrong row is reported and the remaining rows
        // still run.
        if (!result) {
            EXPECT_EQ(result.error().kind(), FileSafetyErrorKind::BadRelativePath) << c.reason;
            // The text must come back unnormalised: "a/../b" is reported as written, not as "b".
            EXPECT_EQ(result.error().path().native(), c.relative)
                << "the error carries the whole relative text";
        }
    }
}

TEST(RelativePath, ComponentsDropDotsAndSplitOnBothSeparators) {
    // Splitting at both separators gives "a", ".", "b", an empty piece, "c" and an empty piece;
    // the dot and the empty pieces go, which leaves three names.
    auto names = safe_relative_components("a\\./b//c/");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace zuno::fs
