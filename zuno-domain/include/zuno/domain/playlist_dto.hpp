#pragma once
// A playlist as the sidebar and a playlist header show it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct PlaylistDto {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> description;
    bool smart = false;
    bool snapshot = false;                  // only with `smart`
    std::optional<std::int64_t> folder_id;  // absent: the top level
    bool pinned = false;
    std::int64_t track_count = 0;
    std::int64_t unavailable_count = 0;
    std::int64_t duration_ms = 0;
    std::vector<std::string> cover_hashes;  // up to four distinct, from the first items
    std::int64_t created_at = 0;            // Unix milliseconds
    std::int64_t updated_at = 0;            // Unix milliseconds
    bool operator==(const PlaylistDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(PlaylistDto);

}  // namespace zuno::domain::wire
