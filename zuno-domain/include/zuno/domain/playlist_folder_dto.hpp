#pragma once
// A playlist folder as the sidebar shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct PlaylistFolderDto {
    std::int64_t id = 0;
    std::string name;                       // cleaned for display, at most 400 bytes
    std::optional<std::int64_t> parent_id;  // none: the top level
    bool collapsed = false;
    bool operator==(const PlaylistFolderDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(PlaylistFolderDto);

}  // namespace zuno::domain::wire
