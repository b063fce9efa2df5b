/*
 * Builds the errors and the basic reads the theme readers are made of. An error starts as a
 * message, with a position when the faulty place is known. On its way out, each reader that knows
 * the entry's key wraps the error with under_key, so the path grows from the inside outward.
 * Tables are read through a list of entries sorted back into the order of the text.
 */
#include "theme/toml_reading.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "zuno/domain/wire/errors.hpp"

namespace zuno::core::theme::toml_reading {
namespace {

// Two names come out as `left`, `right`, each in backticks; an empty list gives an empty string.
std::string listed(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += '`';
        out += names[i];
        out += '`';
    }
    return out;
}

}  // namespace

std::optional<TextPosition> position_of(const toml::source_region& region) {
    if (region.begin.line == 0)
        return std::nullopt;
    return TextPosition{region.begin.line, region.begin.column};
}

ThemeReadError fault(std::string message) {
    return ThemeReadError{std::move(message), {}, std::nullopt, {}};
}

ThemeReadError fault_at(std::string message, const toml::source_region& region) {
    auto error = fault(std::move(message));
    error.position = position_of(region);
    return error;
}

ThemeReadError under_key(ThemeReadError error, std::string_view key, const toml::node& value) {
    // Wrapping runs from the inner key to the outer, hence the insertion in front: an error under
    // "sans" that is then wrapped with "typography" has the path typography, sans.
    error.key_path.insert(error.key_path.begin(), std::string(key));
    // A position already set lies closer to the fault than this value does, so it is kept.
    if (!error.position)
        error.position = position_of(value.source());
    return error;
}

std::string_view type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "table";
        case toml::node_type::array:
            return "array";
        case toml::node_type::string:
            return "string";
        case toml::node_type::integer:
            return "integer";
        case toml::node_type::floating_point:
            return "float";
        case toml::node_type::boolean:
            return "boolean";
        case toml::node_type::date:
        case toml::node_type::time:
        case toml::node_type::date_time:
            return "datetime";
        case toml::node_type::none:
            break;
    }
    return "none";
}

ThemeReadError invalid_type(const toml::node& node, std::string_view expected) {
    return fault_at(domain::wire::invalid_type_text(type_name(node), expected), node.source());
}

// The temporary vector lives until the call returns, and the names are copied into the message, so
// no view outlives it.
ThemeReadError unknown_field(std::string_view key, std::initializer_list<std::string_view> expected,
                             const toml::source_region& where) {
    return unknown_field(key, std::vector<std::string_view>(expected), where);
}

ThemeReadError unknown_field(std::string_view key, const std::vector<std::string_view>& expected,
                             const toml::source_region& where) {
    return fault_at(fmt::format("unknown field `{}`, expected one of {}", key, listed(expected)),
                    where);
}

ThemeReadError duplicate_field(std::string_view key, const toml::source_region& where) {
    return fault_at(domain::wire::duplicate_field(key), where);
}

// An absent key has no place in the text, so the error has no position until under_key gives it
// that of the enclosing value.
ThemeReadError missing_field(std::string_view key) {
    return fault(domain::wire::missing_field(key));
}

ThemeReadError invalid_length(std::size_t found, std::string_view expected) {
    return fault(domain::wire::invalid_length(found, expected));
}

// The entries only point into the table, its keys included, so the table must outlive them and
// stay unchanged.
std::vector<Entry> entries_in_document_order(const toml::table& table) {
    std::vector<Entry> entries;
    entries.reserve(table.size());
    for (const auto& [key, value] : table)
        entries.push_back({key.str(), &key.source(), &value});
    // Stable, so that keys with equal positions, such as those of a table not parsed from text,
    // keep the order the map gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const auto& pa = a.key_source->begin;
        const auto& pb = b.key_source->begin;
        return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
    });
    return entries;
}

Read<std::string> read_string(const toml::node& node) {
    if (const auto* text = node.as_string())
        return text->get();
    return std::unexpected(invalid_type(node, "a string"));
}

}  // namespace zuno::core::theme::toml_reading
