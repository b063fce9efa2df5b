/*
 * Feeds whole playlist files as bytes to the parser and checks the entries, the counters and the
 * refusals that come back. A parse either fails with one of two errors or gives a playlist whose
 * entries hold a target, a line number and whatever #EXTINF data was pending when the target line
 * came. Most tests build their input with one helper and unwrap the result with another, so a row
 * needs to state just its lines and what they should become.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/domain/m3u/m3u_playlist.hpp"

namespace zuno::domain::m3u {
namespace {

// Ends every line, the last one included: "a" and "b" give "a\nb\n". Passing another end builds
// the same file with CR LF.
std::string lines(const std::vector<std::string>& all, const std::string& end = "\n") {
    std::string out;
    for (const auto& line : all) {
        out += line + end;
    }
    return out;
}

// A refusal is reported with the first 80 bytes of the input, then an empty playlist is returned
// so that the test can go on. Callers therefore check the entry count with ASSERT before they
// index into the entries.
M3uPlaylist parse_ok(const std::string& bytes) {
    auto parsed = parse_m3u(bytes);
    EXPECT_TRUE(parsed.has_value()) << bytes.substr(0, 80);
    return parsed ? *parsed : M3uPlaylist{};
}

TEST(M3uParser, RefusalsAndTheirTexts) {
    // A zero byte refuses the whole file, even after two usable entries. Empty means that no
    // target line was left, whatever else the file holds, so a file whose sole line is too long
    // counts as empty too.
    const struct {
        const char* reason;
        std::string bytes;
        M3uError error;
    } cases[] = {
        {"a zero byte after many good lines", lines({"#EXTM3U", "a.mp3", "b.mp3"}) + '\0',
         M3uError::NotText},
        {"an empty file", "", M3uError::Empty},
        {"only a header, comments, blank lines and #EXTINF",
         lines({"#EXTM3U", "", "# comment", "#EXTINF:10,A - B", "   "}), M3uError::Empty},
        {"only over-long lines", lines({std::string(5'000, 'a')}), M3uError::Empty},
    };
    for (const auto& c : cases) {
        auto parsed = parse_m3u(c.bytes);
        ASSERT_FALSE(parsed.has_value()) << c.reason;
        EXPECT_EQ(parsed.error(), c.error) << c.reason;
    }
    EXPECT_EQ(m3u_error_text(M3uError::NotText), "the file is not a text playlist");
    EXPECT_EQ(m3u_error_text(M3uError::Empty), "the playlist has no entries");
    EXPECT_EQ(m3u_error_name(M3uError::NotText), "NotText");
    EXPECT_EQ(m3u_error_name(M3uError::Empty), "Empty");
}

TEST(M3uParser, EncodingsAndLineEnds) {
    const std::vector<std::string> body = {"#EXTM3U", "#EXTINF:215,Artist - Title", "a.mp3", "",
                                           "b.mp3"};
    const M3uPlaylist lf = parse_ok(lines(body));
    ASSERT_EQ(lf.entries.size(), 2u);
    EXPECT_EQ(lf.entries[0].line, 3u);
    EXPECT_EQ(lf.entries[1].line, 5u) << "blank lines are counted";
    EXPECT_FALSE(lf.legacy_encoding);

    const M3uPlaylist crlf = parse_ok(lines(body, "\r\n"));
    EXPECT_EQ(crlf.entries, lf.entries) << "CR LF gives the same entries";
    const M3uPlaylist bom = parse_ok("\xEF\xBB\xBF" + lines(body, "\r\n"));
    EXPECT_EQ(bom.entries, lf.entries) << "a byte-order mark changes nothing";
    EXPECT_FALSE(bom.legacy_encoding);

    // A lone E9 or 80 byte is not valid UTF-8, so the text is read as Windows-1252, where E9 is
    // U+00E9 and 80 is the euro sign U+20AC. The flag records that this fallback was used.
    const M3uPlaylist legacy =
        parse_ok(lines({"#EXTINF:1,Beyonc\xE9 - \x80uro", "Beyonc\xE9.mp3"}));
    EXPECT_TRUE(legacy.legacy_encoding);
    ASSERT_EQ(legacy.entries.size(), 1u);
    EXPECT_EQ(legacy.entries[0].target.text, "Beyonc\u00E9.mp3");
    EXPECT_EQ(legacy.entries[0].artist, "Beyonc\u00E9");
    EXPECT_EQ(legacy.entries[0].title, "\u20ACuro");

    // Byte 81 becomes U+0081, a control character: a separator in titles, kept in paths.
    const M3uPlaylist unassigned =
        parse_ok(lines({"#EXTINF:1,A\x81"
                        "B",
                        "x\x81y.mp3"}));
    EXPECT_EQ(unassigned.entries[0].title, "A B");
    EXPECT_EQ(unassigned.entries[0].target.text, "x\u0081y.mp3");
}

TEST(M3uParser, ExtinfLines) {
    // The duration is the whole number before the comma, so 215.5 gives 215 and attributes after
    // it are ignored. Zero, negative, non-numeric and values above 4,294,967,295 give none, yet
    // the title is still read. The first " - " splits artist from title, so "A - B - C" gives "A"
    // and "B - C". After trimming, "- Title" no longer holds that separator and stays whole.
    const struct {
        const char* line;
        std::optional<std::uint32_t> duration;
        std::optional<std::string> artist;
        std::optional<std::string> title;
    } cases[] = {
        {"#EXTINF:215,Artist - Title", 215, "Artist", "Title"},
        {"#EXTINF:215,Title Only", 215, std::nullopt, "Title Only"},
        {"#EXTINF:1,A - B - C", 1, "A", "B - C"},
        {"#extinf:215 tvg-id=x,A - B - C", 215, "A", "B - C"},
        {"#EXTINF:215.5,x", 215, std::nullopt, "x"},
        {"#EXTINF:0,x", std::nullopt, std::nullopt, "x"},
        {"#EXTINF:-1,Title", std::nullopt, std::nullopt, "Title"},
        {"#EXTINF:abc,x", std::nullopt, std::nullopt, "x"},
        {"#EXTINF:4294967295,x", 4'294'967'295u, std::nullopt, "x"},
        {"#EXTINF:4294967296,x", std::nullopt, std::nullopt, "x"},
        {"#EXTINF:215", 215, std::nullopt, std::nullopt},
        {"#EXTINF: 42 ,  spaced\tout  title ", 42, std::nullopt, "spaced out title"},
        {"#EXTINF:5, - Title", 5, std::nullopt, "- Title"},
        {"#EXTINF:5,Artist\u2028Name - \u202ETitle", 5, "Artist Name", "Title"},
    };
    for (const auto& c : cases) {
        // #EXTINF data alone makes no entry, so a target line must follow it.
        const M3uPlaylist p = parse_ok(lines({c.line, "a.mp3"}));
        ASSERT_EQ(p.entries.size(), 1u) << c.line;
        EXPECT_EQ(p.entries[0].duration_secs, c.duration) << c.line;
        EXPECT_EQ(p.entries[0].artist, c.artist) << c.line;
        EXPECT_EQ(p.entries[0].title, c.title) << c.line;
    }
}

TEST(M3uParser, PendingExtinfData) {
    // Pending data goes to the next target line and is used up there: "Second" lands on one.mp3,
    // and two.mp3 gets nothing. Comments, blank lines and a repeated header leave it in place,
    // while the over-long line clears "Dropped" before three.mp3. Data left at the end of the file
    // is ignored.
    const M3uPlaylist p = parse_ok(lines({
        "#EXTINF:1,First",
        "#EXTINF:2,Second",  // the later one wins
        "",
        "# a comment keeps the data",
        "#EXTM3U",
        "one.mp3",
        "two.mp3",  // nothing pending
        "#EXTINF:3,Dropped",
        std::string(5'000, 'x'),  // a long line drops pending data
        "three.mp3",
        "#EXTINF:4,Kept",
        "#PLAYLIST:  My   List ",  // keeps pending data
        "#PLAYLIST:Second name",
        "four.mp3",
        "#EXTINF:5,Left over",
    }));
    ASSERT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.entries[0].title, "Second");
    EXPECT_EQ(p.entries[0].duration_secs, 2u);
    EXPECT_EQ(p.entries[1].title, std::nullopt);
    EXPECT_EQ(p.entries[2].title, std::nullopt);
    EXPECT_EQ(p.entries[3].title, "Kept");
    EXPECT_EQ(p.entries[3].line, 14u);
    // The first #PLAYLIST name is kept, with its runs of spaces collapsed.
    EXPECT_EQ(p.name, "My List");
    EXPECT_EQ(p.skipped_long_lines, 1u);
}

TEST(M3uParser, LineLengthLimitInBytes) {
    // A file name of 4,095 bytes behind one or two slashes (built in place: GCC 12 warns
    // falsely with -Warray-bounds when a long string is copied after a short one here).
    const auto path_of = [](std::size_t slashes) {
        // With one slash the length is 1 + 4,091 + 4 = 4,096 bytes, exactly the limit. A second
        // slash goes one byte over.
        std::string path(slashes, '/');
        path.append(4'091, 'a');
        path += ".mp3";
        return path;
    };
    const std::string at_limit = path_of(1);  // 4,096 bytes
    const std::string over = path_of(2);      // 4,097 bytes
    // The third line is 3 + 4,096 + 1 = 4,100 bytes as written, and fits only because the white
    // space is trimmed before the length is measured.
    const M3uPlaylist p = parse_ok(lines({at_limit, over, "   " + at_limit + "\t"}));
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].target.text, at_limit) << "4,096 bytes are read";
    EXPECT_EQ(p.skipped_long_lines, 1u) << "4,097 bytes are skipped and counted";
    EXPECT_EQ(p.entries[1].target.text, at_limit) << "the limit applies after trimming";
    EXPECT_EQ(p.entries[1].line, 3u);

    // A long comment line is skipped as long before it is seen as a comment.
    const M3uPlaylist comment = parse_ok(lines({"#" + std::string(4'100, 'c'), "a.mp3"}));
    EXPECT_EQ(comment.skipped_long_lines, 1u);
}

TEST(M3uParser, EntryLimit) {
    std::string text = "#EXTM3U\n";
    // Writes two targets more than the limit. The first 100,000 are kept in file order, and the
    // two after them are counted rather than making the parse fail.
    for (int i = 1; i <= 100'002; ++i) {
        text += "t" + std::to_string(i) + ".mp3\n";
    }
    const M3uPlaylist p = parse_ok(text);
    ASSERT_EQ(p.entries.size(), kMaxEntries);
    EXPECT_EQ(p.entries.back().target.text, "t100000.mp3");
    EXPECT_EQ(p.dropped_entries, 2u);
}

TEST(M3uParser, EntryTargets) {
    using K = M3uTarget::Kind;
    // A file URL becomes a path only when its host is empty or localhost and its percent-decoding
    // succeeds, giving valid UTF-8 without control characters. Otherwise the line is kept as a
    // URL, undecoded. The slash before a drive letter is dropped, so /C:/Music becomes C:/Music,
    // but /home keeps its slash. Other text is a URL only if a scheme of two or more characters,
    // starting with a letter, stands before "://".
    const struct {
        std::string line;
        M3uTarget target;
        const char* reason;
    } cases[] = {
        {"http://radio.example/stream.mp3", {K::Url, "http://radio.example/stream.mp3"}, "web"},
        {"rtsp+tcp://host/a", {K::Url, "rtsp+tcp://host/a"}, "scheme with +"},
        {"file:///C:/Music/My%20Song.flac", {K::Path, "C:/Music/My Song.flac"}, "drive URL"},
        {"file://localhost/D:/a.mp3", {K::Path, "D:/a.mp3"}, "localhost host"},
        {"FILE://LocalHost/home/a.mp3", {K::Path, "/home/a.mp3"}, "case of scheme and host"},
        {"file:///home/u/%C3%A9t%C3%A9.flac",
         {K::Path, "/home/u/\u00E9t\u00E9.flac"},
         "percent-encoded UTF-8"},
        {"file://server/share/a.mp3", {K::Url, "file://server/share/a.mp3"}, "another host"},
        {"file://localhost", {K::Url, "file://localhost"}, "no path after the host"},
        {"file://", {K::Url, "file://"}, "nothing after file://"},
        {"file:///C:/a%2.mp3", {K::Url, "file:///C:/a%2.mp3"}, "a lone percent"},
        {"file:///C:/a%0A.mp3", {K::Url, "file:///C:/a%0A.mp3"}, "a decoded control"},
        {"file:///a%C2%85b.mp3", {K::Url, "file:///a%C2%85b.mp3"}, "a decoded C1 control"},
        {"file:///a%FFb.mp3", {K::Url, "file:///a%FFb.mp3"}, "decoded bytes not UTF-8"},
        {"C:\\Music\\a.mp3", {K::Path, "C:\\Music\\a.mp3"}, "Windows drive path"},
        {"\\\\server\\share\\a.mp3", {K::Path, "\\\\server\\share\\a.mp3"}, "UNC path"},
        {"..\\a.mp3", {K::Path, "..\\a.mp3"}, "relative with backslash"},
        {"Music/a.mp3", {K::Path, "Music/a.mp3"}, "relative with slash"},
        {"C://Music/a.mp3", {K::Path, "C://Music/a.mp3"}, "one-letter scheme is a drive"},
        {"//server/a.mp3", {K::Path, "//server/a.mp3"}, "no scheme"},
        {"1ab://x", {K::Path, "1ab://x"}, "scheme must start with a letter"},
        {"my song://x.mp3", {K::Path, "my song://x.mp3"}, "a space is no scheme character"},
    };
    for (const auto& c : cases) {
        const M3uPlaylist p = parse_ok(lines({c.line}));
        ASSERT_EQ(p.entries.size(), 1u) << c.reason;
        EXPECT_EQ(p.entries[0].target, c.target) << c.reason << ": " << c.line;
    }
    // Entries need not be local files: URLs alone are enough to avoid the Empty error.
    const M3uPlaylist urls = parse_ok(lines({"#EXTM3U", "https://a.example/1", "ftp://b/2"}));
    EXPECT_EQ(urls.entries.size(), 2u) << "a file of URLs only is a playlist";
}

}  // namespace
}  // namespace zuno::domain::m3u
