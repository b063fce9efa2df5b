#pragma once
// The tag editor's wire forms: the nine editable fields, a value of one of four kinds, one edit,
// and what the edit dialog shows for one field across a selection. The stored field keys
// ("album_artist", "track_no", "disc_no") never travel; the wire names are camelCase.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// In the order of the store's fields, onto which each maps one to one.
enum class MetadataFieldDto : std::uint8_t {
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

// {"kind": "text" | "list" | "number" | "flag", "value": ...}; a number is an i32 or null, and a
// number without "value" has none.
struct MetadataValueDto
    : std::variant<std::string, std::vector<std::string>, std::optional<std::int32_t>, bool> {
    using variant::variant;
    enum Kind : std::size_t { Text, List, Number, Flag };
};

struct MetadataEditDto {
    MetadataFieldDto field = MetadataFieldDto::Title;
    MetadataValueDto value;
    bool operator==(const MetadataEditDto&) const = default;
};

struct MetadataFieldStateDto {
    MetadataFieldDto field = MetadataFieldDto::Title;
    std::optional<MetadataValueDto> value;      // null when the tracks differ ("mixed")
    std::optional<MetadataValueDto> tag_value;  // null when the files differ
    std::uint32_t overridden = 0;               // tracks with an edit of the field
    bool operator==(const MetadataFieldStateDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(MetadataFieldDto);
ZUNO_WIRE_CODEC(MetadataValueDto);
ZUNO_WIRE_RECORD_CODEC(MetadataEditDto);
ZUNO_WIRE_RECORD_CODEC(MetadataFieldStateDto);

}  // namespace zuno::domain::wire
