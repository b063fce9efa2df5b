/*
 * Puts the built-in themes into the user's themes folder, writing those whose file name is still
 * unused there. It returns nothing: a failed write is logged as a warning and ends the run, and a
 * later call picks up the files that are still absent.
 */
#include <system_error>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/core/theme/theme_store_error.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::theme {

void extract_builtin_themes(const ThemeStore& store) {
    for (const auto& entry : builtin_theme_files()) {
        const auto target = store.themes_dir / entry.file_name;
        // The error is the answer here: a missing entry sets it. symlink_status does not follow
        // links, so even a dangling link counts as present and is left alone.
        std::error_code error;
        (void)std::filesystem::symlink_status(target, error);
        if (!error)
            continue;  // something is there already: the user's file stays
        auto builtin = find_builtin_theme_file(entry.file_name);
        if (!builtin)
            continue;
        const std::string relative = "themes/" + std::string(entry.file_name);
        auto written = fs::write_json_file_atomic(store.folders->config, relative, builtin->text);
        if (!written) {
            const auto failure = ThemeStoreError::write_default(
                fs::path_display(target),
                std::make_shared<const domain::ErrorCause>(written.error().display()));
            domain::log::warn(kThemeLogTarget, "Failed to extract default themes",
                              {{"error", theme_error_to_app_error(failure).source_chain_text()}});
            // The remaining themes are not tried after the first failed write.
            return;
        }
    }
}

}  // namespace zuno::core::theme
