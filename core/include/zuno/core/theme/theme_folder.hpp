#pragma once
// Reading theme files and the themes folder: one file into a theme or a short reason, the bytes
// of a theme file into a theme, the whole folder into a catalogue that skips bad files, and the
// start theme picked from it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/theme/theme.hpp"
#include "zuno/domain/theme/theme_catalog.hpp"

namespace zuno::core::theme {

inline constexpr std::uint64_t kMaxThemeFileBytes = 262'144;
inline constexpr std::size_t kMaxThemeFilesListed = 256;
inline constexpr std::string_view kThemeLogTarget = "zuno_lib::theme";

// Reasons are fixed texts ("file is too large", "does not match the theme format", …).
std::expected<domain::Theme, std::string_view> read_theme_file_checked(
    const std::filesystem::path& path);

// "not UTF-8" or "does not match the theme format"; the format fault's detail is dropped.
std::expected<domain::Theme, std::string_view> parse_theme_text(std::string_view bytes);

using ThemeCatalog = domain::ThemeCatalog;

// The folder's entries in its own order: only names with the extension "toml", at most 256 read
// (the rest counted as skipped); a file that fails is logged and skipped. A folder that cannot be
// listed is THEME_READ_DIR_FAILED.
std::expected<ThemeCatalog, domain::AppError> list_theme_files(
    const std::filesystem::path& themes_dir);

// The theme with exactly the wanted id, else the lowest id; NO_THEMES_AVAILABLE when none reads.
std::expected<domain::Theme, domain::AppError> load_theme_catalog(
    const std::filesystem::path& themes_dir, std::string_view wanted_id);

domain::Theme clone_theme(const domain::Theme& theme);

}  // namespace zuno::core::theme
