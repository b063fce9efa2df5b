#include <algorithm>
#include <array>

#include "matching/match_forms.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online {
namespace {

namespace text = domain::text;

constexpr std::array<std::string_view, 9> kVersionWords = {
    "remaster", "live", "version", "mix", "edit", "mono", "stereo", "demo", "radio"};

constexpr std::array<std::string_view, 11> kCreditSeparators = {
    " feat. ", " feat ", " ft. ", " featuring ", " with ", ", ",
    "; ",      " & ",    " / ",   " x ",         " and "};

bool is_opening_bracket(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool is_closing_bracket(char c) {
    return c == ')' || c == ']' || c == '}';
}

}  // namespace

std::string base_title(std::string_view title) {
    // One depth for all three kinds of bracket; a stray closing bracket goes too. The brackets
    // are ASCII, so walking bytes never splits a character.
    std::string kept;
    kept.reserve(title.size());
    std::size_t depth = 0;
    for (const char c : title) {
        if (is_opening_bracket(c)) {
            ++depth;
        } else if (is_closing_bracket(c)) {
            depth = depth == 0 ? 0 : depth - 1;
        } else if (depth == 0) {
            kept += c;
        }
    }
    const std::string lower = text::ascii_lowercase(kept);
    const std::size_t dash = lower.find(" - ");
    if (dash == std::string::npos)
        return kept;
    // The words are looked for up to the next " - ", so "Song - Part 2 - Live" stays whole.
    std::string_view suffix = std::string_view(lower).substr(dash + 3);
    suffix = suffix.substr(0, suffix.find(" - "));
    for (const auto word : kVersionWords) {
        if (suffix.find(word) != std::string_view::npos) {
            kept.resize(dash);
            break;
        }
    }
    return kept;
}

float title_similarity(std::string_view a, std::string_view b) {
    return match_forms::title_similarity(match_forms::TitleForm(a), match_forms::TitleForm(b));
}

std::string primary_artist(std::string_view artist) {
    // The separators are found in the lower-cased text, and the cut is made in the original at
    // the character the separator's first character came from. Lower-casing may lengthen a
    // text (U+0130 becomes two characters), so counting characters would cut in the wrong place.
    std::string lower;
    std::vector<std::size_t> source_offset;  // for each byte of `lower`, where its character began
    lower.reserve(artist.size());
    source_offset.reserve(artist.size());
    for (std::size_t offset = 0; offset < artist.size();) {
        const auto step = text::read_code_point(artist, offset);
        const std::string piece = text::lowercase_each_char(artist.substr(offset, step.length));
        lower += piece;
        source_offset.insert(source_offset.end(), piece.size(), offset);
        offset += step.length;
    }
    std::size_t cut = lower.size();
    for (const auto separator : kCreditSeparators)
        cut = std::min(cut, lower.find(separator));
    if (cut >= lower.size())
        return std::string(artist);
    return std::string(artist.substr(0, source_offset[cut]));
}

float artist_similarity(std::string_view local, std::string_view credit_text,
                        const std::vector<MbCredit>& credits) {
    return match_forms::artist_similarity(match_forms::ArtistForm(local), credit_text, credits);
}

}  // namespace zuno::online
