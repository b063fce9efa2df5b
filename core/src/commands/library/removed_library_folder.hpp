// The saved library folder forgotten when its root is removed (root_remove).
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::ipc {

// When the library group's `path` names the root stored as `root_path` (as stored, or once
// its links are resolved), the path is cleared and saved, so that no start registers the
// folder again and the page's first-run choice is offered anew. Any other path, or none,
// changes nothing. Answers the path it cleared, if any; the settings' write errors are
// answered. Blocking (a row write and a file-system lookup).
std::expected<std::optional<std::string>, domain::AppError> forget_removed_library_folder(
    SettingsService& settings, const std::string& root_path);

// Puts back a library folder that forget_removed_library_folder cleared, when the removal it
// was cleared for failed; only while no other folder has been saved since. Blocking.
std::expected<void, domain::AppError> restore_removed_library_folder(SettingsService& settings,
                                                                     const std::string& path);

}  // namespace zuno::core::ipc
