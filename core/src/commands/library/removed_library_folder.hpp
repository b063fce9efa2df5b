// The saved library folder forgotten when its root is removed (root_remove).
#pragma once

#include <expected>
#include <string>

#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::ipc {

// When the library group's `path` names the root stored as `root_path` (as stored, or once
// its links are resolved), the path is cleared and saved, so that no start registers the
// folder again and the page's first-run choice is offered anew. Any other path, or none,
// changes nothing. The settings' write errors are answered. Blocking (a row write and a
// file-system lookup).
std::expected<void, domain::AppError> forget_removed_library_folder(SettingsService& settings,
                                                                    const std::string& root_path);

}  // namespace zuno::core::ipc
