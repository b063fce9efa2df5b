// The LRC reader's lines, words, meta tags and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/domain/wire/wire.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::lyrics {
namespace {

// A line without a start shows as -1, which cannot be mistaken for a parsed start because those
// never go below 0.
std::vector<std::int64_t> starts(const Lyrics& l) {
    std::vector<std::int64_t> out;
    for (const auto& line : l.lines)
        out.push_back(line.start_ms.value_or(-1));
    return out;
}

std::vector<std::string> texts(const Lyrics& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines)
        out.push_back(line.text);
    return out;
}

TEST(LrcTime, Grammar) {
    struct Row {
        std::string content;
        std::optional<std::int64_t> ms;
    };
    // The fraction is read by its place value: .5 is 500 ms, .05 is 50 ms and :345 is 345 ms.
    // Seconds may pass 59, so 00:75.00 is 75'000. Refused are one-digit minutes or seconds, a
    // fourth fraction digit, a trailing space, a sign and an hours part.
    const std::vector<Row> rows = {
        {"01:02", 62'000},         {"01:02.5", 62'500},       {"01:02.05", 62'050},
        {"01:02:345", 62'345},     {"123:00.00", 7'380'000},  {"00:75.00", 75'000},
        {"1:02.00", std::nullopt}, {"01:2.00", std::nullopt}, {"01:02.1234", std::nullopt},
        {"01:02 ", std::nullopt},  {"-01:02", std::nullopt},  {"1:01:02", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parse_lrc_time(row.content), row.ms) << row.content;
}

TEST(LrcParser, TimedLinesAreSortedAndUntimedOnesDropped) {
    // One timed line is enough to make the whole text timed, and "Plain line" then has no place in
    // the order.
    auto l = parse_lrc("[00:12.00]Hello\nPlain line\n[00:05.00]First");
    EXPECT_EQ(texts(l), (std::vector<std::string>{"First", "Hello"}));
    EXPECT_EQ(starts(l), (std::vector<std::int64_t>{5'000, 12'000}));

    auto repeated = parse_lrc("[00:10.00][00:20.00]Chorus");
    EXPECT_EQ(starts(repeated), (std::vector<std::int64_t>{10'000, 20'000}));
    // After the space the second bracket is ordinary text, so this gives one line at 10'000 and
    // not two.
    auto spaced = parse_lrc("[00:10.00] [00:20.00]Chorus");
    EXPECT_EQ(texts(spaced), (std::vector<std::string>{"[00:20.00]Chorus"}))
        << "a following tag must start right after the closing bracket";
}

TEST(LrcParser, Offsets) {
    struct Row {
        std::string text;
        std::int64_t offset;
        std::vector<std::int64_t> starts;
        const char* reason;
    };
    // The offset is subtracted from each start: 1'000 - 500 is 500, while 200 - 500 would be
    // negative and becomes 0. The first offset tag counts even when unreadable, so the 300 after
    // "abc" is ignored. A value that fits 64 bits is clamped to 600'000, but one that does not fit
    // counts as unreadable and gives 0.
    const std::vector<Row> rows = {
        {"[offset:500]\n[00:01.00]a\n[00:00.20]b", 500, {0, 500}, "sooner, never below 0"},
        {"[offset:-250]\n[00:01.00]a", -250, {1'250}, "a negative offset makes lines later"},
        {"[offset:abc]\n[offset:300]\n[00:01.00]a", 0, {1'000}, "a bad first tag blocks later"},
        {"[offset:900000]\n[01:00.00]a", 600'000, {0}, "clamped"},
        {"[offset:99999999999999999999]\n[00:01.00]a", 0, {1'000}, "beyond 64 bits gives 0"},
    };
    for (const auto& row : rows) {
        auto l = parse_lrc(row.text);
        EXPECT_EQ(l.meta.offset_ms, row.offset) << row.reason;
        EXPECT_EQ(starts(l), row.starts) << row.reason;
    }
}

TEST(LrcParser, WordTags) {
    // A last tag with no text after it makes no word; it sets the line's end. Words keep their
    // trailing spaces, so that joined together they give the line's text.
    auto l = parse_lrc("[00:01.00]<00:01.00>Hello <00:01.50>world<00:02.00>");
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, "Hello world");
    EXPECT_EQ(l.lines[0].words, (std::vector<LyricsWord>{{1'000, "Hello "}, {1'500, "world"}}));
    EXPECT_EQ(l.lines[0].end_ms, 2'000);

    // Text ahead of the first word tag becomes a word of its own that starts with the line.
    auto first = parse_lrc("[00:01.00]Hi <00:03.00>there");
    EXPECT_EQ(first.lines[0].words, (std::vector<LyricsWord>{{1'000, "Hi "}, {3'000, "there"}}));
    EXPECT_FALSE(first.lines[0].end_ms);

    // 4'000 is raised to the line's 5'000, and 3'000 to the start of the word before it, also
    // 5'000.
    auto backwards = parse_lrc("[00:05.00]<00:04.00>a <00:03.00>b");
    EXPECT_EQ(backwards.lines[0].words, (std::vector<LyricsWord>{{5'000, "a "}, {5'000, "b"}}))
        << "word starts never go before the line or a previous word";

    // Word tags are written for the first time tag. The repeat starts 10'000 ms later, so its word
    // moves from 10'500 to 20'500 and its end from 11'000 to 21'000.
    auto twice = parse_lrc("[00:10.00][00:20.00]<00:10.50>Hi<00:11.00>");
    ASSERT_EQ(twice.lines.size(), 2u);
    EXPECT_EQ(twice.lines[1].start_ms, 20'000);
    EXPECT_EQ(twice.lines[1].words, (std::vector<LyricsWord>{{20'500, "Hi"}}));
    EXPECT_EQ(twice.lines[1].end_ms, 21'000);
}

TEST(LrcParser, PlainTextAndMeta) {
    // Blank lines at both ends go, a run of them in the middle shrinks to one, and the indent
    // before "A" is trimmed.
    auto l = parse_lrc("\n\n  A\n\n\nB\n\n");
    EXPECT_EQ(texts(l), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(starts(l), (std::vector<std::int64_t>{-1, -1, -1}));

    // A backslash followed by "n" breaks the line only when the text has no real line break; in
    // the next case there is one, so the two characters stay as text.
    EXPECT_EQ(texts(parse_lrc("one\\ntwo")), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(texts(parse_lrc("one\\ntwo\nthree")),
              (std::vector<std::string>{"one\\ntwo", "three"}));
    EXPECT_EQ(texts(parse_lrc("a\rb\r\nc")), (std::vector<std::string>{"a", "b", "c"}));

    // Keys match in any case and values are trimmed. The first title wins, but an empty artist tag
    // does not count, so the second one fills the field; a bad offset tag, by contrast, blocks
    // those after it.
    auto meta = parse_lrc(
        "[TI: Song ]\n[ti:Other]\n[ar:]\n[ar:A\tB\u200bC]\n[length: 3:05.5]\n"
        "[la:pt-BR]\nText");
    EXPECT_EQ(meta.meta.title, "Song");
    EXPECT_EQ(meta.meta.artist, "A BC") << "a tab becomes a space, a zero-width space goes";
    // 3 minutes and 5.5 seconds. The length tag accepts the one-digit minute that parse_lrc_time
    // refuses.
    EXPECT_EQ(meta.meta.length_ms, 185'500);
    EXPECT_EQ(meta.meta.lang, "pt-BR");
    EXPECT_EQ(parse_lrc("[la:pt_BR]\nx").meta.lang, std::nullopt);
}

TEST(LrcParser, Limits) {
    std::string many;
    for (int i = 0; i < 20'001; ++i)
        many += "[00:01.00]x\n";
    EXPECT_EQ(parse_lrc(many).lines.size(), 20'000u) << "the 20,001st timed entry ends the parse";

    // At "w " per word, 501 words are about 1'000 bytes of text, well within the line limit, so
    // the word count alone decides the outcome.
    auto words = [](int n) {
        std::string s = "[00:01.00]";
        for (int i = 0; i < n; ++i)
            s += "<00:01.00>w ";
        return parse_lrc(s);
    };
    EXPECT_EQ(words(500).lines[0].words.size(), 500u);
    // One word too many drops the line's whole word list, not just the last word; the text stays.
    EXPECT_TRUE(words(501).lines[0].words.empty());
    EXPECT_FALSE(words(501).lines[0].text.empty());

    // 1'001 characters make 2'002 bytes, so the cut to 2'000 removes the last one whole. The word
    // list goes too, since its single word would no longer match the shortened text.
    std::string long_line = "[00:01.00]<00:01.00>";
    for (int i = 0; i < 1'001; ++i)
        long_line += "é";  // two bytes each
    auto cut = parse_lrc(long_line);
    EXPECT_EQ(cut.lines[0].text.size(), 2'000u) << "cut on a character boundary";
    EXPECT_TRUE(cut.lines[0].words.empty());
}

TEST(LyricsModel, WireForms) {
    LyricsLine plain;
    plain.text = "a";
    // An unset start and an empty word list are left out of the JSON, not written as null or [].
    EXPECT_EQ(domain::wire::write_json(plain), R"({"text":"a"})");
    Lyrics l = parse_lrc("[00:01.00]<00:01.00>Hi");
    // The line has no end and the meta no title, so neither key appears, while offsetMs is written
    // even when it is 0.
    EXPECT_EQ(domain::wire::write_json(l),
              R"({"kind":"word","lines":[{"startMs":1000,"text":"Hi","words":[{"startMs":1000,)"
              R"("text":"Hi"}]}],"meta":{"offsetMs":0}})");
    EXPECT_EQ(domain::wire::write_json(LyricsSource::Embedded), R"("embedded")");
    // Enum names are lower case on the wire and are matched exactly when read.
    EXPECT_TRUE(domain::wire::read_json_text<LyricsSource>(R"("online")").has_value());
    EXPECT_FALSE(domain::wire::read_json_text<LyricsSource>(R"("Online")").has_value());
}

}  // namespace
}  // namespace zuno::lyrics
