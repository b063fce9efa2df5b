#pragma once
// Every level of every root's folder tree, made from the stored relative paths of the present
// tracks, grouped as the folder statements group a level: the rest of each path after the
// level's prefix, by its first name ("\" read as "/"). A level is held under its prefix, "" for
// the top and otherwise a folder path followed by "/", so any level the statements can list is
// a look-up; a prefix no path begins with is an empty level. Each level also names the tracks
// directly in it, which is what the track list's folder filter selects.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/folders.hpp"

namespace zuno::store::index {

struct FolderLevels {
    struct PrefixHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view prefix) const {
            return std::hash<std::string_view>{}(prefix);
        }
    };
    struct Level {
        // The level's groups: the folder's own tracks first (no name), then the names by bytes.
        std::vector<FolderLevelRow> rows;
        std::vector<std::int64_t> direct_ids;  // the tracks directly in the folder, ascending
        bool operator==(const Level&) const = default;
    };
    using Levels = std::unordered_map<std::string, Level, PrefixHash, std::equal_to<>>;

    std::unordered_map<std::int64_t, Levels> roots;  // by root id

    bool operator==(const FolderLevels&) const = default;
};

// Reads the levels in the transaction open on `connection`.
std::expected<FolderLevels, sqlite::Error> read_folder_levels(sqlite::Connection& connection);

// The rows `list_folder_level` gives for the arguments, or nothing when the statements must
// answer: a prefix that is neither empty (`prefix_chars` 0) nor a folder path ending in "/", is
// not well-formed UTF-8 or is not `prefix_chars` characters long. For such a prefix the
// statement's character-wise match is the same as a match of its bytes.
std::optional<std::vector<FolderLevelRow>> held_folder_level(const FolderLevels& levels,
                                                             std::int64_t root_id,
                                                             std::string_view prefix,
                                                             std::int64_t prefix_chars);

// The present tracks of `root_id` that the track list's folder filter selects (none: the whole
// root), ascending by id; nothing when the statements must answer (a folder path whose prefix is
// not well-formed UTF-8).
std::optional<std::vector<std::int64_t>> held_folder_tracks(
    const FolderLevels& levels, std::int64_t root_id,
    const std::optional<domain::FolderScopeDto>& folder);

}  // namespace zuno::store::index
