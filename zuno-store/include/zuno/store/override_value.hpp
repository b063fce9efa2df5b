#pragma once
// The value of one metadata override and its compact JSON form in `metadata_overrides`.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno::store {

enum class OverrideField : std::uint8_t {
    Title,
    Artists,
    Album,
    AlbumArtist,
    Year,
    Genres,
    TrackNo,
    DiscNo,
    Compilation,
};

// The `field` column text ("title", "artists", "album", "album_artist", ...).
std::string_view override_field_text(OverrideField field);
std::optional<OverrideField> override_field_from_text(std::string_view text);

struct OverrideText {
    std::string value;
    bool operator==(const OverrideText&) const = default;
};
struct OverrideList {
    std::vector<std::string> values;
    bool operator==(const OverrideList&) const = default;
};
struct OverrideNumber {
    std::optional<std::int64_t> value;
    bool operator==(const OverrideNumber&) const = default;
};
struct OverrideFlag {
    bool value = false;
    bool operator==(const OverrideFlag&) const = default;
};

using OverrideValue = std::variant<OverrideText, OverrideList, OverrideNumber, OverrideFlag>;

nlohmann::json override_value_to_json(const OverrideValue& value);
// Compact: no spaces, no line breaks ("[\"A\",\"B\"]", "1999", "null", "true").
std::string override_value_json_text(const OverrideValue& value);
// Nothing when the JSON value does not fit the field's kind.
std::optional<OverrideValue> override_value_from_json(OverrideField field,
                                                      const nlohmann::json& json);

bool override_values_equivalent(const OverrideValue& a, const OverrideValue& b,
                                OverrideField field);

// The ids without repeats, each at its first place.
std::vector<std::int64_t> unique_track_ids(std::span<const std::int64_t> ids);

}  // namespace zuno::store
