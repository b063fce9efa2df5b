#pragma once
// What the rule editor shows while the rules are edited: the first matches of a set of rules
// that is not saved, with the count and the summed length of all of them.
#include <cstdint>
#include <vector>

#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct SmartPreviewDto {
    std::vector<TrackRowDto> rows;  // the first matches, in the rules' order
    std::int64_t total = 0;         // every match, after the rules' own limit
    std::int64_t duration_ms = 0;   // of the same matches as `total`; 0 for none
    bool operator==(const SmartPreviewDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(SmartPreviewDto);

}  // namespace zuno::domain::wire
