#pragma once
// A stored theme written to a file the user picked: the theme is read and rendered before the
// save dialog opens, and the text is written after the destination's checks.
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "zuno/core/theme/theme_store.hpp"
#include "zuno/core/theme/theme_store_error.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/fs/export_file.hpp"

namespace zuno::core::theme {

// Blocking. The program's rendering of `themes/<id>.toml` (never a byte copy, so the stored
// file's comments stay behind): NotFound when the file is missing or fails the theme file's
// checks, Serialize when it has no text form. The caller has checked the id.
std::expected<std::string, ThemeStoreError> read_theme_for_export(const ThemeStore& store,
                                                                  std::string_view id);

// Blocking. Writes the text through the export checks; any refusal or write failure is
// THEME_EXPORT_FAILED "Could not write the theme file" with the file error as its source.
std::expected<void, domain::AppError> write_theme_export(
    const fs::ExportDestination& destination, std::string_view text,
    std::span<const std::filesystem::path> refused_folders);

}  // namespace zuno::core::theme
