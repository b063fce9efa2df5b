#pragma once
// Moving a missing track's row to the file found for it. The read gives what the search needs;
// the write is one UPDATE whose conditions settle every race in the database: the track is still
// missing, its root still online, and no track holds the new path. Reads fail with
// "DB_HEALTH_READ_FAILED", the write with "DB_HEALTH_WRITE_FAILED".
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "zuno/store/store.hpp"

namespace zuno::store {

// A missing track of an online root, as the relink reads it.
struct RelinkCandidate {
    std::int64_t id = 0;
    std::string file_key;  // empty when the column is NULL
    std::int64_t size_bytes = 0;
    std::string path;
    bool operator==(const RelinkCandidate&) const = default;
};

// Where the track goes. `dir` follows from `path`: everything up to its last "/" or "\".
struct RelinkTarget {
    std::int64_t root_id = 0;
    std::string path;
    std::string rel_path;
};

// Nothing when no track has the id, or it is present, or its root is offline.
std::expected<std::optional<RelinkCandidate>, StoreError> relink_candidate(const Store& store,
                                                                           std::int64_t id);

// True when the row moved; false when one of the conditions no longer held (nothing changed).
// The track becomes present; every other column stays, `forgotten_at` included.
std::expected<bool, StoreError> apply_relink(const Store& store, std::int64_t id,
                                             const RelinkTarget& target, std::int64_t updated_at);

}  // namespace zuno::store
