// The colour table of a theme file, by key (document order, exact token keys) or by position
// (token order; tokens 26 to 31 optional, elements past the 31st dropped unread).
#include <array>
#include <bitset>

#include "theme/toml_theme_readers.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::core::theme::toml_reading {
namespace {

// Built on the first call, in the order of raw_color_tokens(), so a name's index here is also the
// index that fill expects.
const std::vector<std::string_view>& token_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& token : domain::raw_color_tokens())
            out.push_back(token.name);
        return out;
    }();
    return names;
}

// A token stores its value through `required` when that member pointer is set, otherwise through
// `later`. The index must lie inside the token list.
void fill(domain::RawColors& colors, std::size_t index, std::string value) {
    const auto& token = domain::raw_color_tokens()[index];
    if (token.required != nullptr) {
        colors.*token.required = std::move(value);
    } else {
        colors.*token.later = std::move(value);
    }
}

Read<domain::RawColors> read_colors_table(const toml::table& table) {
    domain::RawColors colors;
    std::bitset<31> seen;
    // Going in document order means that, of several faulty entries, the one written first in the
    // file is reported.
    for (const auto& entry : entries_in_document_order(table)) {
        const auto& names = token_names();
        const auto found = std::find(names.begin(), names.end(), entry.key);
        if (found == names.end())
            return std::unexpected(unknown_field(entry.key, names, *entry.key_source));
        const auto index = static_cast<std::size_t>(found - names.begin());
        if (seen[index])
            return std::unexpected(duplicate_field(entry.key, *entry.key_source));
        auto value = read_theme_hex_color(*entry.value);
        // A colour that breaks the hex rule comes back without a position; under_key adds the
        // value's position and puts the token's key in the path.
        if (!value)
            return std::unexpected(under_key(std::move(value.error()), entry.key, *entry.value));
        seen[index] = true;
        fill(colors, index, std::move(*value));
    }
    // Only indices 0 to 24 must be present. The first gap in token order is reported, wherever the
    // other keys stand in the file.
    for (std::size_t i = 0; i < 25; ++i) {
        if (!seen[i])
            return std::unexpected(missing_field(token_names()[i]));
    }
    return colors;
}

Read<domain::RawColors> read_colors_array(const toml::array& array) {
    domain::RawColors colors;
    for (std::size_t i = 0; i < 31; ++i) {
        // An array of 20 colours fails here at i = 20 with length 20, provided those 20 were good.
        // One of 27 stops at i = 27, with the optional tokens 25 and 26 filled.
        if (i >= array.size()) {
            if (i < 25)
                return std::unexpected(invalid_length(i, "struct RawColors with 31 elements"));
            break;
        }
        const toml::node& element = *array.get(i);
        auto value = read_theme_hex_color(element);
        if (!value) {
            // A wrong type and a later token point at the element; a required one at the table.
            if (i >= 25 && !value.error().position)
                value.error().position = position_of(element.source());
            return std::unexpected(std::move(value.error()));
        }
        fill(colors, i, std::move(*value));
    }
    return colors;
}

}  // namespace

// Two kinds of failure leave here: a wrong type is reported with the node's position, a broken hex
// rule without one, so that the caller decides where it points.
Read<std::string> read_theme_hex_color(const toml::node& node) {
    auto text = read_string(node);
    if (!text)
        return text;
    // The checked string is returned instead of the text read, so the form the rule produces is
    // the one stored.
    auto checked = domain::validate_hex_color(*text);
    if (!checked)
        return std::unexpected(fault(domain::theme_issue_text(checked.error())));
    return std::move(*checked);
}

Read<domain::RawColors> read_colors_toml(const toml::node& node) {
    if (const auto* table = node.as_table())
        return read_colors_table(*table);
    if (const auto* array = node.as_array())
        return read_colors_array(*array);
    if (node.is_date_time() || node.is_date() || node.is_time())
        return std::unexpected(unknown_field(kDateTimeKey, token_names(), node.source()));
    // Reached by strings, numbers and booleans, which have neither a keyed nor a positional form.
    return std::unexpected(invalid_type(node, "struct RawColors"));
}

}  // namespace zuno::core::theme::toml_reading
