// The redaction functions, one table each, on Linux paths (home /home/owner, the library root
// /home/owner/Music) and on the worked results for Windows paths.
#include <gtest/gtest.h>

#include "zuno/core/redact/redact.hpp"

namespace zuno::core::redact {
namespace {

// Shared by the tests below and built before any of them runs. The library root lies inside the
// home folder, so the order of the replacements matters with this set.
const RedactionSet kOwner = make_redaction_set("/home/owner", {"/home/owner/Music"});

// Trimming comes before the length check, so "D:\" counts as the two characters "D:" and is
// dropped; so short a text would match in too many places. Longer roots go first, because
// replacing /m/lib first would leave the name "sub" standing behind the placeholder. Only
// neighbours are compared for repeats after sorting: in the last row /mnt/a stands between the two
// /mnt/b, so both stay.
TEST(Redact, TheSetTrimsSortsAndDropsWhatIsTooShort) {
    struct Case {
        const char* reason;
        std::string home;
        std::vector<std::string> roots;
        RedactionSet expected;
    };
    const Case cases[] = {
        {"trailing separators go",
         "/home/owner//",
         {"/mnt/a/", "/srv/music\\"},
         {"/home/owner", {"/srv/music", "/mnt/a"}}},
        {"a lone slash home is not redacted", "/", {}, {"", {}}},
        {"a root of two characters is never redacted", "", {"D:\\", "/", "ab"}, {"", {}}},
        {"nested roots: the longer first",
         "",
         {"/m/lib", "/m/lib/sub"},
         {"", {"/m/lib/sub", "/m/lib"}}},
        {"a repeat of the root before it goes; equal lengths keep their order",
         "",
         {"/mnt/b", "/mnt/a", "/mnt/b/"},
         {"", {"/mnt/b", "/mnt/a", "/mnt/b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto set = make_redaction_set(c.home, c.roots);
        EXPECT_EQ(set.home, c.expected.home);
        EXPECT_EQ(set.roots, c.expected.roots);
    }
}

// The forms come in a fixed order: backslashes doubled as JSON writes them, the path as given, all
// slashes forward, all slashes backward. A form equal to an earlier one is left out, so "music"
// gives one and the mixed "C:\a/b" gives all four.
TEST(Redact, PathSpellings) {
    struct Case {
        const char* path;
        std::vector<std::string> spellings;
    };
    const Case cases[] = {
        {"/home/owner", {"/home/owner", "\\home\\owner"}},
        {"C:\\Users\\owner", {"C:\\\\Users\\\\owner", "C:\\Users\\owner", "C:/Users/owner"}},
        {"C:\\a/b", {"C:\\\\a/b", "C:\\a/b", "C:/a/b", "C:\\a\\b"}},
        {"music", {"music"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_spellings(c.path), c.spellings) << c.path;
    }
}

// Matching goes from left to right and continues behind each match, so "aaaaa" with "aa" gives two
// replacements and a single "a". Case is ignored for ASCII letters alone, so É and é remain
// different.
TEST(Redact, ReplaceAsciiCaseInsensitively) {
    struct Case {
        const char* reason;
        const char* text;
        const char* needle;
        const char* expected;
    };
    const Case cases[] = {
        {"ASCII letters match in any case", "/HOME/Owner/x", "/home/owner", "~/x"},
        {"other letters must match exactly", "/home/ÉLA/x", "/home/éla", "/home/ÉLA/x"},
        {"occurrences do not overlap", "aaaaa", "aa", "~~a"},
        {"no boundary: a root also matches the start of a longer name", "/m/Musical", "/m/music",
         "~al"},
        {"an empty needle changes nothing", "text", "", "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replace_ascii_ci(c.text, c.needle, "~"), c.expected) << c.reason;
    }
}

// Roots are replaced before the home folder. The other way round, /home/owner/Music/Rock would
// turn into ~/Music/Rock and the root would no longer be found in it.
TEST(Redact, RootsThenHome) {
    const auto windows = make_redaction_set("C:\\Users\\owner", {"C:\\Users\\owner\\Music"});
    const auto nested = make_redaction_set("/home/owner", {"/m/lib", "/m/lib/sub"});
    struct Case {
        const char* reason;
        // The set is held by reference. The temporary in the last row lives as long as the table
        // because braces initialise the aggregate directly; filling a vector of these cases
        // instead would leave that reference dangling.
        const RedactionSet& set;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a root in the home folder is the library, not the home", kOwner,
         "/home/owner/Music/Rock/a.flac", "<library>/Rock/a.flac"},
        {"the home folder", kOwner, "/home/owner/notes.txt", "~/notes.txt"},
        {"the home folder in another case", kOwner, "/HOME/OWNER/notes.txt", "~/notes.txt"},
        {"a nested root is replaced whole", nested, "/m/lib/sub/a and /m/lib/b",
         "<library>/a and <library>/b"},
        {"a Windows path with slashes", windows, "c:/users/owner/music/Rock/a.flac",
         "<library>/Rock/a.flac"},
        {"doubled backslashes inside JSON", windows, R"({"p":"C:\\Users\\owner\\x"})",
         R"({"p":"~\\x"})"},
        {"no home, roots only", make_redaction_set("", {"/srv/music"}), "/srv/music/a /home/x",
         "<library>/a /home/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(redact_home_and_roots(c.set, c.text), c.expected) << c.reason;
    }
}

// The line separator U+2028 and the next-line character U+0085 become "\n", while the carriage
// return, the zero-width space and the bell disappear. The "\r\n" thus ends as one line break.
TEST(Redact, CleanMultilineTextKeepsLinesAndTabs) {
    EXPECT_EQ(clean_multiline_text("a\r\nb\tc\u2028d\u200Be\u0085f\x07g"), "a\nb\tc\nde\nfg");
    EXPECT_EQ(clean_multiline_text(""), "");
}

// What stays is a leading ~ or <library> and a plausible extension in lower case; the names
// between are hidden. An extension counts only after the last dot, so "archive.tar.GZ" keeps "gz",
// and it must be short and free of signs, so "toolong" and "fl-c" are hidden with the name. The
// dot that begins ".bashrc" starts no extension.
TEST(Redact, SummarizePathToken) {
    struct Case {
        const char* token;
        const char* expected;
    };
    const Case cases[] = {
        {"~", "~"},
        {"<library>//\\", "<library>"},
        {"<library>/Rock/a.FLAC", "<library>/<hidden>.flac"},
        {"~/.bashrc", "~/<hidden>"},
        {"/srv/a.toolong", "<hidden>"},
        {"/srv/a.fl-c", "<hidden>"},
        {"/srv/archive.tar.GZ", "<hidden>.gz"},
        {"  /srv/a.ogg \t", "<hidden>.ogg"},
        {"   ", ""},
        {"D:\\Other\\song.mp3", "<hidden>.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summarize_path_token(c.token), c.expected) << c.token;
    }
}

// The length is counted in bytes up to the first white space or closing bracket: "/a/b?c=1" gives
// 8, and the "/a" before the wide space U+3000 gives 2.
TEST(Redact, UrlTailLength) {
    EXPECT_EQ(url_tail_len("/a/b?c=1 rest"), 8u);
    EXPECT_EQ(url_tail_len("/a)b"), 2u);
    EXPECT_EQ(url_tail_len("/a\u3000b"), 2u) << "any White_Space ends it";
    EXPECT_EQ(url_tail_len("/abc"), 4u);
}

// Control characters go, home and roots are replaced, and then each remaining path or address is
// shortened. An unquoted path runs to the end of its line, since names may contain spaces. In
// "/srv/other/song.mp3 (access denied)" the text behind the dot is therefore no valid extension,
// and just "<hidden>" is left. Inside quotes the token ends at the closing quote, so the extension
// survives and the text after it is kept.
TEST(Redact, SanitizeReportText) {
    const auto windows = make_redaction_set("C:\\Users\\owner", {"C:\\Users\\owner\\Music"});
    struct Case {
        const char* reason;
        const RedactionSet& set;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"empty stays empty", kOwner, "", ""},
        {"no path: only control and invisible characters go", kOwner,
         "plain words\r\n\tand\u200B tabs", "plain words\n\tand tabs"},
        {"a file under the root", kOwner, "open /home/owner/Music/Rock/a.FLAC",
         "open <library>/<hidden>.flac"},
        {"a path token after a space takes the rest of its line", kOwner,
         "open /srv/other/song.mp3 (access denied)\nnext", "open <hidden>\nnext"},
        {"home files keep the home prefix", kOwner, "at=/home/owner/notes.txt",
         "at=~/<hidden>.txt"},
        {"a lone ~ stays", kOwner, "cd ~ now", "cd ~ now"},
        {"<library> glued to a letter is left alone", kOwner, "x<library>/a", "x<library>/a"},
        {"an address of scheme and host only is unchanged", kOwner, "see https://example.com ok",
         "see https://example.com ok"},
        {"user information and the path go", kOwner, "see https://user:pw@example.com/path?q=1 ok",
         "see https://example.com/<hidden> ok"},
        {"a fragment goes; the scheme keeps its case", kOwner, "HTTP://Example.com#top",
         "HTTP://Example.com/<hidden>"},
        {"an upper-case file address after a space", kOwner, "see FILE:///srv/a.mp3 now",
         "see file:<hidden> now"},
        {"file:/ glued to a letter is no file address", kOwner, "xfile:/a", "xfile:/a"},
        {"a double-quoted token ends at its closing quote, escaped quotes inside", kOwner,
         R"(path="/srv/a \"b\" c.mp3" next)", R"(path="<hidden>.mp3" next)"},
        {"a single-quoted token ends at its quote", kOwner, "'/srv/a b.ogg' and more",
         "'<hidden>.ogg' and more"},
        {"a network path takes the rest of its line", kOwner, "(\\\\server\\share\\x.wav)",
         "(<hidden>"},
        {"worked result: a root file in another case", windows, "c:/users/owner/music/Rock/a.flac",
         "<library>/<hidden>.flac"},
        {"worked result: a home file", windows, "C:\\Users\\owner\\Documents\\notes.txt",
         "~/<hidden>.txt"},
        {"worked result: another drive", windows, "D:\\Other\\song.mp3", "<hidden>.mp3"},
    };
    // Each text is compared whole, so a row checks what must stay as well as what must go.
    for (const auto& c : cases) {
        EXPECT_EQ(sanitize_report_text(c.set, c.text), c.expected) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::core::redact
