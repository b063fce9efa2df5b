// The JSON theme reader's root: the object by key in byte order, or the eleven values by
// position; then the missing required keys in declaration order and the rules over the whole
// document.
#include <cstdint>
#include <limits>

#include "theme/theme_json_reading.hpp"
#include "zuno/domain/theme/theme_json.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/domain/wire/errors.hpp"

namespace zuno::domain {
namespace {

using theme_json::Fault;
using theme_json::Read;
using theme_json::wrong_type;
using theme_json::wrong_value;

// The values serve as indexes into kRootKeys and `seen`, and as the positions of the array form.
// Moving one therefore changes which element of an array theme is read as which field; the count
// has to stay last.
enum RootField : std::size_t {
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
    kRootFieldCount,
};

// Must list the keys in the order of RootField, because the place found here is cast to nothing
// and used directly as the field number.
constexpr std::array<std::string_view, kRootFieldCount> kRootKeys = {
    "schema_version", "id",         "name",   "appearance", "radius", "density", "shadows",
    "artwork_accent", "typography", "colors", "layout"};

// A field not listed here may be left out, and then keeps what a fresh RawTheme holds. The order
// decides which missing key an object is faulted for first.
constexpr std::array<std::size_t, 5> kRequiredRootFields = {kId, kName, kRadius, kColors, kLayout};

constexpr std::string_view kRawThemeExpected = "struct RawTheme";

bool root_field_required(std::size_t field) {
    for (std::size_t required : kRequiredRootFields) {
        if (required == field)
            return true;
    }
    return false;
}

// A number with a fraction part, even 1.0, is a wrong type; an integer outside 0 to 4294967295 is
// a wrong value.
Read<std::uint32_t> read_schema_version_value(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return std::unexpected(wrong_type(value, "u32"));
    // The sign is tested while the number is still read as signed, because the unsigned read below
    // would wrap a negative one.
    if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)
        return std::unexpected(wrong_value(value, "u32"));
    const auto number = value.get<std::uint64_t>();
    // Tested at 64 bits, before narrowing: 4294967296 would otherwise become 0 in the cast.
    if (number > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(wrong_value(value, "u32"));
    return static_cast<std::uint32_t>(number);
}

// A JSON string, then `rule` (which gives what to store, or a value error).
template <class Rule>
Read<std::string> read_checked_text(const nlohmann::json& value, Rule rule) {
    if (!value.is_string())
        return std::unexpected(wrong_type(value, "a string"));
    // A reference into the JSON value, so the text is copied only if it is what gets stored.
    const auto& text = value.get_ref<const std::string&>();
    auto checked = rule(text);
    if (!checked)
        return std::unexpected(theme_issue_text(checked.error()));
    // A rule that succeeds without a value has merely checked the text, which is stored as
    // written; any other rule's result replaces the text.
    if constexpr (std::is_void_v<typename decltype(checked)::value_type>)
        return text;
    else
        return std::move(*checked);
}

// Null is absent; a string must be one of `names`, byte for byte.
template <class E, std::size_t N>
Read<std::optional<E>> read_enumerated_value(const nlohmann::json& value,
                                             const std::array<std::string_view, N>& names,
                                             std::string_view expected) {
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        return std::unexpected(wrong_type(value, expected));
    const auto& text = value.get_ref<const std::string&>();
    // The index of the matching name becomes the enum value, so each name array must follow its
    // enum's declaration order, counted from 0: "light" at index 1 becomes ThemeAppearance's value
    // 1.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text)
            return static_cast<E>(i);
    }
    return std::unexpected(wire::unknown_variant(text, names));
}

// Null is absent and is kept apart from false; the numbers 0 and 1 are wrong types, not booleans.
Read<std::optional<bool>> read_shadows_value(const nlohmann::json& value) {
    if (value.is_null())
        return std::nullopt;
    if (!value.is_boolean())
        return std::unexpected(wrong_type(value, "a boolean"));
    return value.get<bool>();
}

// Moves a read value into its slot, or passes the fault on.
template <class T, class Slot>
std::expected<void, Fault> assign(Read<T> read, Slot& slot) {
    // On a fault the slot keeps its earlier value. Read and slot types may differ, as long as the
    // one can be assigned to the other.
    if (!read)
        return std::unexpected(std::move(read.error()));
    slot = std::move(*read);
    return {};
}

// These three arrays are in enum order, since read_enumerated_value casts the index; they also
// supply the names listed in the unknown-variant fault.
constexpr std::array<std::string_view, 2> kAppearanceNames = {"dark", "light"};
constexpr std::array<std::string_view, 3> kDensityNames = {"compact", "comfortable", "spacious"};
constexpr std::array<std::string_view, 3> kAccentNames = {"off", "subtle", "strong"};

// Both root forms end up here, so a value is checked alike whether it was found by key or by
// position.
std::expected<void, Fault> read_root_field(std::size_t field, const nlohmann::json& value,
                                           RawTheme& out) {
    switch (field) {
        case kSchemaVersion:
            return assign(read_schema_version_value(value), out.schema_version);
        case kId:
            return assign(read_checked_text(value, validate_theme_id), out.id);
        case kName:
            return assign(read_checked_text(value, validate_theme_name), out.name);
        case kAppearance:
            return assign(read_enumerated_value<ThemeAppearance>(value, kAppearanceNames,
                                                                 "enum ThemeAppearance"),
                          out.appearance);
        case kRadius:
            return assign(read_checked_text(value, parse_css_length), out.radius);
        case kDensity:
            return assign(
                read_enumerated_value<ThemeDensity>(value, kDensityNames, "enum ThemeDensity"),
                out.density);
        case kShadows:
            return assign(read_shadows_value(value), out.shadows);
        case kArtworkAccent:
            return assign(
                read_enumerated_value<ArtworkAccent>(value, kAccentNames, "enum ArtworkAccent"),
                out.artwork_accent);
        case kTypography:
            return assign(theme_json::deserialize_theme_typography(value), out.typography);
        case kColors:
            return assign(theme_json::deserialize_theme_colors(value), out.colors);
        // Stands for kLayout. Both callers pass indexes below kRootFieldCount, so a new field
        // needs a case of its own or it would be read as the layout.
        default:
            return assign(theme_json::deserialize_theme_layout(value), out.layout);
    }
}

// The first fault ends the reading. Unknown keys and bad values are met during the walk over the
// keys, so they are reported ahead of a missing required key.
Read<RawTheme> read_raw_theme_object(const nlohmann::json& object) {
    RawTheme raw;
    std::array<bool, kRootFieldCount> seen{};
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto field = theme_json::field_from_name(it.key(), kRootKeys);
        if (!field)
            return std::unexpected(std::move(field.error()));
        if (seen[*field])
            return std::unexpected(wire::duplicate_field(it.key()));
        // Marked by the presence of the key, not by its value: a required key holding null is not
        // missing, and its value reader decides what to make of it.
        seen[*field] = true;
        if (auto read = read_root_field(*field, it.value(), raw); !read)
            return std::unexpected(std::move(read.error()));
    }
    // Runs after the walk, since a key sorted late may still turn up; the faults follow
    // kRequiredRootFields rather than byte order.
    for (std::size_t field : kRequiredRootFields) {
        if (!seen[field])
            return std::unexpected(wire::missing_field(kRootKeys[field]));
    }
    return raw;
}

// Position i holds field i, so an optional value in the middle cannot be dropped without shifting
// the later ones; null holds its place instead.
Read<RawTheme> read_raw_theme_array(const nlohmann::json& elements) {
    RawTheme raw;
    for (std::size_t field = 0; field < kRootFieldCount; ++field) {
        // Past the end, optional fields are skipped and the first required one gives the fault.
        // With 3 elements, appearance (3) is passed over and radius (4) fails. As the last field,
        // layout, is required, an array of fewer than 11 elements cannot succeed, but its present
        // values are read first and their faults win.
        if (field >= elements.size()) {
            if (!root_field_required(field))
                continue;
            return std::unexpected(
                wire::invalid_length(elements.size(), "struct RawTheme with 11 elements"));
        }
        if (auto read = read_root_field(field, elements[field], raw); !read)
            return std::unexpected(std::move(read.error()));
    }
    // Surplus elements are counted after the first 11 have been read, so a bad value among those
    // is reported in preference to the length.
    if (elements.size() > kRootFieldCount)
        return std::unexpected(wire::invalid_length(elements.size(), wire::kFewerElements));
    return raw;
}

}  // namespace

// The shape of the document picks the reader, and both readers yield the same RawTheme. The checks
// in theme_from_raw therefore run once, on a document whose single values have already passed.
std::expected<Theme, std::string> read_theme_json(const nlohmann::json& document) {
    Read<RawTheme> raw = document.is_object() ? read_raw_theme_object(document)
                         : document.is_array()
                             ? read_raw_theme_array(document)
                             : std::unexpected(wrong_type(document, kRawThemeExpected));
    if (!raw)
        return std::unexpected(std::move(raw.error()));
    auto theme = theme_from_raw(std::move(*raw));
    // The error is turned into an owned string here, so the caller gets one error type from both
    // stages.
    if (!theme)
        return std::unexpected(std::string(theme.error()));
    return std::move(*theme);
}

}  // namespace zuno::domain
