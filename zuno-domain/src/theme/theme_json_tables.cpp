// The typography and layout tables of a JSON theme, by key or by position.
#include <cstdint>

#include "theme/theme_json_reading.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/domain/wire/errors.hpp"

namespace zuno::domain::theme_json {
namespace {

// The index of each key is also its position in the array form and the `place` given to
// read_typography_entry, so the order is part of the format: index 3 must stay the base size.
constexpr std::array<std::string_view, 4> kTypographyKeys = {"sans", "display", "mono",
                                                             "base_size"};
// sidebar_of takes index 0 for the left sidebar and any other for the right one. The `seen` array
// in deserialize_theme_layout has one flag for each key here.
constexpr std::array<std::string_view, 2> kLayoutKeys = {"leftSidebar", "rightSidebar"};

// A JSON integer from 0 to 255, then the base size rule.
Read<std::uint8_t> read_base_size_value(const nlohmann::json& value) {
    // nlohmann counts signed and unsigned integers here but no floats, so 16.0 is refused as a
    // wrong type although its value is whole.
    if (!value.is_number_integer())
        return std::unexpected(wrong_type(value, "u8"));
    // Each sign is read in its own type before comparing. Read as unsigned, -1 would wrap to a
    // huge number; read as signed, a value above the int64 maximum could turn negative.
    const bool in_range = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= 255
                              : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255;
    if (!in_range)
        return std::unexpected(wrong_value(value, "u8"));
    // The cast loses nothing after the range test. 255 gets this far and is then refused by
    // check_base_size, which wants 12 to 20.
    auto size = check_base_size(static_cast<std::uint8_t>(value.get<std::uint64_t>()));
    if (!size)
        return std::unexpected(std::string(size.error()));
    return *size;
}

// Element `place` of the typography (0 to 3, key order) into `out`.
std::expected<void, Fault> read_typography_entry(std::size_t place, const nlohmann::json& value,
                                                 ThemeTypography& out) {
    if (place == 3) {
        auto size = read_base_size_value(value);
        if (!size)
            return std::unexpected(std::move(size.error()));
        out.base_size = *size;
        return {};
    }
    auto font = read_font_family_value(value);
    if (!font)
        return std::unexpected(std::move(font.error()));
    // Binding a reference lets one assignment serve all three fonts. A JSON null arrives as an
    // empty optional and clears the slot.
    std::optional<std::string>& slot = place == 0 ? out.sans : place == 1 ? out.display : out.mono;
    slot = std::move(*font);
    return {};
}

// A JSON array of strings, each then a panel id, then at most 16 of them.
Read<std::vector<std::string>> read_panel_list_value(const nlohmann::json& value) {
    if (!value.is_array())
        return std::unexpected(wrong_type(value, "a sequence"));
    std::vector<std::string> panels;
    panels.reserve(value.size());
    for (const auto& element : value) {
        if (!element.is_string())
            return std::unexpected(wrong_type(element, "a string"));
        panels.push_back(element.get<std::string>());
    }
    // The ids are checked once the whole array is converted, so a wrong type wins over a bad id:
    // `["Bad!", 5]` reports the 5.
    if (auto checked = check_panel_list(panels); !checked)
        return std::unexpected(std::move(checked.error()));
    return panels;
}

std::vector<std::string>& sidebar_of(std::size_t place, ThemeLayout& layout) {
    return place == 0 ? layout.left_sidebar : layout.right_sidebar;
}

}  // namespace

Read<std::optional<std::string>> read_font_family_value(const nlohmann::json& value) {
    // Null is a successful read with no font, not an error.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        return std::unexpected(wrong_type(value, "a string"));
    const auto& family = value.get_ref<const std::string&>();
    if (auto checked = validate_font_family(family); !checked)
        return std::unexpected(theme_issue_text(checked.error()));
    return family;
}

Read<std::optional<ThemeTypography>> deserialize_theme_typography(const nlohmann::json& value) {
    // An empty result means no typography was given; theme_from_raw puts a default ThemeTypography
    // in its place.
    if (value.is_null())
        return std::nullopt;
    // Reading starts from the defaults, so a key or element that is left out keeps its default,
    // and `{}` is accepted.
    ThemeTypography out;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto place = field_from_name(it.key(), kTypographyKeys);
            if (!place)
                return std::unexpected(std::move(place.error()));
            if (auto read = read_typography_entry(*place, it.value(), out); !read)
                return std::unexpected(std::move(read.error()));
        }
        return out;
    }
    if (value.is_array()) {
        // A short array is fine: `["Inter"]` sets only the sans font, and `[null, null, null, 16]`
        // only the base size. The first four elements are read before the length is judged, so a
        // bad value among them is reported ahead of a surplus element.
        for (std::size_t i = 0; i < value.size() && i < kTypographyKeys.size(); ++i) {
            if (auto read = read_typography_entry(i, value[i], out); !read)
                return std::unexpected(std::move(read.error()));
        }
        if (value.size() > kTypographyKeys.size())
            return std::unexpected(wire::invalid_length(value.size(), wire::kFewerElements));
        return out;
    }
    return std::unexpected(wrong_type(value, "struct ThemeTypography"));
}

Read<ThemeLayout> deserialize_theme_layout(const nlohmann::json& value) {
    ThemeLayout out;
    if (value.is_object()) {
        // Both sidebars are required, unlike the typography keys. An empty list cannot stand for a
        // missing one, since a sidebar may be empty, so presence is tracked apart from the
        // content.
        std::array<bool, 2> seen{};
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto place = field_from_name(it.key(), kLayoutKeys);
            if (!place)
                return std::unexpected(std::move(place.error()));
            auto panels = read_panel_list_value(it.value());
            if (!panels)
                return std::unexpected(std::move(panels.error()));
            sidebar_of(*place, out) = std::move(*panels);
            seen[*place] = true;
        }
        // Missing keys are looked for in table order: `{}` reports leftSidebar.
        for (std::size_t i = 0; i < kLayoutKeys.size(); ++i) {
            if (!seen[i])
                return std::unexpected(wire::missing_field(kLayoutKeys[i]));
        }
        return out;
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < kLayoutKeys.size(); ++i) {
            // Length is tested just before each element, so with one element the left list is read
            // first, and its own error comes before the length error.
            if (i >= value.size())
                return std::unexpected(
                    wire::invalid_length(value.size(), "struct ThemeLayout with 2 elements"));
            auto panels = read_panel_list_value(value[i]);
            if (!panels)
                return std::unexpected(std::move(panels.error()));
            sidebar_of(i, out) = std::move(*panels);
        }
        if (value.size() > kLayoutKeys.size())
            return std::unexpected(wire::invalid_length(value.size(), wire::kFewerElements));
        return out;
    }
    return std::unexpected(wrong_type(value, "struct ThemeLayout"));
}

}  // namespace zuno::domain::theme_json
