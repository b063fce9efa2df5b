/*
 * Gathers the library's folders from the store and the settings, and extends that list with the
 * application's own folders for exports. A failed store read ends either call with its error, so
 * no caller mistakes a partial list for a full one.
 */
#include "zuno/core/dialogs/export_folders.hpp"

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/library/list_library_roots.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::dialogs {

std::expected<std::vector<std::filesystem::path>, domain::AppError> library_folders(
    const ipc::AppState& state) {
    auto roots = library::list_library_roots(*state.store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    std::vector<std::filesystem::path> folders;
    folders.reserve(roots->size() + 1);
    for (const auto& root : *roots) {
        folders.emplace_back(root.path);
    }
    // Added without comparing it to the roots, so the list may hold the same folder twice. The
    // snapshot lives until the end of the if, which keeps the path valid while it is copied.
    if (const auto settings = state.settings->snapshot(); settings->library.path) {
        folders.emplace_back(*settings->library.path);
    }
    return folders;
}

std::expected<std::vector<std::filesystem::path>, domain::AppError> export_protected_folders(
    const ipc::AppState& state) {
    auto folders = library_folders(state);
    if (!folders) {
        return folders;
    }
    folders->push_back(state.folders->config);
    folders->push_back(state.folders->local);
    folders->push_back(state.folders->logs);
    return folders;
}

}  // namespace zuno::core::dialogs
