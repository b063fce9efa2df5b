// Reading a stored theme for export and writing the exported text.
#include "zuno/core/theme/theme_export.hpp"

#include <memory>

#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_toml_writer.hpp"

namespace zuno::core::theme {

// The exported text is written anew from the parsed theme, not copied from the file, so a file
// that fails the checks is never exported.
std::expected<std::string, ThemeStoreError> read_theme_for_export(const ThemeStore& store,
                                                                  std::string_view id) {
    auto theme = read_theme_file_checked(store.themes_dir / (std::string(id) + ".toml"));
    // The reason for a failed read is dropped: a missing file, a broken one and a mismatched id
    // all come back as not found.
    if (!theme)
        return std::unexpected(ThemeStoreError::not_found(std::string(id)));
    auto text = theme_to_toml_text(*theme);
    if (!text) {
        return std::unexpected(ThemeStoreError::serialize(
            std::string(id), std::make_shared<const domain::ErrorCause>(std::move(text.error()))));
    }
    return std::move(*text);
}

std::expected<void, domain::AppError> write_theme_export(
    const fs::ExportDestination& destination, std::string_view text,
    std::span<const std::filesystem::path> refused_folders) {
    auto written = fs::write_export_file(destination, text, refused_folders);
    if (!written) {
        // The outer error has a fixed code and message; what went wrong on disk is attached as its
        // source. refused_folders is passed on, so the writer applies that restriction.
        return std::unexpected(domain::attach_error_source(
            domain::AppError("THEME_EXPORT_FAILED", domain::Severity::High,
                             "Could not write the theme file"),
            fs::to_app_error(written.error()).source()));
    }
    return {};
}

}  // namespace zuno::core::theme
