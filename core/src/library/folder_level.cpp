/*
 * Lists one level of a library root's folder tree. The requested path becomes a prefix for the
 * store's listing, and the returned rows become sorted, capped and cleaned folder nodes plus a
 * count of direct tracks. The root is loaded first, so an unknown or removed one ends the call
 * before the listing.
 */
#include "zuno/core/library/folder_level.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "zuno/core/library/library_roots.hpp"
#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::library {

domain::FolderLevelDto folder_level_of(std::vector<store::FolderLevelRow> rows) {
    domain::FolderLevelDto level;
    level.folders.reserve(rows.size());
    for (auto& row : rows) {
        // A row without a name is no folder: its count is that of the tracks lying directly at
        // this level.
        if (!row.name) {
            level.direct_tracks = row.n;
            continue;
        }
        if (row.name->empty()) {
            continue;  // a rest that began with a separator
        }
        level.folders.push_back(
            domain::FolderNodeDto{std::move(*row.name), row.n, row.deeper.value_or(0) != 0});
    }
    std::sort(level.folders.begin(), level.folders.end(), [](const auto& a, const auto& b) {
        return store::folder_path_compare(a.name, b.name) < 0;
    });
    // Cut after sorting, so the nodes that stay are the first in path order and not whichever rows
    // came first.
    if (level.folders.size() > kMaxFolderNodes) {
        level.folders.resize(kMaxFolderNodes);
        level.truncated = true;
    }
    // Names are cleaned last, so that order and cut depend on the stored names and not on their
    // display form.
    for (auto& node : level.folders) {
        node.name = domain::clean_display_text(std::move(node.name), kFolderNameBytes);
    }
    return level;
}

std::expected<domain::FolderLevelDto, domain::AppError> read_folder_level(
    const store::Store& store, std::int64_t root_id, std::string_view rel_path) {
    if (auto root = load_library_root(store, root_id); !root) {
        return std::unexpected(std::move(root.error()));
    }
    // The command's check has refused every path the normaliser refuses.
    const std::string normalized = store::normalize_folder_path(rel_path).value_or(std::string());
    // The closing slash ends the last name: "Rock" becomes "Rock/", which "Rockabilly/x" does not
    // start with. The root itself keeps an empty prefix.
    const std::string prefix = normalized.empty() ? std::string() : normalized + "/";
    // Counted in code points, not bytes: "Béla/" with a precomposed é is 5 code points in 6 bytes.
    const auto prefix_chars = static_cast<std::int64_t>(domain::text::count_code_points(prefix));
    auto rows = store::list_folder_level(store, root_id, prefix, prefix_chars);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    return folder_level_of(std::move(*rows));
}

}  // namespace zuno::core::library
