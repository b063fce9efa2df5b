// The colour table of a JSON theme: by token key (members in byte order) or by position.
#include <bitset>

#include "theme/theme_json_reading.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/domain/wire/errors.hpp"

namespace zuno::domain::theme_json {
namespace {

constexpr std::string_view kColorsExpected = "struct RawColors";
constexpr std::string_view kColorsLength = "struct RawColors with 31 elements";

// Views of the names in the static token table, so they stay valid. They keep its order, which
// lets a place found here index raw_color_tokens directly.
const std::array<std::string_view, 31>& token_names() {
    static const auto names = [] {
        std::array<std::string_view, 31> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = raw_color_tokens()[i].name;
        return out;
    }();
    return names;
}

// One of the two pointers is set for each token, so a token that is not required has a usable
// `later`.
void store_token(const RawColorToken& token, std::string colour, RawColors& out) {
    if (token.required != nullptr)
        out.*token.required = std::move(colour);
    else
        out.*token.later = std::move(colour);
}

// Null leaves a later token absent; anything else is a colour value.
Read<std::optional<std::string>> read_token_value(const RawColorToken& token,
                                                  const nlohmann::json& value) {
    // Null for a required token falls through to the colour reader, which reports it as a wrong
    // type.
    if (token.later != nullptr && value.is_null())
        return std::nullopt;
    auto colour = read_hex_color_value(value);
    if (!colour)
        return std::unexpected(std::move(colour.error()));
    return std::move(*colour);
}

// Stops at the first fault. Unknown keys and bad colours come up during the walk, so they are
// reported before a missing token.
Read<RawColors> read_theme_colors_map(const nlohmann::json& object) {
    const auto& tokens = raw_color_tokens();
    RawColors out;
    std::bitset<31> met;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto place = field_from_name(it.key(), token_names());
        if (!place)
            return std::unexpected(std::move(place.error()));
        if (met[*place])
            return std::unexpected(wire::duplicate_field(it.key()));
        // Set before the value is looked at, so a later token given as null still counts as met.
        met.set(*place);
        auto colour = read_token_value(tokens[*place], it.value());
        if (!colour)
            return std::unexpected(std::move(colour.error()));
        // The outer result says that the reading worked, the inner optional whether there is a
        // colour; null leaves the member of `out` untouched.
        if (*colour)
            store_token(tokens[*place], std::move(**colour), out);
    }
    // Names the first missing required token in token order, not in the byte order of the walk.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].required != nullptr && !met[i])
            return std::unexpected(wire::missing_field(tokens[i].name));
    }
    return out;
}

Read<RawColors> read_theme_colors_array(const nlohmann::json& elements) {
    const auto& tokens = raw_color_tokens();
    RawColors out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The required tokens are the first 25, so an array of 25 is enough. With 24, the token at
        // index 24, player-foreground, is missing and the length is the fault.
        if (i >= elements.size()) {
            if (tokens[i].required != nullptr)
                return std::unexpected(wire::invalid_length(elements.size(), kColorsLength));
            // Stopping at once is right only while no required token follows a later one in the
            // table.
            break;  // the later tokens left out at the end are absent
        }
        auto colour = read_token_value(tokens[i], elements[i]);
        if (!colour)
            return std::unexpected(std::move(colour.error()));
        if (*colour)
            store_token(tokens[i], std::move(**colour), out);
    }
    // Tested last: with 32 elements the first 31 are still read, and a bad colour among them is
    // reported instead of the length.
    if (elements.size() > tokens.size())
        return std::unexpected(wire::invalid_length(elements.size(), wire::kFewerElements));
    return out;
}

}  // namespace

Read<std::string> read_hex_color_value(const nlohmann::json& value) {
    if (!value.is_string())
        return std::unexpected(wrong_type(value, "a string"));
    auto colour = validate_hex_color(value.get_ref<const std::string&>());
    if (!colour)
        return std::unexpected(theme_issue_text(colour.error()));
    // Stores the validator's result rather than the text in the document, so the spelling may
    // differ from the input.
    return std::move(*colour);
}

// Both forms give the same RawColors, with absent later tokens still absent; null for the whole
// table is a wrong type.
Read<RawColors> deserialize_theme_colors(const nlohmann::json& value) {
    if (value.is_object())
        return read_theme_colors_map(value);
    if (value.is_array())
        return read_theme_colors_array(value);
    return std::unexpected(wrong_type(value, kColorsExpected));
}

}  // namespace zuno::domain::theme_json
