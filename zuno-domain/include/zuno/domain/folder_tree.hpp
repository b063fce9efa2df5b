#pragma once
// One level of the folder view: the request (a root and a folder below it) and the answer (the
// subfolders with their song counts, and the songs that lie directly in the folder).
#include <cstdint>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// Also what `folder_reveal` takes. Other keys are ignored; the array form [rootId, relPath] is
// read too.
struct FolderTreeArgs {
    std::int64_t root_id = 0;
    std::string rel_path;  // below the root, "/" or "\" between names; "" for the root itself
    bool operator==(const FolderTreeArgs&) const = default;
};

struct FolderNodeDto {
    std::string name;  // cleaned for display, at most 600 bytes
    std::int64_t track_count = 0;
    bool has_children = false;
    bool operator==(const FolderNodeDto&) const = default;
};

struct FolderLevelDto {
    std::vector<FolderNodeDto> folders;  // in natural name order, at most 5,000
    std::int64_t direct_tracks = 0;
    bool truncated = false;
    bool operator==(const FolderLevelDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(FolderTreeArgs);
ZUNO_WIRE_RECORD_CODEC(FolderNodeDto);
ZUNO_WIRE_RECORD_CODEC(FolderLevelDto);

}  // namespace zuno::domain::wire
