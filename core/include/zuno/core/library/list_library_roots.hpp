#pragma once
// Every root that is not removed, in ascending id, each with its excluded folders: one query
// for the roots, then one per root for its excludes. Reads only; no cache.
#include <expected>
#include <vector>

#include "zuno/core/library/library_roots.hpp"

namespace zuno::core::library {

// `DB_LIST_ROOTS_FAILED` when any read fails; no partial list.
std::expected<std::vector<LibraryRoot>, domain::AppError> list_library_roots(
    const store::Store& store);

}  // namespace zuno::core::library
