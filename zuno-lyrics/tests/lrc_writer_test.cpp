// The LRC writer: order, time tags, line texts, the size cut, and the round trip through the
// parser that the save of the user's own lines relies on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lyrics_invariants.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/lyrics/write.hpp"

namespace zuno::lyrics {
namespace {

TEST(LrcWriter, LinesAndTimeTags) {
    struct Row {
        std::vector<LrcLine> lines;
        std::string written;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {{}, "", "no lines, no text"},
        {{{5'000, "b"}, {1'000, "a"}}, "[00:01.00]a\n[00:05.00]b\n", "sorted by time"},
        {{{2'000, "first"}, {2'000, "second"}, {1'000, "x"}},
         "[00:01.00]x\n[00:02.00]first\n[00:02.00]second\n",
         "equal times keep their input order"},
        {{{0, "Hello\r\nworld"}}, "[00:00.00]Hello world\n", "CR LF joins with one space"},
        {{{0, " a \r\r b\n\nc "}}, "[00:00.00]a b c\n", "pieces trimmed, empty ones dropped"},
        {{{0, "   "}}, "[00:00.00]\n", "a blank text is an empty line after its tag"},
        {{{12'345, "x"}}, "[00:12.34]x\n", "hundredths rounded down"},
        {{{3'723'456, "x"}}, "[62:03.45]x\n", "minutes past the hour"},
        {{{6'000'000, "x"}}, "[100:00.00]x\n", "three minute digits from 100"},
        {{{60'000'000, "x"}}, "[999:00.00]x\n", "minutes held at 999, the rest from the time"},
        {{{4'294'967'295u, "x"}}, "[999:47.29]x\n", "the largest time"},
        {{{1'000, "a\xc2\xa0"}}, "[00:01.00]a\n", "a no-break space is white space"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(write_lrc(row.lines), row.written) << row.reason;
    }
}

TEST(LrcWriter, StopsAfterTheLineThatPassesTheSizeLimit) {
    const std::string text(1'000, 'x');
    std::vector<LrcLine> lines(2'000, LrcLine{0, text});
    const auto written = write_lrc(lines);
    const std::size_t line_bytes = 10 + 1'000 + 1;  // tag, text, line feed
    EXPECT_GT(written.size(), kMaxWrittenLrcBytes);
    EXPECT_LE(written.size() - line_bytes, kMaxWrittenLrcBytes)
        << "the text was within the limit before its last line";
    EXPECT_EQ(written.size() % line_bytes, 0u) << "whole lines only";

    std::vector<LrcLine> many(20'005, LrcLine{0, "a"});
    const auto capped = parse_lrc(write_lrc(many));
    EXPECT_EQ(capped.lines.size(), kMaxWrittenLrcLines) << "at most 20,000 lines are written";
}

// Texts made of pieces that neither the cleaning nor the tag rules touch: letters, spaces and
// line breaks, brackets that start no tag (a text must not begin with a time tag, and "[x]" is
// none), and a zero-width joiner, which the cleaning keeps.
std::string random_text(std::mt19937& random, std::size_t max_pieces) {
    static const std::vector<std::string> pieces = {
        "a",   "Z\u00e9", " ",      "  ", "\r\n",   "\n", "[Chorus]", "<3", "\u65e5\u672c",
        "[x]", "\u2013",  "\u00a0", "]",  "\u200d", "<",  ">"};
    std::uniform_int_distribution<std::size_t> count(0, max_pieces);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    for (std::size_t i = count(random); i > 0; --i) {
        text += pieces[pick(random)];
    }
    return text;
}

TEST(LrcWriter, WhatItWritesParsesBackAsTheSameLines) {
    std::mt19937 random(20'260'417);
    std::uniform_int_distribution<std::uint32_t> time(0, 59'999'999);
    std::uniform_int_distribution<std::size_t> size(1, 300);
    for (int round = 0; round < 200; ++round) {
        // The first round writes the most lines there may be, with short texts.
        std::vector<std::string> texts(round == 0 ? 20'000 : size(random));
        std::vector<LrcLine> lines;
        for (auto& text : texts) {
            text = random_text(random, round == 0 ? 3 : 12);
        }
        for (const auto& text : texts) {
            lines.push_back({time(random), text});
        }
        auto expected = lines;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.start_ms < b.start_ms; });
        const auto written = write_lrc(lines);
        const auto parsed = parse_lrc(written);
        ASSERT_TRUE(testing::lyrics_faults(parsed, written).empty()) << round;
        ASSERT_EQ(parsed.kind, LyricsKind::Synced) << round;
        ASSERT_EQ(parsed.lines.size(), expected.size()) << round;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(parsed.lines[i].text, lrc_line_text(expected[i].text)) << round << ":" << i;
            ASSERT_EQ(*parsed.lines[i].start_ms, expected[i].start_ms / 10 * 10)
                << round << ":" << i;
        }
    }
}

}  // namespace
}  // namespace zuno::lyrics
