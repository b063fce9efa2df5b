#pragma once
// Finding the item a reveal shows, on canonical paths: a track's audio file under the first
// usable root that holds it, or a folder (or file) named relative to a root. An item reached
// through a link that leads out of its root is refused, so a reveal never shows anything
// outside the library.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::library {

// Blocking. The item's canonical path when it lies inside the canonical root, compared name by
// name (the root itself counts). A path that cannot be canonicalised is `Access` with the
// system's error; an item outside the root is `OutsideRoot`.
std::expected<std::filesystem::path, store::LibraryPathError> ensure_inside_root(
    const std::filesystem::path& root, const std::filesystem::path& item);

// The folders of the roots that may hold a revealed track: enabled, with status exactly "ok",
// in the order given.
std::vector<std::filesystem::path> reveal_candidate_roots(const std::vector<store::RootRow>& roots);

// Blocking. The first candidate that holds `file` by its names alone (no disk access: /m does
// not hold /m2/a.flac) decides: `ensure_inside_root` on it. No such candidate is `OutsideRoot`.
std::expected<std::filesystem::path, store::LibraryPathError> resolve_in_first_root(
    const std::vector<std::filesystem::path>& candidates, const std::filesystem::path& file);

// The root folder with the names of the normalised relative path appended one by one.
std::filesystem::path join_root_names(const std::filesystem::path& root,
                                      std::string_view normalized);

// Where the blocking step of a resolution runs. `before_task` runs first inside the task (tests
// make it throw).
struct LookupTasks {
    runtime::BlockingPool* pool = nullptr;
    std::function<void()> before_task;
};

// The canonical path of the audio file of a track's stored path (a CUE track's virtual path
// names its audio file), looked up under the candidate roots on the blocking pool.
// `DB_LIST_ROOTS_FAILED` when the roots cannot be read; the path problems through
// `library_path_error_to_app_error`; a task that does not finish is `FOLDER_REVEAL_FAILED`
// "The folder lookup task failed".
std::expected<std::filesystem::path, domain::AppError> resolve_track_file(
    const store::Store& store, std::string_view stored_path, const LookupTasks& tasks);

// The canonical path of the folder (or file) `rel_path` names below the root, which may be
// disabled or offline but not removed (`LIBRARY_ROOT_NOT_FOUND`). `rel_path` has passed
// `validate_folder_path`. Errors as for `resolve_track_file`.
std::expected<std::filesystem::path, domain::AppError> resolve_root_folder(
    const store::Store& store, std::int64_t root_id, std::string_view rel_path,
    const LookupTasks& tasks);

}  // namespace zuno::core::library
