// What kind of text the parser finds, the one thing the save of scanned tracks keeps of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/lyrics/parse.hpp"

namespace zuno::lyrics {
namespace {

// None means nothing to show, Plain means text without a line time, Synced needs a time tag at the
// start of a line, and Word needs word tags inside such a line.
TEST(LrcKind, Table) {
    struct Row {
        std::string text;
        LyricsKind kind;
        const char* reason;
    };
    // Several rows differ from a neighbour in one detail. The same two meta tags give None on
    // separate lines but Plain when joined, and word tags give Word only behind a line time.
    const std::vector<Row> rows = {
        {"", LyricsKind::None, "empty text"},
        {" \n\t \r\n", LyricsKind::None, "white space only"},
        {"[ti:Song]\n[ar:Someone]", LyricsKind::None, "meta tags alone are nothing to show"},
        {"First line\nSecond line", LyricsKind::Plain, "lines without timing"},
        {"[ti:Song][ar:Someone]", LyricsKind::Plain, "two meta tags on one line are text"},
        {"[1:00.00]x", LyricsKind::Plain, "a one-digit minute is not a time tag"},
        {"[00:12.00]Hello\n[00:05.00]First", LyricsKind::Synced, "line-synced LRC"},
        {"[00:01.00]", LyricsKind::Synced, "a time tag with nothing after it is a timed line"},
        {"[offset:500]\n[00:01.00]a", LyricsKind::Synced, "an offset does not change the kind"},
        {"[00:01.00]<00:01.00>Hello <00:01.50>world", LyricsKind::Word, "enhanced LRC word tags"},
        {"[00:01.00]I <3 you", LyricsKind::Synced, "an angle bracket that starts no tag is text"},
        {"<00:01.00>word", LyricsKind::Plain, "word tags without a line time are plain text"},
        {"\x01\x02[zz:]\xff\xfe garbage ]]][[", LyricsKind::Plain,
         "garbage is plain text, never a failure"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    for (const auto& row : rows)
        EXPECT_EQ(parse_lrc(row.text).kind, row.kind) << row.reason;
}

}  // namespace
}  // namespace zuno::lyrics
