/*
 * Registers a chosen folder as a library root, hands the root to an optional callback, then checks
 * the stored path once more and returns it.
 */
#include "zuno/core/library/library_folder_choice.hpp"

#include <utility>

#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/store/library_roots.hpp"

namespace zuno::core::library {

std::expected<std::filesystem::path, domain::AppError> register_library_folder(
    const store::Store& store, const librarysync::LibrarySyncer& syncer,
    const std::filesystem::path& chosen, const AfterRootRegistered& after_registered) {
    auto root = register_library_root(store, syncer, chosen);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    // The callback runs before the second check, so it has seen the root even when that check
    // fails; the registration stays in place.
    if (after_registered) {
        after_registered(*root);
    }
    auto checked = validate_library_path(std::filesystem::path(root->path));
    if (!checked) {
        return std::unexpected(store::library_path_error_to_app_error(checked.error()));
    }
    return std::move(*checked);
}

}  // namespace zuno::core::library
