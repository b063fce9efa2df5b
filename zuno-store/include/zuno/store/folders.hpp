#pragma once
// The folder view's one query: the present tracks of a root below a folder prefix, grouped by
// the first name after the prefix (the statement reads each track's rest of path; the grouping
// is done in code). The tree is made from the stored relative paths, not from
// the disk, so only folders that hold present tracks appear. While the catalogue index is
// current it holds every level and answers instead.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::string_view kListFoldersFailed = "DB_LIST_FOLDERS_FAILED";

// One group of the level: `name` is none for the tracks that lie directly in the folder, `n` the
// group's tracks, `deeper` 1 when one of them lies two or more levels below the folder, else 0.
struct FolderLevelRow {
    std::optional<std::string> name;
    std::int64_t n = 0;
    std::optional<std::int64_t> deeper;
    bool operator==(const FolderLevelRow&) const = default;
};

// Every group, in no particular order. `prefix` is the normalised folder path followed by "/"
// ("" for the root); `prefix_chars` its length in Unicode scalar values (SQLite's `substr`
// counts characters). The match is exact and case-sensitive; "\" in stored paths counts as "/".
// "DB_LIST_FOLDERS_FAILED".
std::expected<std::vector<FolderLevelRow>, StoreError> list_folder_level(const Store& store,
                                                                         std::int64_t root_id,
                                                                         std::string_view prefix,
                                                                         std::int64_t prefix_chars);

}  // namespace zuno::store
