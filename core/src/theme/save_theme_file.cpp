// Saving a theme into the themes folder under its id.
#include <system_error>

#include "zuno/core/theme/theme_store.hpp"
#include "zuno/core/theme/theme_toml_writer.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;

// The theme files of the folder, counted up to `limit`; a folder that cannot be listed counts
// none, an entry that cannot be read ends the count.
std::uint32_t count_theme_files(const stdfs::path& themes_dir, std::uint32_t limit) {
    std::error_code error;
    stdfs::directory_iterator entries(themes_dir, error);
    std::uint32_t count = 0;
    for (const stdfs::directory_iterator end; !error && entries != end && count < limit;
         entries.increment(error)) {
        if (domain::text::file_extension(entries->path().filename().native()) == "toml")
            ++count;
    }
    return count;
}

}  // namespace

std::expected<std::string, ThemeStoreError> save_theme_file(const ThemeStore& store,
                                                            const domain::Theme& theme) {
    const std::string file_name = theme.id + ".toml";
    const stdfs::path target = store.themes_dir / file_name;
    std::error_code error;
    (void)stdfs::symlink_status(target, error);
    const bool is_new = static_cast<bool>(error);
    if (is_new && count_theme_files(store.themes_dir, kStoredThemeLimit) >= kStoredThemeLimit)
        return std::unexpected(ThemeStoreError::limit_reached(kStoredThemeLimit));
    auto text = theme_to_toml_text(theme);
    if (!text) {
        return std::unexpected(ThemeStoreError::serialize(
            theme.id, std::make_shared<const domain::ErrorCause>(std::move(text.error()))));
    }
    auto written = fs::write_json_file_atomic(store.folders->config, "themes/" + file_name, *text);
    if (!written) {
        return std::unexpected(ThemeStoreError::save(
            fs::path_display(target),
            std::make_shared<const domain::ErrorCause>(written.error().display())));
    }
    return theme.id;
}

}  // namespace zuno::core::theme
