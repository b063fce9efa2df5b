/*
 * Converts override values to and from JSON, maps fields to their text names, and compares two
 * values by the rules of their field. Each field has one kind of value, and that kind decides
 * which JSON type is read back. Reading checks the type alone, plus that a number fits 64 signed
 * bits; it neither cleans texts nor applies limits. Writing and reading agree on null for a number
 * that is not set.
 */
#include "zuno/store/override_value.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {
namespace {

// Indexed by the numeric value of `OverrideField`, so the order here must follow the enum; both
// name conversions below rely on it.
constexpr std::array<std::string_view, 9> kFieldTexts{"title",        "artists", "album",
                                                      "album_artist", "year",    "genres",
                                                      "track_no",     "disc_no", "compilation"};

enum class Kind { Text, List, Number, Flag };

Kind kind_of(OverrideField field) {
    switch (field) {
        case OverrideField::Title:
        case OverrideField::Album:
        case OverrideField::AlbumArtist:
            return Kind::Text;
        case OverrideField::Artists:
        case OverrideField::Genres:
            return Kind::List;
        case OverrideField::Year:
        case OverrideField::TrackNo:
        case OverrideField::DiscNo:
            return Kind::Number;
        case OverrideField::Compilation:
            return Kind::Flag;
    }
    // Reached only by a value outside the enumerators.
    return Kind::Text;
}

// Brings a list to the form in which equivalent lists are equal: lowercase, sorted when order does
// not count, without adjacent repeats. The sort must precede `unique`, which only drops
// neighbours: "Rock", "Jazz", "rock" sorts to "jazz", "rock", "rock" and ends as "jazz", "rock".
std::vector<std::string> comparison_form(const std::vector<std::string>& values, bool sorted) {
    std::vector<std::string> form;
    form.reserve(values.size());
    for (const auto& value : values)
        form.push_back(domain::text::lowercase_each_char(value));
    if (sorted)
        std::sort(form.begin(), form.end());
    form.erase(std::unique(form.begin(), form.end()), form.end());
    return form;
}

}  // namespace

// The index is not checked, so the field must be one of the nine named above.
std::string_view override_field_text(OverrideField field) {
    return kFieldTexts[static_cast<std::size_t>(field)];
}

// Matches the exact spelling, case included; an unknown name gives none.
std::optional<OverrideField> override_field_from_text(std::string_view text) {
    auto it = std::find(kFieldTexts.begin(), kFieldTexts.end(), text);
    if (it == kFieldTexts.end())
        return std::nullopt;
    return static_cast<OverrideField>(it - kFieldTexts.begin());
}

nlohmann::json override_value_to_json(const OverrideValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, OverrideText>) {
                return v.value;
            } else if constexpr (std::is_same_v<T, OverrideList>) {
                return nlohmann::json(v.values);
            } else if constexpr (std::is_same_v<T, OverrideNumber>) {
                // The explicit null keeps "no number" apart from 0 when the value is read back.
                return v.value ? nlohmann::json(*v.value) : nlohmann::json(nullptr);
            } else {
                return v.value;
            }
        },
        value);
}

std::string override_value_json_text(const OverrideValue& value) {
    // Tag texts are bytes from files: invalid UTF-8 is replaced rather than refused.
    return override_value_to_json(value).dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace);
}

// Gives none when the JSON type does not match the field's kind; a single element that is not a
// string refuses the whole list.
std::optional<OverrideValue> override_value_from_json(OverrideField field,
                                                      const nlohmann::json& json) {
    switch (kind_of(field)) {
        case Kind::Text:
            if (!json.is_string())
                return std::nullopt;
            return OverrideText{json.get<std::string>()};
        case Kind::List: {
            if (!json.is_array())
                return std::nullopt;
            OverrideList list;
            for (const auto& element : json) {
                if (!element.is_string())
                    return std::nullopt;
                list.values.push_back(element.get<std::string>());
            }
            return list;
        }
        case Kind::Number:
            // Null is a valid value here, a number that is not set, and not a refusal.
            if (json.is_null())
                return OverrideNumber{};
            // Must come before the integer test, which is also true for unsigned numbers.
            // 9223372036854775807 is still accepted; one more would turn negative in the cast, so
            // it is refused.
            if (json.is_number_unsigned()) {
                auto value = json.get<std::uint64_t>();
                if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return std::nullopt;
                return OverrideNumber{static_cast<std::int64_t>(value)};
            }
            if (json.is_number_integer())
                return OverrideNumber{json.get<std::int64_t>()};
            // Fractional numbers end here too, even 2001.0, since the library holds them as
            // floating point.
            return std::nullopt;
        case Kind::Flag:
            if (!json.is_boolean())
                return std::nullopt;
            return OverrideFlag{json.get<bool>()};
    }
    return std::nullopt;
}

// Tells whether two values count as the same for a field. Titles must match exactly, so "Blue" and
// "blue" differ, while as albums or album artists they are equivalent. Numbers and flags compare
// directly.
bool override_values_equivalent(const OverrideValue& a, const OverrideValue& b,
                                OverrideField field) {
    if (a.index() != b.index())
        return false;
    if (const auto* x = std::get_if<OverrideText>(&a)) {
        const auto& y = std::get<OverrideText>(b);
        if (x->value == y.value)
            return true;
        if (field == OverrideField::Title)
            return false;
        if (field != OverrideField::Album && field != OverrideField::AlbumArtist)
            return false;
        return domain::text::lowercase_each_char(x->value) ==
               domain::text::lowercase_each_char(y.value);
    }
    if (const auto* x = std::get_if<OverrideList>(&a)) {
        // Genres are compared as a set, artists in order: "Rock", "Jazz" equals "jazz", "rock" as
        // genres but not as artists.
        bool sorted = field == OverrideField::Genres;
        return comparison_form(x->values, sorted) ==
               comparison_form(std::get<OverrideList>(b).values, sorted);
    }
    return a == b;
}

// Keeps the first occurrence of each id in the given order: 5, 3, 5, 9 becomes 5, 3, 9.
std::vector<std::int64_t> unique_track_ids(std::span<const std::int64_t> ids) {
    std::unordered_set<std::int64_t> seen;
    std::vector<std::int64_t> unique;
    unique.reserve(ids.size());
    for (auto id : ids) {
        if (seen.insert(id).second)
            unique.push_back(id);
    }
    return unique;
}

}  // namespace zuno::store
