/*
 * Decides whether a value may be stored for a field and hands it back in cleaned form. The field
 * picks the kind of value expected, and another kind is refused before its content is looked at.
 * Single texts and list entries share one cleaning step, after which lists lose empty and repeated
 * entries. None means refused throughout, while an empty text or list is a result of its own that
 * some fields accept.
 */
#include "zuno/store/override_check.hpp"

#include <unordered_set>

#include "catalog/grouping_keys.hpp"
#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {
namespace {

namespace text = domain::text;

// Entries cleaned; empty ones and case-insensitive repeats dropped, the first spelling kept.
std::optional<OverrideList> check_override_list(const OverrideList& list) {
    // Counts the entries as given, so blanks and repeats use up the limit even though they would
    // be dropped below.
    if (list.values.size() > kOverrideListMaxEntries)
        return std::nullopt;
    OverrideList kept;
    std::unordered_set<std::string> seen;
    for (const auto& entry : list.values) {
        auto cleaned = clean_override_text(entry);
        if (!cleaned)
            return std::nullopt;
        if (cleaned->empty())
            continue;
        // The lowercase key is built before the move empties `cleaned`. For example " Rock ",
        // "rock" and "" leave just "Rock".
        if (seen.insert(text::lowercase_full(*cleaned)).second)
            kept.values.push_back(std::move(*cleaned));
    }
    return kept;
}

// No number at all passes, which is how a field is left without one; both bounds are inclusive.
bool override_number_in_range(const OverrideNumber& number) {
    return !number.value ||
           (*number.value >= kOverrideNumberMin && *number.value <= kOverrideNumberMax);
}

}  // namespace

std::optional<std::string> clean_override_text(std::string_view input) {
    // Has to come first: the loop below decodes code points and steps by their length, which needs
    // well-formed input.
    if (!text::is_valid_utf8(input))
        return std::nullopt;
    const std::string_view trimmed = text::trim_white_space(input);
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < trimmed.size();) {
        const auto step = text::read_code_point(trimmed, pos);
        // Counts code points after trimming, not bytes, so a two-byte "é" is one; a text of
        // exactly the maximum length passes.
        if (++chars > kOverrideTextMaxChars || text::is_override_text_refused_char(step.code_point))
            return std::nullopt;
        pos += step.length;
    }
    return std::string(trimmed);
}

std::optional<OverrideValue> check_override_value(OverrideField field, const OverrideValue& value) {
    switch (field) {
        case OverrideField::Title:
        case OverrideField::Album:
        case OverrideField::AlbumArtist: {
            const auto* given = std::get_if<OverrideText>(&value);
            if (given == nullptr)
                return std::nullopt;
            auto cleaned = clean_override_text(given->value);
            // A title may not end up empty, but an album or album artist may.
            if (!cleaned || (field == OverrideField::Title && cleaned->empty()))
                return std::nullopt;
            if (field == OverrideField::Album)
                return OverrideText{catalog::album_group_key(*cleaned)};
            return OverrideText{std::move(*cleaned)};
        }
        case OverrideField::Artists:
        case OverrideField::Genres: {
            const auto* given = std::get_if<OverrideList>(&value);
            if (given == nullptr)
                return std::nullopt;
            auto kept = check_override_list(*given);
            // Tested after the cleaning, so artists of only blank entries are refused, while the
            // same genres become an accepted empty list.
            if (!kept || (field == OverrideField::Artists && kept->values.empty()))
                return std::nullopt;
            return *std::move(kept);
        }
        case OverrideField::Year:
        case OverrideField::TrackNo:
        case OverrideField::DiscNo: {
            const auto* given = std::get_if<OverrideNumber>(&value);
            if (given == nullptr || !override_number_in_range(*given))
                return std::nullopt;
            return *given;
        }
        case OverrideField::Compilation: {
            const auto* given = std::get_if<OverrideFlag>(&value);
            if (given == nullptr)
                return std::nullopt;
            return *given;
        }
    }
    return std::nullopt;
}

}  // namespace zuno::store
