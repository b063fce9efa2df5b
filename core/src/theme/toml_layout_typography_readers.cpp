// The typography and layout tables of a theme file, by key or by position.
#include <bitset>

#include <fmt/format.h>

#include "theme/toml_theme_readers.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::core::theme::toml_reading {
namespace {

// The order matters: the index picks the field, 0 to 2 for the fonts and 3 for base_size, and
// array elements follow the same order.
const std::vector<std::string_view> kTypographyKeys = {"sans", "display", "mono", "base_size"};
const std::vector<std::string_view> kLayoutKeys = {"leftSidebar", "rightSidebar"};

// TOML can hold a date, a time or both together, and toml++ gives each its own node type; the
// readers treat the three alike.
bool is_date_or_time(const toml::node& node) {
    return node.is_date_time() || node.is_date() || node.is_time();
}

// No key is required: an absent one leaves the value a fresh ThemeTypography starts with, so an
// empty table yields the defaults.
Read<domain::ThemeTypography> read_typography_table(const toml::table& table) {
    domain::ThemeTypography typography;
    std::bitset<4> seen;
    for (const auto& entry : entries_in_document_order(table)) {
        const auto found = std::find(kTypographyKeys.begin(), kTypographyKeys.end(), entry.key);
        if (found == kTypographyKeys.end())
            return std::unexpected(unknown_field(entry.key, kTypographyKeys, *entry.key_source));
        const auto index = static_cast<std::size_t>(found - kTypographyKeys.begin());
        if (seen[index])
            return std::unexpected(duplicate_field(entry.key, *entry.key_source));
        seen[index] = true;
        if (index == 3) {
            auto size = read_theme_base_size(*entry.value);
            // A size outside the allowed range may come back without a position, so under_key
            // supplies the value's along with the key.
            if (!size)
                return std::unexpected(under_key(std::move(size.error()), entry.key, *entry.value));
            typography.base_size = *size;
            continue;
        }
        auto font = read_theme_font(*entry.value);
        if (!font)
            return std::unexpected(under_key(std::move(font.error()), entry.key, *entry.value));
        auto& slot =
            index == 0 ? typography.sans : (index == 1 ? typography.display : typography.mono);
        slot = std::move(*font);
    }
    return typography;
}

// A short array is accepted and the remaining fields keep their defaults: two elements set sans
// and display only. Elements past the fourth are never read.
Read<domain::ThemeTypography> read_typography_array(const toml::array& array) {
    domain::ThemeTypography typography;
    // Listed in element order, so that fonts[i] is the target of element i; the size at index 3 is
    // handled before this array is used.
    std::optional<std::string>* fonts[] = {&typography.sans, &typography.display, &typography.mono};
    for (std::size_t i = 0; i < 4 && i < array.size(); ++i) {
        const toml::node& element = *array.get(i);
        if (i == 3) {
            auto size = read_theme_base_size(element);
            // Errors in the positional form get no key here, and one without a position stays
            // without it until an outer caller wraps it.
            if (!size)
                return std::unexpected(std::move(size.error()));
            typography.base_size = *size;
            break;
        }
        auto font = read_theme_font(element);
        if (!font)
            return std::unexpected(std::move(font.error()));
        *fonts[i] = std::move(*font);
    }
    return typography;
}

// The optionals tell an absent key from an empty list: `leftSidebar = []` fills its slot with no
// panels, while leaving the key out is an error.
Read<domain::ThemeLayout> read_layout_table(const toml::table& table) {
    std::optional<std::vector<std::string>> left;
    std::optional<std::vector<std::string>> right;
    for (const auto& entry : entries_in_document_order(table)) {
        std::optional<std::vector<std::string>>* slot = nullptr;
        if (entry.key == "leftSidebar") {
            slot = &left;
        } else if (entry.key == "rightSidebar") {
            slot = &right;
        } else {
            return std::unexpected(unknown_field(entry.key, kLayoutKeys, *entry.key_source));
        }
        if (slot->has_value())
            return std::unexpected(duplicate_field(entry.key, *entry.key_source));
        auto panels = read_sidebar_panels(*entry.value);
        if (!panels)
            return std::unexpected(under_key(std::move(panels.error()), entry.key, *entry.value));
        *slot = std::move(*panels);
    }
    // The left side is tested first, so an empty table reports leftSidebar.
    if (!left)
        return std::unexpected(missing_field("leftSidebar"));
    if (!right)
        return std::unexpected(missing_field("rightSidebar"));
    return domain::ThemeLayout{std::move(*left), std::move(*right)};
}

Read<domain::ThemeLayout> read_layout_array(const toml::array& array) {
    // The length is checked before an element is read, so a one-element array reports its length
    // even when that element is faulty too. Elements past the second are ignored.
    if (array.size() < 2)
        return std::unexpected(invalid_length(array.size(), "struct ThemeLayout with 2 elements"));
    auto left = read_sidebar_panels(*array.get(0));
    if (!left)
        return std::unexpected(std::move(left.error()));
    auto right = read_sidebar_panels(*array.get(1));
    if (!right)
        return std::unexpected(std::move(right.error()));
    return domain::ThemeLayout{std::move(*left), std::move(*right)};
}

}  // namespace

// The rule only accepts or refuses; the text returned is the one read, unchanged.
Read<std::string> read_theme_font(const toml::node& node) {
    auto text = read_string(node);
    if (!text)
        return text;
    if (auto checked = domain::validate_font_family(*text); !checked)
        return std::unexpected(fault(domain::theme_issue_text(checked.error())));
    return text;
}

Read<std::uint8_t> read_theme_base_size(const toml::node& node) {
    // Only a TOML integer passes: 14.0 is a float and is refused as a wrong type, not rounded.
    const auto* integer = node.as_integer();
    if (integer == nullptr)
        return std::unexpected(invalid_type(node, "u8"));
    const std::int64_t value = integer->get();
    // This must come before the cast to eight bits, which would wrap: 270 would turn into 14 and
    // could pass as a sensible size.
    if (value < 0 || value > 255) {
        return std::unexpected(fault_at(
            fmt::format("invalid value: integer `{}`, expected u8", value), node.source()));
    }
    // The byte range is only the outer limit; the theme's own rule decides here, and its error
    // carries no position.
    auto checked = domain::check_base_size(static_cast<std::uint8_t>(value));
    if (!checked)
        return std::unexpected(fault(std::string(checked.error())));
    return *checked;
}

// Error paths start at the entry inside this value; the key of the value itself is left for the
// caller to add.
Read<domain::ThemeTypography> read_typography_toml(const toml::node& node) {
    if (const auto* table = node.as_table())
        return read_typography_table(*table);
    if (const auto* array = node.as_array())
        return read_typography_array(*array);
    if (is_date_or_time(node))
        return std::unexpected(unknown_field(kDateTimeKey, kTypographyKeys, node.source()));
    return std::unexpected(invalid_type(node, "struct ThemeTypography"));
}

// Stops at the first faulty panel in list order, so a partial list is never returned. An empty
// array passes the loop and is judged by the list rule alone.
Read<std::vector<std::string>> read_sidebar_panels(const toml::node& node) {
    const auto* array = node.as_array();
    if (array == nullptr)
        return std::unexpected(invalid_type(node, "a sequence"));
    std::vector<std::string> panels;
    panels.reserve(array->size());
    for (const auto& element : *array) {
        auto panel = read_string(element);
        if (!panel)
            return std::unexpected(std::move(panel.error()));
        // A bad id is reported without a position, so a caller using under_key points at the list
        // as a whole; a wrong element type keeps the element's own position.
        if (auto checked = domain::validate_panel_id(*panel); !checked)
            return std::unexpected(fault(domain::theme_issue_text(checked.error())));
        panels.push_back(std::move(*panel));
    }
    // This rule concerns the list as a whole, so it runs once all ids have passed their own check.
    if (auto listed = domain::check_panel_list(panels); !listed)
        return std::unexpected(fault(std::move(listed.error())));
    return panels;
}

Read<domain::ThemeLayout> read_layout_toml(const toml::node& node) {
    if (const auto* table = node.as_table())
        return read_layout_table(*table);
    if (const auto* array = node.as_array())
        return read_layout_array(*array);
    // A date-time is reported as a table with one unknown key, so the message lists the layout
    // keys instead of naming a wrong type.
    if (is_date_or_time(node))
        return std::unexpected(unknown_field(kDateTimeKey, kLayoutKeys, node.source()));
    return std::unexpected(invalid_type(node, "struct ThemeLayout"));
}

}  // namespace zuno::core::theme::toml_reading
