#pragma once
// The program's folders: the configuration folder (library.db, themes, backgrounds, stylesheets,
// backups, window layout), the local folder (covers) and the logs folder, worked out from the XDG
// base directories and created at start.
#include <array>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/app/environment.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::app {

// The three root folders, in the order configuration, local, logs.
struct FolderRoots {
    std::filesystem::path config;
    std::filesystem::path local;
    std::filesystem::path logs;
};

struct AppFolders {
    std::filesystem::path config;       // $XDG_CONFIG_HOME/zuno
    std::filesystem::path local;        // $XDG_DATA_HOME/zuno
    std::filesystem::path themes;       // config/themes
    std::filesystem::path backgrounds;  // config/backgrounds
    std::filesystem::path covers;       // local/covers
    std::filesystem::path backups;      // config/backups
    std::filesystem::path logs;         // $XDG_STATE_HOME/zuno/logs
    FolderRoots roots;
    std::shared_ptr<const FolderRoots> shared_roots;

    std::filesystem::path library_db() const { return config / "library.db"; }
    std::filesystem::path css() const { return config / "css"; }
};

// Works the folders out (nothing is created). Errors: USER_CONFIG_DIR_GRASP,
// CACHE_CONFIG_DIR_GRASP, LOG_DIR_GRASP when neither the XDG variable nor a home folder gives
// an absolute base.
std::expected<AppFolders, domain::AppError> resolve_app_folders(const EnvLookup& env);

// Creates the eight folders in order: config, local, logs, config/themes, config/backgrounds,
// config/css/themes, config/backups, local/covers. Error: APP_FOLDER_PATHS_ERROR naming the
// first folder that failed, with the file-system error as its source.
std::expected<void, domain::AppError> create_app_folders(const AppFolders& folders);

}  // namespace zuno::core::app
