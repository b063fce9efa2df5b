// The root table of a theme file and the whole road from its text to a complete theme.
#include <bitset>

#include <fmt/format.h>

#include "theme/toml_theme_readers.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::core::theme {
namespace {

using namespace toml_reading;

// The position of a key here is its RootKey value, so both lists must keep the same order;
// "radius" at index 4 is kRadius.
const std::vector<std::string_view> kRootKeys = {
    "schema_version", "id",         "name",   "appearance", "radius", "density", "shadows",
    "artwork_accent", "typography", "colors", "layout"};

// Values run from 0 without gaps because they are cast from indexes into kRootKeys and used as bit
// numbers in seen.
enum RootKey : std::size_t {
    kSchemaVersion,
    kId,
    kName,
    kAppearance,
    kRadius,
    kDensity,
    kShadows,
    kArtworkAccent,
    kTypography,
    kColors,
    kLayout,
};

// One of the lower-case names of an enumeration, as a TOML string.
template <class E>
Read<E> read_enum(const toml::node& node, std::initializer_list<std::string_view> names) {
    const auto* text = node.as_string();
    if (text == nullptr)
        return std::unexpected(invalid_type(node, "string or map"));
    const std::string_view value = text->get();
    std::size_t index = 0;
    for (auto name : names) {
        // The position in names becomes the enumerator, so callers must list the names in the
        // order of the enumeration: "light" in {"dark", "light"} gives index 1. The comparison is
        // exact, so "Light" is refused.
        if (name == value)
            return static_cast<E>(index);
        ++index;
    }
    // Builds the list of accepted names for the message, such as `dark`, `light`.
    std::string list;
    for (auto name : names) {
        if (!list.empty())
            list += ", ";
        list += fmt::format("`{}`", name);
    }
    return std::unexpected(fault_at(
        fmt::format("unknown variant `{}`, expected one of {}", value, list), node.source()));
}

Read<std::uint32_t> read_schema_version(const toml::node& node) {
    const auto* integer = node.as_integer();
    if (integer == nullptr)
        return std::unexpected(invalid_type(node, "u32"));
    const std::int64_t value = integer->get();
    // TOML integers are signed 64-bit. Without this range check the cast below would wrap, turning
    // 4294967296 into 0.
    if (value < 0 || value > 0xFFFFFFFFLL) {
        return std::unexpected(fault_at(
            fmt::format("invalid value: integer `{}`, expected u32", value), node.source()));
    }
    return static_cast<std::uint32_t>(value);
}

// Reads a string and passes it through a rule that returns either a value or a theme issue. The
// issue text becomes the read error.
template <class Rule>
Read<std::string> read_checked_text(const toml::node& node, Rule rule) {
    auto text = read_string(node);
    if (!text)
        return text;
    auto checked = rule(*text);
    if (!checked)
        return std::unexpected(fault(domain::theme_issue_text(checked.error())));
    // A rule that yields a string replaces the text with its own result. A rule that yields
    // another type serves as a check, and the text is kept as it was written.
    if constexpr (std::is_same_v<typename decltype(checked)::value_type, std::string>) {
        return std::move(*checked);
    } else {
        return text;
    }
}

// Reads one root value into its field.
std::expected<void, ThemeReadError> read_root_value(RootKey key, const toml::node& value,
                                                    domain::RawTheme& raw) {
    using namespace domain;
    // Moves a successful read into its field or hands the error on; on an error the field keeps
    // its earlier value.
    auto store = [](auto read, auto& slot) -> std::expected<void, ThemeReadError> {
        if (!read)
            return std::unexpected(std::move(read.error()));
        slot = std::move(*read);
        return {};
    };
    // The last segment of work for a key: the reader chosen here must match both the TOML type and
    // the RawTheme field. There is no default branch, so a compiler can warn when a new RootKey
    // has no case.
    switch (key) {
        case kSchemaVersion:
            return store(read_schema_version(value), raw.schema_version);
        case kId:
            return store(read_checked_text(value, validate_theme_id), raw.id);
        case kName:
            return store(read_checked_text(value, validate_theme_name), raw.name);
        case kAppearance:
            return store(read_enum<ThemeAppearance>(value, {"dark", "light"}), raw.appearance);
        case kRadius:
            return store(read_checked_text(value, parse_css_length), raw.radius);
        case kDensity:
            return store(read_enum<ThemeDensity>(value, {"compact", "comfortable", "spacious"}),
                         raw.density);
        case kShadows: {
            const auto* flag = value.as_boolean();
            if (flag == nullptr)
                return std::unexpected(invalid_type(value, "a boolean"));
            raw.shadows = flag->get();
            return {};
        }
        case kArtworkAccent:
            return store(read_enum<ArtworkAccent>(value, {"off", "subtle", "strong"}),
                         raw.artwork_accent);
        case kTypography:
            return store(read_typography_toml(value), raw.typography);
        case kColors:
            return store(read_colors_toml(value), raw.colors);
        case kLayout:
            return store(read_layout_toml(value), raw.layout);
    }
    return {};
}

// Fills a RawTheme from the root table and stops at the first fault. Walking the entries in
// document order makes that the fault nearest the top of the file; missing keys are looked for
// afterwards, so a bad value is reported before an absent one.
Read<domain::RawTheme> read_raw_theme_table(const toml::table& root) {
    domain::RawTheme raw;
    // One bit for each root key; a new key needs a wider set as well as a new entry in kRootKeys
    // and RootKey. The bits detect repeats and later show which required keys were absent.
    std::bitset<11> seen;
    for (const auto& entry : entries_in_document_order(root)) {
        const auto found = std::find(kRootKeys.begin(), kRootKeys.end(), entry.key);
        if (found == kRootKeys.end())
            return std::unexpected(unknown_field(entry.key, kRootKeys, *entry.key_source));
        const auto index = static_cast<std::size_t>(found - kRootKeys.begin());
        if (seen[index])
            return std::unexpected(duplicate_field(entry.key, *entry.key_source));
        seen[index] = true;
        // The nested readers know nothing of the root key they were called for, so it is added to
        // the error here.
        if (auto read = read_root_value(static_cast<RootKey>(index), *entry.value, raw); !read)
            return std::unexpected(under_key(std::move(read.error()), entry.key, *entry.value));
    }
    // The other six keys may be absent and then keep what RawTheme starts with. If several
    // required keys are missing, the first in this order is named.
    for (RootKey required : {kId, kName, kRadius, kColors, kLayout}) {
        if (!seen[required])
            return std::unexpected(missing_field(*(kRootKeys.begin() + required)));
    }
    return raw;
}

std::string_view line_of(std::string_view text, std::uint32_t line) {
    for (std::uint32_t at = 1; at < line; ++at) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    const auto end = text.find('\n');
    std::string_view found = text.substr(0, end);
    if (found.ends_with('\r'))
        found.remove_suffix(1);
    return found;
}

// Adds the source line that display() prints above the caret; an error without a position passes
// through unchanged.
ThemeReadError with_line_text(ThemeReadError error, std::string_view text) {
    if (error.position)
        error.line_text = std::string(line_of(text, error.position->line));
    return error;
}

}  // namespace

// Two forms: without a position, the message and the dotted key path, as in "message in
// `colors.x`"; with a position, a block showing the source line and a caret below the column.
std::string ThemeReadError::display() const {
    if (!position) {
        std::string out = message;
        if (!key_path.empty()) {
            out += " in `";
            for (std::size_t i = 0; i < key_path.size(); ++i) {
                if (i > 0)
                    out += '.';
                out += key_path[i];
            }
            out += '`';
        }
        return out;
    }
    const std::string number = std::to_string(position->line);
    const std::string gutter(number.size(), ' ');
    const std::string marker(position->column > 0 ? position->column - 1 : 0, ' ');
    return fmt::format("TOML parse error at line {}, column {}\n{} |\n{} | {}\n{} | {}^\n{}",
                       position->line, position->column, gutter, number, line_text, gutter, marker,
                       message);
}

// Turns the parser's exception into a ThemeReadError, so syntax faults and faults in the table
// reach the caller the same way. The line text is added here because the table readers do not have
// the source text.
std::expected<domain::RawTheme, ThemeReadError> read_raw_theme_text(std::string_view text) {
    toml::table document;
    try {
        document = toml::parse(text);
    } catch (const toml::parse_error& error) {
        auto failure = fault_at(std::string(error.description()), error.source());
        return std::unexpected(with_line_text(std::move(failure), text));
    }
    auto raw = read_raw_theme_table(document);
    if (!raw)
        return std::unexpected(with_line_text(std::move(raw.error()), text));
    return raw;
}

// Reads the raw values first, then lets the domain build the complete theme from them. A failure
// in that second step has just a message, since the TOML nodes and their positions are gone by
// then.
std::expected<domain::Theme, ThemeReadError> parse_theme_file(std::string_view text) {
    auto raw = read_raw_theme_text(text);
    if (!raw)
        return std::unexpected(std::move(raw.error()));
    auto theme = domain::theme_from_raw(std::move(*raw));
    if (!theme)
        return std::unexpected(fault(std::string(theme.error())));
    return std::move(*theme);
}

}  // namespace zuno::core::theme
