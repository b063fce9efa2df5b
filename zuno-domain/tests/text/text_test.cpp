/*
 * Pins down how raw bytes become text: UTF-8 validation, the Windows-1252 fallback, lossy
 * decoding, white space, lowercasing, trimming, cutting and the sets of invisible characters. Most
 * tests are tables whose reason is printed on failure; the others sweep whole ranges and compare
 * against a second source, such as ICU or the full reader. One rule links the groups: an
 * ill-formed part counts as a single unit that reads as U+FFFD, so counting, trimming and cutting
 * must never split it. The sweeps stop comparing after five mismatches, which keeps a broken
 * build's log readable.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lib/icu/icu_case.hpp"
#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/legacy_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {
namespace {

struct Utf8Case {
    const char* reason;
    std::string bytes;
    bool valid;
};

// The refused rows cover each way a sequence can fail: overlong forms, surrogates, values above
// U+10FFFF, impossible lead bytes, truncation and stray continuation bytes. F4 8F BF BF and F4 90
// 80 80 stand on the two sides of the upper limit.
TEST(StrictUtf8, RefusesEveryIllFormedSequence) {
    const Utf8Case cases[] = {
        {"plain ASCII", "Hello", true},
        {"two-byte e acute", "Caf\xC3\xA9", true},
        {"three-byte euro sign", "\xE2\x82\xAC", true},
        {"largest code point U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"noncharacter U+FFFF is still a scalar value", "\xEF\xBF\xBF", true},
        {"overlong two-byte slash", "\xC0\xAF", false},
        {"overlong three-byte slash", "\xE0\x80\xAF", false},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", false},
        {"surrogate U+D800 encoded", "\xED\xA0\x80", false},
        {"surrogate U+DFFF encoded", "\xED\xBF\xBF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5 can never start a sequence", "\xF5\x80\x80\x80", false},
        {"truncated at the end", "ok\xE2\x82", false},
        {"lone continuation byte", "a\x80z", false},
        {"a single Windows-1252 e acute", "Caf\xE9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.reason;
    }
}

// The unassigned field matters only for 81, 8D, 8F, 90 and 9D, which have no character in
// Windows-1252. Replacement turns each into U+FFFD, SameCodePoint into the code point of the same
// number, so 81 becomes U+0081.
struct LegacyCase {
    const char* reason;
    std::string bytes;
    UnassignedBytes unassigned;
    std::string expected_utf8;
};

// Bytes below 80 and from A0 up keep their number as code point, while 80 to 9F need a table: 80
// becomes U+20AC, but E9 is simply U+00E9. The rows touch both ends of each upper range.
TEST(Windows1252, MapsEveryByteRange) {
    const LegacyCase cases[] = {
        {"ASCII stays", "Abc", UnassignedBytes::Replacement, "Abc"},
        {"80 is the euro sign", "\x80", UnassignedBytes::Replacement, "\u20AC"},
        {"9F is Y diaeresis", "\x9F", UnassignedBytes::Replacement, "\u0178"},
        {"96 is the en dash", "\x96", UnassignedBytes::SameCodePoint, "\u2013"},
        {"A0 is the no-break space", "\xA0", UnassignedBytes::Replacement, "\u00A0"},
        {"E9 is e acute", "Beyonc\xE9", UnassignedBytes::SameCodePoint, "Beyonc\u00E9"},
        {"FF is y diaeresis", "\xFF", UnassignedBytes::Replacement, "\u00FF"},
        {"unassigned 81 for sheets", "\x81", UnassignedBytes::Replacement, "\uFFFD"},
        {"unassigned 81 for playlists", "\x81", UnassignedBytes::SameCodePoint, "\u0081"},
        {"all five unassigned bytes, sheets", "\x81\x8D\x8F\x90\x9D", UnassignedBytes::Replacement,
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"all five unassigned bytes, playlists", "\x81\x8D\x8F\x90\x9D",
         UnassignedBytes::SameCodePoint, "\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windows_1252_to_utf8(c.bytes, c.unassigned), c.expected_utf8) << c.reason;
    }
}

TEST(UserText, ByteOrderMarkThenUtf8OrWholeLegacy) {
    // The mark and the text after it are separate literals because "C" is a hex digit and would
    // otherwise be read as part of the \xBF escape.
    const struct {
        const char* reason;
        std::string bytes;
        std::string text;
        bool legacy;
    } cases[] = {
        {"UTF-8 with a byte-order mark loses the mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         "Caf\u00E9", false},
        {"only a byte-order mark", "\xEF\xBB\xBF", "", false},
        {"two bytes of a mark are not a mark and not UTF-8", "\xEF\xBB", "\u00EF\u00BB", true},
        {"one invalid byte sends everything through Windows-1252, no mixing",
         "Caf\xE9 and \xC3\xA9", "Caf\u00E9 and \u00C3\u00A9", true},
        {"a mark before legacy bytes is dropped first",
         "\xEF\xBB\xBF"
         "\xE9",
         "\u00E9", true},
    };
    for (const auto& c : cases) {
        // The mark has to go before the bytes are validated. With EF BB BF E9 the remaining E9 is
        // not UTF-8, so it decodes as Windows-1252 to one e acute with the legacy flag set; a mark
        // left in place would come out as three extra letters.
        const DecodedText decoded = decode_user_text(c.bytes, UnassignedBytes::Replacement);
        EXPECT_EQ(decoded.text, c.text) << c.reason;
        EXPECT_EQ(decoded.legacy_encoding, c.legacy) << c.reason;
    }
}

TEST(Unicode, WhiteSpaceIsTheUnicodeProperty) {
    for (char32_t c : {U'\t', U'\n', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2007',
                       U'\u2028', U'\u202F', U'\u3000'}) {
        EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Zero-width space, byte-order mark and the bidirectional marks are not White_Space.
    for (char32_t c : {U'\u200B', U'\uFEFF', U'\u200E', U'x', U'\u0000'}) {
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
}

// The property's 25 characters and no other, over every code point (the quick answers for the
// blocks without white space must agree with the property).
TEST(Unicode, WhiteSpaceHoldsExactlyItsTwentyFiveCharacters) {
    // An independent statement of the property, to be kept apart from the code under test. The
    // ranges add up to 25: five from 09 to 0D, eleven from 2000 to 200A and nine single
    // characters.
    auto listed = [](char32_t c) {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    };
    int mismatches = 0;
    // Surrogates are included, because the function takes a plain number and must answer false for
    // them too.
    for (char32_t c = 0; c <= 0x10FFFF && mismatches < 5; ++c) {
        if (is_white_space(c) != listed(c)) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

// Lowercasing may change the length and depends on the neighbours. In the sigma row the first
// sigma has no letter before it and becomes U+03C3, while the last follows a letter and ends the
// word, so it becomes U+03C2.
TEST(Unicode, FullLowercaseMapping) {
    const struct {
        const char* reason;
        std::string in;
        std::string out;
    } cases[] = {
        {"dotted capital I expands to i and a combining dot", "\u0130", "i\u0307"},
        {"ASCII and Latin-1", "\u00C0LBUM", "\u00E0lbum"},
        {"capital sharp s", "\u1E9E", "\u00DF"},
        {"final sigma takes its final form", "\u03A3\u0391\u03A3", "\u03C3\u03B1\u03C2"},
        {"ill-formed bytes are read as U+FFFD first", "A\xFF", "a\uFFFD"},
        {"CJK has no case", "\u97F3\u697D", "\u97F3\u697D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lowercase_full(c.in), c.out) << c.reason;
    }
}

// The one-pass mapping gives ICU's full root mapping of the whole text: every code point alone,
// after a cased letter (where a sigma is final) and between two (where it is not).
TEST(Unicode, FullLowercaseMatchesIcuForEveryCodePoint) {
    int mismatches = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF && mismatches < 5; ++c) {
        // Surrogates are not scalar values and have no well-formed UTF-8 form, so they cannot be
        // appended as a character.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string one;
        append_utf8(one, c);
        // The four texts give one character different contexts. For a capital sigma, alone and
        // before "b" it takes the normal form, after "A" at the end it takes the final one. The
        // trailing FF checks that an ill-formed byte does not disturb the character before it.
        for (const std::string& text : {one, "A" + one, "A" + one + "b", one + "\xFF"}) {
            // ICU gets the text after lossy decoding, while lowercase_full gets the raw bytes and
            // has to do that replacement itself.
            if (lowercase_full(text) != lib::icu::to_lower_root(utf8_lossy(text))) {
                ++mismatches;
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " in '" << text
                              << "'";
            }
        }
    }
}

TEST(Unicode, FullLowercaseMatchesIcuForMixedTexts) {
    // The pieces are chosen to clash when joined. U+0130 and U+023A grow from two bytes to three
    // in lower case, and U+1E9E shrinks from three to two, so output offsets cannot follow input
    // offsets. The apostrophe is ignored when deciding whether a sigma is final. No piece starts
    // with a continuation byte, so the truncated E2 82 stays ill-formed wherever it lands.
    const std::vector<std::string> pieces{
        "A",      "b",      "/",      " ",      "\u00C9", "\u03A3",   "\u0391", "\u0130",
        "\u1E9E", "\u2C65", "\u023A", "\u97F3", "\xFF",   "\xE2\x82", "'",      "\U0001F3B5"};
    // The fixed seed makes each run test the same texts. The standard defines this engine's output
    // exactly, and taking remainders avoids the distributions, whose results differ between
    // libraries.
    std::mt19937 random(13);
    for (int n = 0; n < 5'000; ++n) {
        std::string text;
        // Gives 0 to 9 pieces, so the empty text is among the cases.
        for (auto k = random() % 10; k > 0; --k) {
            text += pieces[random() % pieces.size()];
        }
        // Stops at the first mismatch; its number is enough to find the text again, since the
        // sequence is repeatable.
        ASSERT_EQ(lowercase_full(text), lib::icu::to_lower_root(utf8_lossy(text))) << "text " << n;
    }
}

TEST(Unicode, TrimAndCountWorkOnCodePoints) {
    // Only the ends are trimmed: the space between "a" and "b" stays.
    EXPECT_EQ(trim_white_space("\u3000 a b\u00A0\r\n"), "a b");
    EXPECT_EQ(trim_white_space(" \t "), "");
    // Multi-byte characters at the end: white space goes, everything else stays whole.
    EXPECT_EQ(trim_white_space("x\u3000"), "x");
    EXPECT_EQ(trim_white_space("\u00E9\u2003"), "\u00E9");
    EXPECT_EQ(trim_white_space("\U0001F3B5 "), "\U0001F3B5");
    EXPECT_EQ(trim_white_space("\u3000\u3000"), "");
    EXPECT_EQ(count_code_points(""), 0u);
    EXPECT_EQ(count_code_points("abc"), 3u);
    EXPECT_EQ(count_code_points("a\u00E9\u97F3\U0001F3B5"), 4u)
        << "two-, three- and four-byte characters count once each";
    EXPECT_EQ(first_code_points("\u00E9\u00E9\u00E9", 2), "\u00E9\u00E9");
    EXPECT_EQ(first_code_points("h\u00e9llo", 2), "h\u00e9");
    // A count beyond the end returns the whole text, and a count of zero returns nothing.
    EXPECT_EQ(first_code_points("abc", 10), "abc");
    EXPECT_EQ(first_code_points("abc", 0), "");
    // The limit counts units, not bytes: "a" is the first and the truncated E2 82 the second, so
    // three bytes are kept and "z" is left out.
    EXPECT_EQ(first_code_points("a\xE2\x82z", 2), "a\xE2\x82")
        << "an ill-formed part is never split";
}

TEST(Unicode, OneSidedTrimsKeepTheOtherEnd) {
    // In the last row the bytes are E3 80 80 80. Trimming from the end must see the final 80 as an
    // ill-formed part of its own; it is not white space, so it also shields the U+3000 in front of
    // it.
    const struct {
        const char* reason;
        std::string text;
        std::string_view start_trimmed;
        std::string_view end_trimmed;
    } cases[] = {
        {"ASCII white space on both sides", " \ta b\r\n", "a b\r\n", " \ta b"},
        {"multi-byte white space", "\u3000x\u2003", "x\u2003", "\u3000x"},
        {"white space only", " \u00A0 ", "", ""},
        {"an ill-formed part is no white space", " \xE2\x82 ", "\xE2\x82 ", " \xE2\x82"},
        {"a stray continuation byte after white space stays", "\u3000\x80", "\x80", "\u3000\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_white_space_start(c.text), c.start_trimmed) << c.reason;
        EXPECT_EQ(trim_white_space_end(c.text), c.end_trimmed) << c.reason;
        // Ties the two-sided trim to the one-sided ones, so the three cannot drift apart. For
        // white space only, the second trim receives an empty text.
        EXPECT_EQ(trim_white_space(c.text), trim_white_space_end(trim_white_space_start(c.text)))
            << c.reason;
    }
}

// Here the limit is in bytes, and a character that would cross it is dropped whole. "ab" plus a
// four-byte character needs 6 bytes: a limit of 5 keeps "ab", a limit of 6 keeps all of it.
TEST(Unicode, CutToBytesEndsOnACharacterBoundary) {
    const struct {
        const char* reason;
        std::string text;
        std::size_t limit;
        std::string_view kept;
    } cases[] = {
        {"short enough: kept whole", "abc", 3, "abc"},
        {"ASCII cut at the limit", "abcd", 2, "ab"},
        {"a two-byte character is not split", "a\u00E9", 2, "a"},
        {"a four-byte character is not split", "ab\U0001F3B5", 5, "ab"},
        {"the character that ends at the limit stays", "ab\U0001F3B5c", 6, "ab\U0001F3B5"},
        {"an ill-formed part is never split", "a\xE2\x82z", 2, "a"},
        {"a zero limit keeps nothing", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cut_to_bytes(c.text, c.limit), c.kept) << c.reason;
    }
}

// The one lossy rule of every component: each maximal ill-formed part (the longest prefix of a
// well-formed sequence, else one byte) becomes one U+FFFD. Scan entries, store errors and
// file-safety errors all show a file name this way.
TEST(LossyText, EveryMaximalIllFormedPartIsOneReplacementCharacter) {
    // An ill-formed part ends where the bytes stop being a possible prefix. E2 82 could still
    // become a character, so the two bytes give one U+FFFD; E0 80 never can, so E0 80 AF gives
    // three.
    const struct {
        const char* reason;
        std::string bytes;
        std::string text;
        std::size_t code_points;
    } cases[] = {
        {"well-formed text stays", "Caf\xC3\xA9 \xF0\x9F\x8E\xB5", "Caf\u00E9 \U0001F3B5", 6},
        {"a U+FFFD written in the text stays", "a\uFFFDz", "a\uFFFDz", 3},
        {"a single Windows-1252 byte", "Caf\xE9", "Caf\uFFFD", 4},
        {"a lone continuation byte", "a\x80z", "a\uFFFDz", 3},
        {"bytes that never occur in UTF-8", "\xFE\xFF", "\uFFFD\uFFFD", 2},
        {"truncated three-byte sequence at the end", "ok\xE2\x82", "ok\uFFFD", 3},
        {"truncated four-byte sequence inside the text", "a\xF0\x9F\x8Ez", "a\uFFFDz", 3},
        {"a truncated sequence before a whole one", "\xE2\x82\xE2\x82\xAC", "\uFFFD\u20AC", 2},
        {"overlong two-byte slash: C0 never starts a sequence", "\xC0\xAF", "\uFFFD\uFFFD", 2},
        {"overlong three-byte form: E0 80 is no prefix", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD", 3},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"surrogate U+D800: ED A0 is no prefix", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3},
        {"surrogate U+DFFF", "x\xED\xBF\xBFy", "x\uFFFD\uFFFD\uFFFDy", 5},
        {"above U+10FFFF: F4 90 is no prefix", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"lead byte F5 and above", "\xF5\x80\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"the largest code point is whole", "\xF4\x8F\xBF\xBF", "\U0010FFFF", 1},
        {"the Unicode Standard's example of the practice",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_lossy(c.bytes), c.text) << c.reason;
        // The count is taken from the raw bytes and must equal the number of characters the lossy
        // text shows.
        EXPECT_EQ(count_code_points(c.bytes), c.code_points) << c.reason;
        // Text is valid exactly when lossy decoding leaves it unchanged. A U+FFFD already written
        // in the input passes, because its bytes are copied as they are.
        EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text) << c.reason;
    }
}

// The inline reader answers well-formed sequences itself: on every lead byte with every second
// byte and the edge values of the rest, it must agree with the full reader.
TEST(LossyText, TheInlineReaderAgreesWithTheFullReader) {
    // Values on both sides of the continuation range 80 to BF, and of the limits at 8F/90 and
    // 9F/A0 that some lead bytes set for their second byte.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                   0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    int mismatches = 0;
    for (unsigned b0 = 0x80; b0 <= 0xFF; ++b0) {
        for (unsigned b1 = 0; b1 <= 0xFF; ++b1) {
            for (const unsigned char b2 : edges) {
                for (const unsigned char b3 : edges) {
                    const char bytes[] = {static_cast<char>(b0), static_cast<char>(b1),
                                          static_cast<char>(b2), static_cast<char>(b3)};
                    // Shorter views of the same four bytes test truncation: a three-byte lead with
                    // size 2 must stop at the end of the view. The mismatch limit sits here, so
                    // after five failures the outer loops run on without comparing.
                    for (std::size_t size = 1; size <= 4 && mismatches < 5; ++size) {
                        // The explicit size matters because some edge values are 00, which would
                        // end a C string early.
                        const std::string_view text(bytes, size);
                        const Utf8Step inline_step = read_code_point(text, 0);
                        const Utf8Step full = detail::read_code_point_checked(text, 0);
                        if (inline_step.code_point != full.code_point ||
                            inline_step.length != full.length ||
                            inline_step.well_formed != full.well_formed) {
                            ++mismatches;
                            // The unary plus turns the unsigned char into an int, so the byte
                            // prints as a hex number and not as a raw character.
                            ADD_FAILURE() << std::hex << b0 << " " << b1 << " " << +b2 << " " << +b3
                                          << " over " << size << " bytes";
                        }
                    }
                }
            }
        }
    }
}

TEST(LossyText, AReadStepTellsAnIllFormedPartFromAWrittenReplacement) {
    // Both steps give the same code point, so only well_formed and the length tell them apart:
    // three bytes for a written U+FFFD, two for the truncated E2 82, whose reading stops before
    // "!".
    const Utf8Step written = read_code_point("\uFFFD", 0);
    EXPECT_EQ(written.code_point, kReplacementCharacter);
    EXPECT_EQ(written.length, 3u);
    EXPECT_TRUE(written.well_formed);
    const Utf8Step truncated = read_code_point("\xE2\x82!", 0);
    EXPECT_EQ(truncated.code_point, kReplacementCharacter);
    EXPECT_EQ(truncated.length, 2u);
    EXPECT_FALSE(truncated.well_formed);
}

// The invisible sets differ where their texts differ: a name keeps the variation selectors
// emoji need, report text keeps the separators its cleaners turn into line breaks or spaces, and
// online text keeps variation selectors and unassigned code points but loses every control.
TEST(InvisibleChars, EachSetServesItsOwnText) {
    const struct {
        char32_t c;
        bool in_names;
        bool in_reports;
        bool in_online;
        const char* reason;
    } cases[] = {
        {U'\u200B', true, true, true, "zero-width space"},
        {U'\u00AD', true, true, true, "soft hyphen"},
        {U'\uFEFF', true, true, true, "byte-order mark"},
        {U'\u180E', true, true, true, "Mongolian vowel separator"},
        {U'\u2800', true, false, false, "Braille blank looks like a space in a name"},
        {U'\u2028', true, false, false, "line separator: a line break in report text"},
        {U'\u202F', true, false, false, "narrow no-break space looks blank in a name"},
        {U'\uFE0F', false, true, false, "variation selector: part of an emoji in a name"},
        {U'\u034F', false, true, true, "combining grapheme joiner"},
        {U'\U000E0041', false, true, true, "tag character"},
        {U'\u2065', true, true, false, "unassigned inside the format block: kept online"},
        {U'\u202E', true, true, true, "right-to-left override"},
        {U'\u0001', false, false, true, "a control: report and name cleaners drop it elsewhere"},
        {U'\u00A0', false, false, false, "no-break space is white space, trimmed instead"},
        {U'a', false, false, false, "a letter"},
    };
    // No set contains another, so one predicate cannot stand in for the next: U+2028 is only in
    // the name set, U+FE0F only in the report set and U+0001 only in the online set.
    for (const auto& c : cases) {
        EXPECT_EQ(is_name_invisible_char(c.c), c.in_names) << c.reason;
        EXPECT_EQ(is_report_invisible_char(c.c), c.in_reports) << c.reason;
        EXPECT_EQ(is_online_invisible_char(c.c), c.in_online) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain::text
