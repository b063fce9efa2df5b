#pragma once
// A label as the management card, the label picker and the filter chips show it.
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

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(LabelDto);

}  // namespace zuno::domain::wire
