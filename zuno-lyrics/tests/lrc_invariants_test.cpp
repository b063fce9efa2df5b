// The invariant check itself: it finds each kind of broken value, and hostile texts parse into
// values that keep every promise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lyrics_invariants.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::lyrics {
namespace {

// Takes the lines as given, without sorting or checking them, so a test can also build values the
// parser would not return.
Lyrics synced(std::vector<std::pair<std::int64_t, std::string>> lines) {
    Lyrics value;
    value.kind = LyricsKind::Synced;
    for (auto& [start, text] : lines) {
        LyricsLine line;
        line.start_ms = start;
        line.text = std::move(text);
        value.lines.push_back(std::move(line));
    }
    return value;
}

// Each row damages a copy of one sound value, and the checker has to report it. Only the presence
// of a fault is tested, not which one, so a new row should break a single rule and leave the rest
// intact.
TEST(LyricsInvariants, EachBrokenPromiseIsFound) {
    struct Row {
        std::function<void(Lyrics&)> breaks;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {[](Lyrics& v) { v.kind = LyricsKind::None; }, "kind none with lines"},
        {[](Lyrics& v) { v.lines[1].start_ms = 500; }, "lines out of order"},
        {[](Lyrics& v) { v.lines[0].start_ms = -1; }, "a negative start"},
        {[](Lyrics& v) { v.lines[0].start_ms.reset(); }, "a timed line without a start"},
        {[](Lyrics& v) { v.lines[0].text = "a\tb"; }, "a tab left in"},
        {[](Lyrics& v) { v.lines[0].text = "a\xe2\x80\x8b"; }, "a zero-width space left in"},
        {[](Lyrics& v) { v.lines[0].text = "a\xc3"; }, "a cut inside a character"},
        {[](Lyrics& v) { v.lines[0].text = std::string(2'001, 'x'); }, "a line over 2,000 bytes"},
        {[](Lyrics& v) {
             // The pieces still join to "one", so the step back from 1'000 to 900 is what is
             // wrong.
             v.kind = LyricsKind::Word;
             v.lines[0].words = {{1'000, "on"}, {900, "e"}};
         },
         "a word that goes back"},
        {[](Lyrics& v) {
             // Here the times rise as they should, but the pieces join to "one!" while the line
             // says "one".
             v.kind = LyricsKind::Word;
             v.lines[0].words = {{1'000, "o"}, {1'100, "ne!"}};
         },
         "words that do not make up the text"},
        {[](Lyrics& v) { v.lines[0].end_ms = 999; }, "an end before the start"},
        {[](Lyrics& v) {
             // The word fits both the text and the line's start; it is the kind, still Synced,
             // that does not allow words.
             v.lines[0].words = {{1'000, "one"}};
         },
         "kind synced with words"},
        {[](Lyrics& v) { v.meta.title = ""; }, "an empty title"},
        {[](Lyrics& v) { v.meta.lang = "pt_BR"; }, "a language with an underscore"},
        {[](Lyrics& v) { v.meta.offset_ms = 600'001; }, "an offset past its clamp"},
        {[](Lyrics& v) {
             // The starts are removed along with the change of kind, since plain lines carry none;
             // that leaves the blank first line as the fault.
             v.kind = LyricsKind::Plain;
             for (auto& line : v.lines) {
                 line.start_ms.reset();
             }
             v.lines[0].text.clear();
         },
         "a plain text that starts with a blank line"},
    };
    const Lyrics sound = synced({{1'000, "one"}, {2'000, "two"}});
    // Stops the test if the base value already has a fault, because every row would then pass
    // whatever its lambda did.
    ASSERT_TRUE(testing::lyrics_faults(sound, "").empty());
    for (const auto& row : rows) {
        Lyrics broken = sound;
        row.breaks(broken);
        EXPECT_FALSE(testing::lyrics_faults(broken, "").empty()) << row.reason;
    }
}

TEST(LyricsInvariants, HostileTextsKeepEveryPromise) {
    // The long rows are 1'048'576 bytes each; the one with a time tag has 1'048'566 letters
    // because the tag takes 10. The NUL row gives its length, as a string made from a bare literal
    // would end at the NUL, and its literal is split before "c" so that the hex escape does not
    // take it as a digit.
    const std::vector<std::pair<std::string, const char*>> rows = {
        {std::string(1'048'576, '['), "only opening brackets"},
        {std::string(1'048'576, '<'), "only angle brackets"},
        {"[00:01.00]" + std::string(1'048'566, 'x'), "one line, no line break"},
        {std::string(600, '<'), "600 angle brackets"},
        {"[00:01.00]" + std::string(600, '<') + "<00:02.00>", "angle brackets, then a tag"},
        {std::string("[00:01.00]a\0b\xe2\x80\x8f\xe2\x80\xae"
                     "c",
                     21),
         "NUL and direction marks"},
        {"\xef\xbb\xbf\r\n\r\n[00:01.00]a\r[00:00.50]b\r", "a byte order mark and CR line ends"},
        {"[offset:-9999999999999999999]\n[00:00.10]a", "an offset beyond 64 bits"},
        {"[00:01.00]<00:01.00>" + std::string(3'000, 'w'), "a word over the line limit"},
        {"caf\xe9 \x93x\x94\nline\\n", "Windows-1252 bytes"},
        {"[ti:\t\xe2\x80\x8b]\n[la:" + std::string(40, 'a') + "]\n[length:9999:99.999]",
         "meta at its edges"},
    };
    for (const auto& [text, reason] : rows) {
        const auto faults = testing::lyrics_faults(parse_lrc(text), text);
        EXPECT_TRUE(faults.empty()) << reason << ": " << testing::fault_list(faults);
    }

    std::string many_tags;
    // A line is 64 tags of 10 bytes plus "x" and the break, 642 bytes in all, so the size test
    // ends the loop after 1'634 lines, long before the line count does. That makes 104'576 timed
    // entries, far more than the parser keeps.
    for (int line = 0; line < 20'000 && many_tags.size() < 1'048'576; ++line) {
        for (int tag = 0; tag < 64; ++tag) {
            many_tags += "[00:00.00]";
        }
        many_tags += "x\n";
    }
    const auto parsed = parse_lrc(many_tags);
    const auto faults = testing::lyrics_faults(parsed, many_tags);
    EXPECT_TRUE(faults.empty()) << testing::fault_list(faults);
    // Counted in file order, 312 full lines give 19'968 entries, so the limit falls among the tags
    // of the 313th line and not at a line's end.
    EXPECT_EQ(parsed.lines.size(), testing::kMaxParsedLines) << "entries stop at 20,000";
}

}  // namespace
}  // namespace zuno::lyrics
