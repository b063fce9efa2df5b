#pragma once
// How pointing a missing track at its file again ended; the relink command answers it (or null
// for a cancelled dialog) as `RelinkResultDto`.
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class RelinkResultDto : std::uint8_t {
    Relinked,         // the track now points at the file found
    NotFound,         // no file in the folder has the track's content
    NoContentKey,     // the track has no content key to search by
    PathTaken,        // the file belongs to another track, or the track came back meanwhile
    SearchTruncated,  // a limit ended the search before the folder was searched through
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(RelinkResultDto);

}  // namespace zuno::domain::wire
