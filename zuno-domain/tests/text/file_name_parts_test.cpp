/*
 * Checks how a file name splits at its last dot into stem and extension, and how an extension
 * compares without regard to ASCII case. Both tests walk a table and print the row's reason on a
 * mismatch, so a new edge case needs only a new row.
 */
#include "zuno/domain/text/file_name_parts.hpp"

#include <gtest/gtest.h>

namespace zuno::domain::text {
namespace {

TEST(FileNameParts, TheLastDotRule) {
    const struct {
        const char* reason;
        std::string_view name;
        std::string_view extension;
        std::string_view stem;
    } cases[] = {
        {"one dot", "song.flac", "flac", "song"},
        {"the last dot counts", "archive.tar.gz", "gz", "archive.tar"},
        {"no dot: no extension", "README", "", "README"},
        {"a leading dot alone is no extension", ".profile", "", ".profile"},
        {"a leading dot, then another", ".hidden.lrc", "lrc", ".hidden"},
        {"a trailing dot: an empty extension", "name.", "", "name"},
        {"the parent folder", "..", "", ".."},
        {"the folder itself", ".", "", "."},
        {"empty", "", "", ""},
        {"letter case is kept", "Cover.JPG", "JPG", "Cover"},
    };
    // Both functions must agree on the dot that splits: "archive.tar.gz" gives "gz" and
    // "archive.tar", while ".profile" has no split and stays whole as the stem.
    for (const auto& c : cases) {
        EXPECT_EQ(file_extension(c.name), c.extension) << c.reason;
        EXPECT_EQ(file_stem(c.name), c.stem) << c.reason;
    }
}

TEST(FileNameParts, ExtensionsCompareInAnyAsciiCase) {
    // The non-ASCII name is written as two literals because a hex escape takes every hex digit
    // after it, and "e" is one.
    const struct {
        const char* reason;
        std::string_view name;
        bool cue;
    } cases[] = {
        {"lower case", "album.cue", true},
        {"upper case", "ALBUM.CUE", true},
        {"mixed case", "a.b.Cue", true},
        {"a longer extension", "album.cues", false},
        {"the extension of a hidden name is none", ".cue", false},
        {"no extension", "cue", false},
        {"only ASCII letters fold",
         "album.c\xC3\xBC"
         "e",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(has_extension_ascii_ci(c.name, "cue"), c.cue) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain::text
