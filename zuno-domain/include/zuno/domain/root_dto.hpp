#pragma once
// One library root as the library screens see it: the stored row, its present tracks and its
// excluded folders.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct RootDto {
    std::int64_t id = 0;
    std::string path;  // the folder in canonical form, as stored
    bool enabled = false;
    std::string status;  // "ok" or "offline"
    std::int64_t added_at_ms = 0;
    std::optional<std::int64_t> last_scan_at_ms;  // none before the first recorded scan
    std::int64_t track_count = 0;                 // tracks whose file is not missing
    std::vector<std::string> excludes;            // sorted by relative path
    bool operator==(const RootDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(RootDto);

}  // namespace zuno::domain::wire
