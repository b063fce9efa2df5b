/*
 * Reduces a text to lower-case words joined by single spaces, the form in which titles and artists
 * are compared. The input is cut to a length limit and lower-cased, then one pass keeps letters
 * and digits, folds accents, spells out "&" and drops apostrophes. Any other character only sets a
 * flag, and the space is written when the next character is kept, so the result has no leading,
 * trailing or doubled space.
 */
#include <algorithm>
#include <optional>
#include <string_view>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online {
namespace {

namespace text = domain::text;

// The accented lower-case letters that compare as their base letter. Nothing else is folded:
// æ, ß, ð, þ and œ stay as they are.
struct FoldedLetters {
    char32_t base;
    std::u32string_view letters;
};
constexpr FoldedLetters kFoldedLetters[] = {
    {U'a', U"àáâãäåāăą"}, {U'c', U"çćč"}, {U'd', U"ďđ"},  {U'e', U"èéêëēėęě"},
    {U'i', U"ìíîïīį"},    {U'l', U"ł"},   {U'n', U"ñńň"}, {U'o', U"òóôõöøōő"},
    {U'r', U"ř"},         {U's', U"śşš"}, {U't', U"ť"},   {U'u', U"ùúûüūůű"},
    {U'y', U"ýÿ"},        {U'z', U"źżž"},
};

std::optional<char32_t> folded_letter(char32_t c) {
    // U+00E0 is the lowest letter in the table, so anything below it skips the search; a lower
    // entry added there would never be found.
    if (c < U'à')
        return std::nullopt;
    for (const auto& fold : kFoldedLetters) {
        if (fold.letters.find(c) != std::u32string_view::npos)
            return fold.base;
    }
    return std::nullopt;
}

bool is_ascii_letter_or_digit(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

}  // namespace

std::string normalize_for_match(std::string_view input) {
    // The limit counts input characters, so the result can still be longer: "&" alone grows to
    // three letters.
    const std::string_view head = text::first_code_points(input, kMatchTextChars);
    const bool ascii = std::all_of(head.begin(), head.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string lower = ascii ? text::ascii_lowercase(head) : text::lowercase_each_char(head);
    std::string out;
    out.reserve(lower.size());
    bool separated = false;
    const auto keep = [&](char32_t c) {
        if (separated && !out.empty())
            out += ' ';
        separated = false;
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            text::append_utf8(out, c);
    };
    for (std::size_t offset = 0; offset < lower.size();) {
        char32_t c = static_cast<unsigned char>(lower[offset]);
        if (c < 0x80) {
            ++offset;
        } else {
            const auto step = text::read_code_point(lower, offset);
            offset += step.length;
            c = step.code_point;
        }
        if (c < 0x80 && is_ascii_letter_or_digit(c)) {
            keep(c);
            continue;
        }
        if (c == U'&') {
            // This writes its own space and leaves the flag set for the next word, so "R&B" and "R
            // & B" both become "r and b".
            if (!out.empty())
                out += ' ';
            out += "and";
            separated = true;
        } else if (c == U'\'' || c == U'\u2019') {
            // dropped inside a word: "don't" compares as "dont"
        } else if (const auto base = folded_letter(c)) {
            // Folding comes before the general alphanumeric test, which would otherwise keep "é"
            // with its accent.
            keep(*base);
        } else if (is_ascii_letter_or_digit(c) || text::is_alphanumeric(c)) {
            keep(c);
        } else {
            separated = true;
        }
    }
    return out;
}

}  // namespace zuno::online
