#pragma once
// A label as the management card, the label picker and the filter chips show it; what a label
// can be put on; and how many of a selection carry one label.
#include <cstdint>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct LabelDto {
    std::int64_t id = 0;
    std::string name;
    std::string color;             // one of the nine palette tokens
    std::int64_t track_count = 0;  // direct assignments only
    std::int64_t album_count = 0;
    bool operator==(const LabelDto&) const = default;
};

enum class LabelTargetDto : std::uint8_t { Track, Album };

struct LabelUsageDto {
    std::int64_t label_id = 0;
    std::int64_t count = 0;  // distinct asked ids carrying it directly; at least 1
    bool operator==(const LabelUsageDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(LabelDto);
ZUNO_WIRE_CHOICE_CODEC(LabelTargetDto);
ZUNO_WIRE_RECORD_CODEC(LabelUsageDto);

}  // namespace zuno::domain::wire
