// The themes step of a restore, after the store transaction: themes added, never replaced.
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "zuno/core/backup/backup_restore.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/domain/theme/theme_json.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::backup {
namespace {

namespace stdfs = std::filesystem;

// True when the theme was written. The id names a file, so it passes the id rule before any
// path is formed, and the path is joined with the checked join so that nothing leaves the
// themes folder.
bool add_backup_theme(const theme::ThemeStore& themes, const nlohmann::json& value) {
    // The reader applies the field rules, the version rules, the appearance from the background
    // and the colour completion.
    auto read = domain::read_theme_json(value);
    if (!read || !domain::is_theme_id(read->id))
        return false;
    auto target = fs::join_checked_path(themes.themes_dir, read->id + ".toml");
    if (!target)
        return false;
    std::error_code error;
    // Anything at the path, a dangling link included, keeps the theme out.
    if (stdfs::symlink_status(*target, error).type() != stdfs::file_type::not_found)
        return false;
    return theme::save_theme_file(themes, *read).has_value();
}

}  // namespace

std::uint64_t restore_backup_themes(const theme::ThemeStore& themes,
                                    std::span<const nlohmann::json> values) {
    std::uint64_t added = 0;
    for (const auto& value : values) {
        try {
            added += add_backup_theme(themes, value) ? 1 : 0;
        } catch (const std::exception&) {
            // A theme that cannot be handled is passed over like one that does not read.
        }
    }
    return added;
}

}  // namespace zuno::core::backup
