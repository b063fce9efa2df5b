#pragma once
// The answer of the lyrics search: whether the index is on, how many songs it does not hold yet,
// and the matching songs, best first, each with a snippet around the match.
#include <cstdint>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct LyricsHitDto {
    std::int64_t track_id = 0;
    // Matched words between U+0001 and U+0002, "…" where the text was cut; plain text otherwise.
    std::string snippet;
    bool operator==(const LyricsHitDto&) const = default;
};

struct LyricsSearchDto {
    bool enabled = false;
    std::uint32_t pending = 0;
    std::vector<LyricsHitDto> hits;
    bool operator==(const LyricsSearchDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(LyricsHitDto);
ZUNO_WIRE_RECORD_CODEC(LyricsSearchDto);

}  // namespace zuno::domain::wire
