#pragma once
// The single-track lookups and changes a library scan uses to compare the disk with the
// catalogue: the paths known under a root, a track by path, the lyrics fingerprint of a path,
// the CUE tracks cut from one file, the tracks sharing a file key, moving a row to a new path
// and marking a track missing.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zuno/domain/track.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// What a scan needs to know about a path it may meet again.
struct ActivePath {
    std::int64_t id = 0;
    std::int64_t size_bytes = 0;
    std::int64_t mtime_ms = 0;
    bool complete = false;  // has a file key and a codec; otherwise read again by the next scan
    bool missing = false;   // gone at an earlier scan
    std::int64_t lyrics_stamp = 0;

    bool operator==(const ActivePath&) const = default;
};

struct FileKeyMatch {
    std::int64_t id = 0;
    std::string path;
    bool root_offline = false;

    bool operator==(const FileKeyMatch&) const = default;
};

// Where a scan says a file lives: its root and its path relative to that root.
struct TrackLocation {
    std::int64_t root_id = 0;
    std::string rel_path;
};

// Every row of the root, missing ones included, by path. "DB_LIST_ACTIVE_PATHS_FAILED".
std::expected<std::unordered_map<std::string, ActivePath>, StoreError> list_active_paths(
    const Store& store, std::int64_t root_id);

// The present track of an id (not missing, its root online), or nothing. The statement is kept
// prepared on each pooled connection. "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::optional<domain::Track>, StoreError> find_track_by_id(const Store& store,
                                                                         std::int64_t id);

// The track at a path, missing or offline ones included. "DB_FIND_TRACK_BY_PATH_FAILED".
std::expected<std::optional<domain::Track>, StoreError> find_track_by_path(const Store& store,
                                                                           std::string_view path);

// The sidecar-lyrics fingerprint at a path (0: none); nothing without a row. Fails with
// "DB_LIST_ACTIVE_PATHS_FAILED", the code of `list_active_paths`.
std::expected<std::optional<std::int64_t>, StoreError> lyrics_stamp_of_path(const Store& store,
                                                                            std::string_view path);

// Stamps `missing_since` once; later calls keep the first stamp. "DB_SOFT_DELETE_TRACK_FAILED".
std::expected<void, StoreError> soft_delete_track(const Store& store, std::int64_t track_id);

// The present CUE tracks cut from the audio file (id, virtual path): a range on the unique
// path, not a pattern. Fails with "DB_FIND_TRACK_BY_PATH_FAILED".
std::expected<std::vector<std::pair<std::int64_t, std::string>>, StoreError> cue_tracks_of_file(
    const Store& store, std::string_view audio_path);

// Every track with the file key, lowest id first, missing ones included.
// "DB_FIND_TRACK_BY_FILE_KEY_FAILED".
std::expected<std::vector<FileKeyMatch>, StoreError> find_tracks_by_file_key(
    const Store& store, std::string_view file_key);

// Moves the row to the new root and path when no row has that path yet; the row is present
// again. True when exactly one row changed. "DB_RELOCATE_TRACK_FAILED".
std::expected<bool, StoreError> relocate_track(const Store& store, std::int64_t track_id,
                                               const TrackLocation& target,
                                               std::string_view full_path);

}  // namespace zuno::store
