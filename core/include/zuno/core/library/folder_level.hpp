#pragma once
// One level of a library root's folder tree, made from the stored relative paths of its present
// tracks (the disk is not read): the subfolders in natural name order with their song counts,
// and the songs that lie directly in the folder.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/folder_tree.hpp"
#include "zuno/store/folders.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::library {

inline constexpr std::size_t kMaxFolderNodes = 5'000;
inline constexpr std::size_t kFolderNameBytes = 600;

// The rows of the folder query as the answer: the unnamed group gives `direct_tracks`, a group
// with an empty name is dropped (counted nowhere), the rest sorted by `folder_path_compare`, the
// first 5,000 kept (`truncated` when there were more), and each kept name cleaned for display
// at 600 bytes after the sort.
domain::FolderLevelDto folder_level_of(std::vector<store::FolderLevelRow> rows);

// The level below `rel_path` of the root: `LIBRARY_ROOT_NOT_FOUND` for a missing or removed
// root (a disabled or offline one answers), `DB_LIST_ROOTS_FAILED` or `DB_LIST_FOLDERS_FAILED`
// when a read fails. `rel_path` has passed `validate_folder_path`; a path that names no folder
// answers an empty level.
std::expected<domain::FolderLevelDto, domain::AppError> read_folder_level(
    const store::Store& store, std::int64_t root_id, std::string_view rel_path);

}  // namespace zuno::core::library
