#pragma once
// The theme store: the user's themes as files in the themes folder, the one waiting theme import
// and the counter that names imports. Built once at start-up and shared through `AppState`.
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/theme/theme_store_error.hpp"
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

// The most theme files the themes folder may hold: only names whose extension is exactly "toml"
// count, the built-in files among them.
inline constexpr std::uint32_t kStoredThemeLimit = 256;

// A built-in id, or an entry of any kind at `<id>.toml` in the themes folder (links followed;
// an entry that cannot be examined counts as absent).
bool theme_id_taken(const ThemeStore& store, std::string_view id);

// The id unchanged when it is free; else the first free "<base>-<n>" for n from 2 to 999, the
// base cut so that the whole stays within 64 bytes; LimitReached (256) when all are taken.
std::expected<std::string, ThemeStoreError> free_theme_id(const ThemeStore& store,
                                                          std::string_view id);

// Writes the theme as `themes/<id>.toml` through a temporary file and answers its id. A new file
// is refused with LimitReached once 256 theme files exist (a replacement never is); Serialize
// when the theme has no file form; Save with the target's path when the write fails, the
// previous file then left as it was. The caller has checked the id.
std::expected<std::string, ThemeStoreError> save_theme_file(const ThemeStore& store,
                                                            const domain::Theme& theme);

// Removes `themes/<id>.toml`: BundledProtected for a built-in id (whether or not its file is
// there), NotFound when no entry is there, Delete with the path when the checked join or the
// removal fails (a folder is never removed). The caller has checked the id.
std::expected<void, ThemeStoreError> delete_theme_file(const ThemeStore& store,
                                                       std::string_view id);

// Writes each built-in theme file that is missing from the themes folder (an entry already there
// is never overwritten). The first write failure is logged as "Failed to extract default themes"
// and the remaining files are skipped; nothing is returned.
void extract_builtin_themes(const ThemeStore& store);

}  // namespace zuno::core::theme
