/*
 * Feeds tables of raw strings to two text normalisers and compares the result byte for byte, with
 * each row's reason printed on failure. clean_online_text folds a text onto one line, while
 * truncate_text keeps line breaks and leading spaces, so many inputs appear in both tables with
 * different results. A third table walks code points on both sides of each range boundary and also
 * checks is_invisible_format_char. The last test places its input directly before unreadable
 * memory, so a normaliser that reads on after its budget is spent crashes instead of passing
 * unnoticed.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

std::string repeated(std::string_view unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

// Encodes one code point, so that the boundary table can list plain numbers while the cleaner
// still receives bytes as it would from outside.
std::string utf8(char32_t c) {
    std::string out;
    domain::text::append_utf8(out, c);
    return out;
}

// The cleaner holds white space back as pending and writes it as one space when a further
// character follows and both fit. With "ab cd" and budget 3, "ab" uses 2, and the space plus 'c'
// would make 4, so the result ends at "ab". This is why no result ends in a space, even when the
// budget cuts the text.
TEST(CleanOnlineText, OneLineWithoutInvisiblesWithinItsBudget) {
    const struct {
        // Some literals below are split in two after a hex escape, because such an escape takes
        // every hex digit that follows: "\x01b" would be the single escape 0x1B, not a control
        // followed by the letter b.
        std::string input;
        // Counted in characters of the result. Dropped characters use none of it, and an
        // ill-formed part that turns into U+FFFD uses one.
        std::size_t budget;
        std::string expected;
        const char* reason;
    } cases[] = {
        {"  two   words \t\n", 200, "two words",
         "runs of white space become one space, none at the ends"},
        {"ab cd", 3, "ab", "the pending space and 'c' do not both fit"},
        {"ab cd", 4, "ab c", "the space counts towards the budget"},
        {"ab cd", 5, "ab cd", "everything fits"},
        {"A\u200BB", 200, "AB", "zero-width space is dropped"},
        {"A\u00A0B", 200, "A B", "no-break space is white space"},
        {"A\u202EB", 200, "AB", "right-to-left override is dropped"},
        {"a\x01"
         "b",
         200, "ab", "a control that is no white space joins its neighbours"},
        {"a\tb", 200, "a b", "a tab is white space"},
        {"a\r\n\r\n\r\nb", 200, "a b", "a run of CR LF is one space on one line"},
        {"a \u200B\u2029 b", 200, "a b",
         "invisibles inside a run of white space keep it one space"},
        {"x\u200B ", 200, "x", "a pending space at the end is dropped"},
        {"anything", 0, "", "budget 0"},
        {" \t\u200B\u00A0\u2060\x7F ", 200, "", "only white space and invisibles"},
        {"", 200, "", "the empty text"},
        {repeated("\u00E9", 300), 200, repeated("\u00E9", 200),
         "the budget counts characters, not bytes"},
        {repeated("\u6F22", 3), 2, repeated("\u6F22", 2),
         "two three-byte characters are six bytes"},
        {"a\xFF"
         "b",
         200,
         "a\uFFFD"
         "b",
         "an ill-formed byte reads as U+FFFD"},
        {"\xE2\x82!", 200, "\uFFFD!", "a truncated sequence is one U+FFFD"},
        {"\xFF\xFF\xFF", 2, "\uFFFD\uFFFD", "each ill-formed part counts as one character"},
        {"\uFFFD", 200, "\uFFFD", "a written replacement character passes"},
        {"\U0001F600\uFE0F", 200, "\U0001F600\uFE0F", "emoji with its variation selector pass"},
        {"e\u0301", 200, "e\u0301", "combining marks pass and nothing is normalised"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_online_text(c.input, c.budget), c.expected) << c.reason;
    }
}

// What becomes of a character between two letters. Dropped and Format both vanish from the cleaned
// text; they differ in that is_invisible_format_char answers true for Format alone. Controls and
// bidirectional marks such as U+202E are Dropped, a zero-width space is Format.
enum class Seen { Dropped, Format, Kept, Space };

// Every class of the invisible list, with the characters on either side of each range; read
// between two letters by the single-line cleaner.
TEST(CleanOnlineText, EachInvisibleClassGoesAndItsNeighboursStay) {
    const struct {
        // Kept as a number rather than a literal, since a NUL inside a string literal would end
        // the std::string built from it.
        char32_t c;
        Seen seen;
        const char* reason;
    } cases[] = {
        {0x0000, Seen::Dropped, "NUL, first C0 control"},
        {0x0008, Seen::Dropped, "backspace, below the white space controls"},
        {0x0009, Seen::Space, "tab: white space comes first"},
        {0x000D, Seen::Space, "carriage return: white space"},
        {0x000E, Seen::Dropped, "shift out, above the white space controls"},
        {0x001F, Seen::Dropped, "last C0 control"},
        {0x0020, Seen::Space, "space, above the C0 range"},
        {0x007E, Seen::Kept, "tilde, below the C1 range"},
        {0x007F, Seen::Dropped, "delete, first of the C1 range"},
        {0x0085, Seen::Space, "next line: a C1 control that is white space"},
        {0x009F, Seen::Dropped, "last C1 control"},
        {0x00A0, Seen::Space, "no-break space, above the C1 range"},
        {0x00AC, Seen::Kept, "not sign, below the soft hyphen"},
        {0x00AD, Seen::Format, "soft hyphen"},
        {0x00AE, Seen::Kept, "registered sign, above the soft hyphen"},
        {0x034E, Seen::Kept, "combining mark below the grapheme joiner"},
        {0x034F, Seen::Format, "combining grapheme joiner"},
        {0x0350, Seen::Kept, "combining mark above the grapheme joiner"},
        {0x061B, Seen::Kept, "Arabic semicolon"},
        {0x061C, Seen::Dropped, "Arabic letter mark, a bidirectional control"},
        {0x061D, Seen::Kept, "after the Arabic letter mark"},
        {0x115E, Seen::Kept, "Hangul letter below the fillers"},
        {0x115F, Seen::Format, "Hangul choseong filler"},
        {0x1160, Seen::Format, "Hangul jungseong filler"},
        {0x1161, Seen::Kept, "Hangul letter above the fillers"},
        {0x180D, Seen::Kept, "Mongolian free variation selector three passes"},
        {0x180E, Seen::Format, "Mongolian vowel separator"},
        {0x180F, Seen::Kept, "Mongolian free variation selector four passes"},
        {0x200A, Seen::Space, "hair space, below the zero-width range"},
        {0x200B, Seen::Format, "zero-width space"},
        {0x200D, Seen::Format, "zero-width joiner"},
        {0x200E, Seen::Dropped, "left-to-right mark"},
        {0x200F, Seen::Dropped, "right-to-left mark"},
        {0x2010, Seen::Kept, "hyphen, above the marks"},
        {0x2029, Seen::Space, "paragraph separator, below the embeddings"},
        {0x202A, Seen::Dropped, "left-to-right embedding"},
        {0x202E, Seen::Dropped, "right-to-left override"},
        {0x202F, Seen::Space, "narrow no-break space, above the embeddings"},
        {0x205F, Seen::Space, "medium mathematical space, below the word joiner"},
        {0x2060, Seen::Format, "word joiner"},
        {0x2064, Seen::Format, "invisible plus"},
        {0x2065, Seen::Kept, "unassigned between the invisible operators and the isolates"},
        {0x2066, Seen::Dropped, "left-to-right isolate"},
        {0x2069, Seen::Dropped, "pop directional isolate"},
        {0x206A, Seen::Format, "inhibit symmetric swapping"},
        {0x206F, Seen::Format, "nominal digit shapes"},
        {0x2070, Seen::Kept, "superscript zero"},
        {0x3163, Seen::Kept, "Hangul letter below the filler"},
        {0x3164, Seen::Format, "Hangul filler"},
        {0x3165, Seen::Kept, "Hangul letter above the filler"},
        {0xFE0F, Seen::Kept, "variation selector sixteen passes"},
        {0xFEFE, Seen::Kept, "below the byte-order mark"},
        {0xFEFF, Seen::Format, "byte-order mark"},
        {0xFF9F, Seen::Kept, "halfwidth katakana below the halfwidth filler"},
        {0xFFA0, Seen::Format, "halfwidth Hangul filler"},
        {0xFFA1, Seen::Kept, "halfwidth Hangul letter"},
        {0xFFF8, Seen::Kept, "unassigned below the annotation marks"},
        {0xFFF9, Seen::Format, "interlinear annotation anchor"},
        {0xFFFB, Seen::Format, "interlinear annotation terminator"},
        {0xFFFC, Seen::Kept, "object replacement character"},
        {0xDFFFF, Seen::Kept, "below the tag characters"},
        {0xE0000, Seen::Format, "first tag character"},
        {0xE007F, Seen::Format, "cancel tag"},
        {0xE0080, Seen::Kept, "above the tag characters"},
        {0xE0100, Seen::Kept, "variation selector supplement passes"},
        {0xF0000, Seen::Kept, "private use passes"},
    };
    for (const auto& c : cases) {
        // Concatenating std::string values keeps an encoded NUL inside the text, so the U+0000 row
        // is tested like the others.
        const std::string ch = utf8(c.c);
        std::string expected;
        // There is no default branch: a new enumerator without a case leaves `expected` empty, and
        // its rows fail because the letters x and y survive in the result.
        switch (c.seen) {
            case Seen::Dropped:
            case Seen::Format:
                expected = "xy";
                break;
            case Seen::Kept:
                expected = "x" + ch + "y";
                break;
            case Seen::Space:
                expected = "x y";
                break;
        }
        // The letters on both sides matter: alone, a white space character would be trimmed as an
        // end and look the same as a dropped one. Three characters lie far below 200, so the
        // budget plays no part here.
        EXPECT_EQ(clean_online_text("x" + ch + "y", 200), expected) << c.reason;
        // Tells Dropped from Format, which the cleaned text cannot do. It also pins that white
        // space and visible characters are not reported as format characters.
        EXPECT_EQ(is_invisible_format_char(c.c), c.seen == Seen::Format) << c.reason;
    }
}

// Differs from the cleaner in when white space is removed: characters are written up to the budget
// first, and trailing white space is trimmed afterwards. With "a\n\nb" and budget 3, the letter
// and two breaks use up the 3, 'b' is cut, and the trim then leaves "a". Runs of breaks are cut to
// two before they count, so a long run does not eat the budget.
TEST(TruncateText, LinesKeepTheirShapeWithinTheBudget) {
    const struct {
        std::string input;
        // Limits the text before the final trim, so a result may be shorter than the budget
        // although more input was there.
        std::size_t budget;
        std::string expected;
        const char* reason;
    } cases[] = {
        {"one\r\n\r\n\r\n\r\ntwo", 200, "one\n\ntwo", "CR LF is one break; at most two in a row"},
        {"a\rb\u0085c\u2028d\u2029e", 200, "a\nb\nc\nd\ne", "every line break becomes a line feed"},
        {"a\r\r\r b", 200, "a\n\n b", "lone CRs are breaks too; the space after stays"},
        {"a\n\u200B\n\u200B\nb", 200, "a\n\nb", "an invisible does not end a run of breaks"},
        {"\n\n\nx", 200, "\n\nx", "at most two leading breaks stay"},
        {"a\tb\vc\fd", 200, "a b c d", "tab, vertical tab and form feed are one space each"},
        {"  x  \n\n", 200, "  x", "leading spaces stay, trailing white space goes"},
        {"a  \u00A0 b", 200, "a  \u00A0 b", "other spaces stay as they are"},
        {"x\u00A0\u3000", 200, "x", "trailing white space of any kind goes"},
        {"ab cd", 3, "ab", "the cut leaves 'ab ' and the trim removes the space"},
        {"a\n\nb", 3, "a", "breaks count towards the budget"},
        {"anything", 0, "", "budget 0"},
        {"a\x01\x7F\u202E\u200Bb", 200, "ab", "controls and invisibles are dropped"},
        {"a\xC0\xAF"
         "b",
         200,
         "a\uFFFD\uFFFD"
         "b",
         "an overlong slash is two ill-formed parts"},
        {"\xFF\xFF\xFF", 2, "\uFFFD\uFFFD", "each ill-formed part counts as one character"},
        {repeated("\u00E9", 300), 200, repeated("\u00E9", 200), "the budget counts characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate_text(c.input, c.budget), c.expected) << c.reason;
    }
}

// Memory whose bytes after `readable` cannot be read: a text that runs into it shows that a
// normaliser stops reading at its budget.
class GuardedText {
  public:
    // The text is placed right against the guarded page, so even one byte read too many faults.
    // With pages of 4096 bytes and a text of 3, the text starts at offset 4093 and the guard at
    // 4096.
    explicit GuardedText(std::string_view readable) {
        // Protection works on whole pages, so the size has to come from the running system; a
        // fixed size that is no multiple of it would make mprotect fail.
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        base_ =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // The order of the checks counts: mprotect may run only once the mapping is known to
        // exist. A text longer than one page is refused, because begin_ would otherwise lie before
        // the mapping.
        if (base_ == MAP_FAILED || readable.size() > page_ ||
            ::mprotect(static_cast<char*>(base_) + page_, page_, PROT_NONE) != 0) {
            throw std::runtime_error("cannot map a guarded page");
        }
        // Counted back from the page boundary, not forward from base_; an empty text starts
        // exactly at the guard.
        begin_ = static_cast<char*>(base_) + page_ - readable.size();
        std::memcpy(begin_, readable.data(), readable.size());
    }
    // One object owns the mapping. A copy would hold the same base_, and the second destructor
    // would unmap addresses that may by then belong to something else.
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    ~GuardedText() { ::munmap(base_, 2 * page_); }

    // The readable text followed by a guarded page, as one view.
    std::string_view text() const {
        // The length claims the guarded page as well: for 3 readable bytes and 4096-byte pages it
        // is 4099. The normaliser therefore sees a long text and has to stop because of its
        // budget, not because the input ends. The view is valid only while this object lives.
        return {begin_, static_cast<std::size_t>(static_cast<char*>(base_) + 2 * page_ - begin_)};
    }

  private:
    std::size_t page_ = 0;
    void* base_ = nullptr;
    char* begin_ = nullptr;
};

// In each row the readable bytes run out exactly when the budget does, so neither function may
// peek at the next byte to decide that it is finished. For "ab " with budget 3, the cleaner has 2
// characters and a pending space; any further character would make 4, so it can stop. The
// truncating function has written 3 and trims the space.
TEST(OnlineTextBudget, ReadingStopsAtTheBudget) {
    const struct {
        // Must hold exactly `budget` characters: with fewer, a correct normaliser would go on into
        // the guard.
        std::string readable;
        std::size_t budget;
        std::string cleaned;
        std::string truncated;
        const char* reason;
    } cases[] = {
        {repeated("ab", 100), 200, repeated("ab", 100), repeated("ab", 100), "full budget"},
        {"ab ", 3, "ab", "ab", "a pending space that cannot fit beside one more character"},
        {repeated("\u00E9", 5), 5, repeated("\u00E9", 5), repeated("\u00E9", 5),
         "two-byte characters"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, since the distance to the guard depends on the length of the
        // text. Both calls share it because they only read.
        const GuardedText guarded(c.readable);
        EXPECT_EQ(clean_online_text(guarded.text(), c.budget), c.cleaned) << c.reason;
        EXPECT_EQ(truncate_text(guarded.text(), c.budget), c.truncated) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::online
