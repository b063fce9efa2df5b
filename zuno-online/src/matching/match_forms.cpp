/*
 * Turns texts into comparison forms and scores pairs of forms from 0 to 1. A form holds the
 * normalized text and the same words sorted, both as code points, so the edit distance counts
 * characters rather than bytes. Titles and artists are scored on several readings and the highest
 * score wins. The bound functions take the same branches as the similarity functions but read
 * lengths only, so the two must change together.
 */
#include "matching/match_forms.hpp"

#include <algorithm>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online::match_forms {
namespace text = domain::text;

std::u32string characters_of(std::string_view value) {
    std::u32string out;
    out.reserve(value.size());
    // Bytes below 0x80 are whole code points and can be widened directly; any higher byte sends
    // the text through the decoder.
    if (std::all_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(value.begin(), value.end());
        return out;
    }
    for (std::size_t offset = 0; offset < value.size();) {
        const auto step = text::read_code_point(value, offset);
        out.push_back(step.code_point);
        offset += step.length;
    }
    return out;
}

TextForm make_text_form(std::string_view value) {
    const std::string normalized = normalize_for_match(value);
    const std::string sorted = sorted_tokens(normalized);
    TextForm form{characters_of(normalized), {}, sorted == normalized};
    if (!form.words_in_order)
        form.sorted = characters_of(sorted);
    else
        form.sorted = form.normalized;
    return form;
}

float levenshtein_similarity(std::u32string_view a, std::u32string_view b) {
    const std::size_t longer = std::max(a.size(), b.size());
    // Two empty texts count as equal, which also avoids 0 / 0. Otherwise "kitten" and "sitting"
    // have distance 3 over 7 characters, giving about 0.57.
    if (longer == 0)
        return 1.0f;
    const auto distance = static_cast<float>(edit_distance(a, b));
    return 1.0f - distance / static_cast<float>(longer);
}

float text_similarity(const TextForm& a, const TextForm& b) {
    // A text such as "!!!" normalizes to nothing; without this check two such texts would score 1.
    if (a.normalized.empty() || b.normalized.empty())
        return 0.0f;
    const float as_written = levenshtein_similarity(a.normalized, b.normalized);
    // Texts whose words are already in order compare the same both ways.
    if (a.words_in_order && b.words_in_order)
        return as_written;
    return std::max(as_written, levenshtein_similarity(a.sorted, b.sorted));
}

namespace {

// 1 - d / longer for the smallest distance the lengths allow; the division and subtraction
// round monotonically, so a larger distance never gives a larger value.
float length_bound(std::size_t a, std::size_t b) {
    const std::size_t longer = std::max(a, b);
    if (longer == 0)
        return 1.0f;
    // Lengths 4 and 10 need at least 6 insertions, so the bound is 0.4.
    const auto distance = static_cast<float>(longer - std::min(a, b));
    return 1.0f - distance / static_cast<float>(longer);
}

}  // namespace

float text_similarity_bound(const TextForm& a, const TextForm& b) {
    if (a.normalized.empty() || b.normalized.empty())
        return 0.0f;
    return std::max(length_bound(a.normalized.size(), b.normalized.size()),
                    length_bound(a.sorted.size(), b.sorted.size()));
}

TitleForm::TitleForm(std::string_view title) : whole_(make_text_form(title)) {
    const std::string base = base_title(title);
    // "(Intro)" leaves an empty base, so such a title is compared only as a whole.
    has_base_ = !text::trim_white_space(base).empty();
    if (base != title)
        base_ = make_text_form(base);
}

float title_similarity(const TitleForm& a, const TitleForm& b) {
    // "Song (Live)" against "Song" scores about 0.44 as a whole (distance 5 over 9), but the bases
    // are equal, so the result is 0.95.
    const float whole = text_similarity(a.whole(), b.whole());
    // 0.95 of the same similarity never beats it: only a cut title can do better.
    if (!a.has_base() || !b.has_base() || (a.base_is_whole() && b.base_is_whole()))
        return whole;
    return std::max(whole, 0.95f * text_similarity(a.base(), b.base()));
}

float title_similarity_bound(const TitleForm& a, const TitleForm& b) {
    const float whole = text_similarity_bound(a.whole(), b.whole());
    if (!a.has_base() || !b.has_base() || (a.base_is_whole() && b.base_is_whole()))
        return whole;
    return std::max(whole, 0.95f * text_similarity_bound(a.base(), b.base()));
}

ArtistForm::ArtistForm(std::string_view artist)
    : whole(make_text_form(artist)), primary(make_text_form(primary_artist(artist))) {}

float artist_similarity(const ArtistForm& local, std::string_view credit_text,
                        const std::vector<MbCredit>& credits) {
    // A local "Queen feat. David Bowie" against the single credit "Queen" reaches 0.95 through its
    // primary artist; a local artist equal only to the second credit reaches at least 0.9 through
    // the loop.
    const float whole = text_similarity(local.whole, make_text_form(credit_text));
    const TextForm first =
        make_text_form(credits.empty() ? primary_artist(credit_text) : credits.front().name);
    const float primary = 0.95f * text_similarity(local.primary, first);
    float entry = 0.0f;
    for (std::size_t i = 0; i < credits.size(); ++i) {
        const float s =
            text_similarity(local.whole, i == 0 ? first : make_text_form(credits[i].name));
        entry = std::max(entry, 0.9f * s);
    }
    return std::max({whole, primary, entry});
}

}  // namespace zuno::online::match_forms
