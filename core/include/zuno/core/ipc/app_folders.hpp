#pragma once
// The program's folders as commands and services look them up: the configuration folder
// (library.db, themes, backgrounds, stylesheets, backups, window layout), the local folder
// (covers) and the logs folder. Start-up works them out and creates them.
#include <filesystem>
#include <memory>

namespace zuno::core::ipc {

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

}  // namespace zuno::core::ipc
