/*
 * Lists the stored library roots, each with its exclude entries, in the order the store returns
 * them.
 */
#include "zuno/core/library/list_library_roots.hpp"

#include <utility>

#include "zuno/store/store_error.hpp"

namespace zuno::core::library {

std::expected<std::vector<LibraryRoot>, domain::AppError> list_library_roots(
    const store::Store& store) {
    auto rows = store::select_library_roots(store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<LibraryRoot> roots;
    roots.reserve(rows->size());
    for (auto& row : *rows) {
        // One query per root. A single failure fails the whole list, so a root is never shown with
        // its excludes silently left out.
        auto excludes = store::list_root_excludes(store, row.id);
        if (!excludes) {
            return std::unexpected(store::store_error_to_app_error(std::move(excludes.error())));
        }
        roots.push_back(root_dto_of(std::move(row), std::move(*excludes)));
    }
    return roots;
}

}  // namespace zuno::core::library
