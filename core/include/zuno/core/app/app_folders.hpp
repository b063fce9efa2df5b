#pragma once
// Working out the program's folders from the XDG base directories, and creating them at start.
#include <array>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/app/environment.hpp"
#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::app {

// Works the folders out (nothing is created). Errors: USER_CONFIG_DIR_GRASP,
// CACHE_CONFIG_DIR_GRASP, LOG_DIR_GRASP when neither the XDG variable nor a home folder gives
// an absolute base.
std::expected<ipc::AppFolders, domain::AppError> resolve_app_folders(const EnvLookup& env);

// Creates the eight folders in order: config, local, logs, config/themes, config/backgrounds,
// config/css/themes, config/backups, local/covers. Error: APP_FOLDER_PATHS_ERROR naming the
// first folder that failed, with the file-system error as its source.
std::expected<void, domain::AppError> create_app_folders(const ipc::AppFolders& folders);

}  // namespace zuno::core::app
