#pragma once
// The theme store: the user's themes as files in the themes folder, the one waiting theme import
// and the counter that names imports. Built once at start-up and shared through `AppState`.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::theme {

struct PendingThemeImport {
    domain::Theme theme;
    std::uint32_t token = 0;
};

struct ThemeStore {
    explicit ThemeStore(std::shared_ptr<const ipc::AppFolders> app_folders)
        : folders(std::move(app_folders)), themes_dir(folders->config / "themes") {}

    std::shared_ptr<const ipc::AppFolders> folders;
    std::filesystem::path themes_dir;  // the configuration folder's "themes"
    // The import slot and its lock; filled by the theme import commands.
    std::mutex pending_import_lock;
    std::optional<PendingThemeImport> pending_import;
    std::atomic<std::uint32_t> next_import_token{1};
};

// Writes each built-in theme file that is missing from the themes folder (an entry already there
// is never overwritten). The first write failure is logged as "Failed to extract default themes"
// and the remaining files are skipped; nothing is returned.
void extract_builtin_themes(const ThemeStore& store);

}  // namespace zuno::core::theme
