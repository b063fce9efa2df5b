// Deleting a theme file the user made.
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::theme {

std::expected<void, ThemeStoreError> delete_theme_file(const ThemeStore& store,
                                                       std::string_view id) {
    // Tested before the disk, so a bundled id is refused as protected even when its file is
    // missing from the folder.
    if (is_bundled_theme_id(id))
        return std::unexpected(ThemeStoreError::bundled_protected(std::string(id)));
    const std::string file_name = std::string(id) + ".toml";
    const auto target = store.themes_dir / file_name;
    std::error_code error;
    // status follows links, so a link whose target is gone is reported as not found.
    const auto status = std::filesystem::status(target, error);
    if (error || !std::filesystem::exists(status))
        return std::unexpected(ThemeStoreError::not_found(std::string(id)));
    auto failed = [&](std::string cause) {
        return std::unexpected(ThemeStoreError::delete_failed(
            fs::path_display(target),
            std::make_shared<const domain::ErrorCause>(std::move(cause))));
    };
    // The path to unlink is built from the config folder and a relative name; when the join
    // refuses it, nothing is deleted and the reason becomes the cause of the error.
    auto path = fs::join_app_path(store.folders->config, "themes/" + file_name);
    if (!path)
        return failed(path.error().display());
    // unlink, not remove: an empty folder that happens to carry the name is no theme file.
    if (::unlink(path->c_str()) != 0) {
        // errno is read before any other call can overwrite it. A file that vanished since the
        // check above ends here as a failed delete, not as not found.
        const std::error_code removal(errno, std::generic_category());
        return failed(fs::FileSafetyError::io(*path, removal).display());
    }
    return {};
}

}  // namespace zuno::core::theme
