/*
 * Checks the small functions that vet values from a backup: texts, short names, times and artist
 * names. The text functions either accept or refuse with no value, while a time out of range is
 * moved to the nearest bound. The tests share no state and need no database, as the artist index
 * is a plain map built in place.
 */
#include <gtest/gtest.h>

#include "zuno/store/backup_checks.hpp"

namespace zuno::store {
namespace {

TEST(CleanText, RefusesLongTextsAndControlCharacters) {
    struct Case {
        const char* reason;
        std::string text;
        bool passes;
    };
    // The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the cases stand on both
    // sides of the upper end: C2 9F is refused and C2 A0 passes.
    const Case cases[] = {
        {"4,096 bytes pass", std::string(4096, 'a'), true},
        {"4,097 bytes do not", std::string(4097, 'a'), false},
        {"a tab", "a\tb", false},
        {"a line feed", "a\nb", false},
        {"DEL", "a\x7F", false},
        {"U+0085 (a C1 control)", "a\xC2\x85", false},
        {"U+009F", "a\xC2\x9F", false},
        {"U+00A0 is no control", "a\xC2\xA0", true},
        {"leading and trailing spaces stay", "  a  ", true},
    };
    for (const auto& c : cases) {
        auto cleaned = clean_text(c.text);
        EXPECT_EQ(cleaned.has_value(), c.passes) << c.reason;
        // A refused text holds no value to read; an accepted one must come back unchanged, spaces
        // included.
        if (cleaned) {
            EXPECT_EQ(*cleaned, c.text) << c.reason;
        }
    }
}

TEST(CleanShortText, TrimsAndRefusesNeverShortens) {
    struct Case {
        const char* reason;
        std::string text;
        std::optional<std::string> expected;
    };
    // The limit counts characters and not bytes: forty "é" take 80 bytes and still pass a limit of
    // 40. A text with nothing left after trimming is refused, not returned empty.
    const Case cases[] = {
        {"trimmed", "  Rock  ", "Rock"},
        {"only spaces", "    ", std::nullopt},
        {"40 characters pass", std::string(40, 'x'), std::string(40, 'x')},
        {"41 do not", std::string(41, 'x'), std::nullopt},
        {"40 two-byte characters pass",
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += "é";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += "é";
             return s;
         }()},
        {"a control character", "Ro\tck", std::nullopt},
        {"no-break spaces are trimmed too", "\xC2\xA0Jazz\xC2\xA0", "Jazz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clean_short_text(c.text, 40), c.expected) << c.reason;
}

TEST(ClampBackupTime, KeepsTimesBetween1970AndOneDayAhead) {
    const std::int64_t now = 1'700'000'000'000;
    EXPECT_EQ(clamp_backup_time(-5, now), 0);
    EXPECT_EQ(clamp_backup_time(now + 2 * kOneDayMs, now), now + kOneDayMs);
    EXPECT_EQ(clamp_backup_time(now - 3'650 * kOneDayMs, now), now - 3'650 * kOneDayMs);
    // Here now plus one day would overflow a signed 64-bit integer, so the upper bound must stop
    // at the largest value.
    EXPECT_EQ(clamp_backup_time(std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::max() - 5),
              std::numeric_limits<std::int64_t>::max());
}

TEST(FindArtistByNameKey, LooksUpTheCollapsedName) {
    ArtistNameIndex index{{"the band", 7}};
    // The index keys are already in collapsed form; the name looked up loses its outer spaces, has
    // inner runs cut to one space and is lowercased, so it becomes "the band".
    EXPECT_EQ(find_artist_by_name_key(index, "  The   BAND "), 7);
    EXPECT_EQ(find_artist_by_name_key(index, "Other"), std::nullopt);
    EXPECT_EQ(find_artist_by_name_key(ArtistNameIndex{}, "the band"), std::nullopt);
}

}  // namespace
}  // namespace zuno::store
