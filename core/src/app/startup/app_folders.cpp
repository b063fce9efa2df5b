/*
 * Works out the config, data and log folders from the XDG variables and creates them.
 * `resolve_app_folders` only computes paths and leaves the disk alone; `create_app_folders` takes
 * its result and makes the roots before the subfolders, so that each subfolder is checked against
 * a root already known to be a directory. Both stop at the first failure with a Critical error,
 * and folders made up to then stay on disk.
 */
#include "zuno/core/app/app_folders.hpp"

#include <system_error>

#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::app {
namespace {

namespace stdfs = std::filesystem;
using domain::AppError;
using domain::Severity;

// An XDG base: the variable when it holds an absolute path (relative values are to be ignored),
// else the home folder joined with the default.
std::optional<stdfs::path> xdg_base(const EnvLookup& env, std::string_view variable,
                                    std::string_view home_default) {
    // With XDG_CONFIG_HOME="conf" and HOME="/home/ana" the relative value is passed over and the
    // result is /home/ana/.config.
    if (auto value = env(variable); value && !value->empty()) {
        stdfs::path path(*value);
        if (path.is_absolute()) {
            return path;
        }
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        stdfs::path path(*home);
        if (path.is_absolute()) {
            return path / home_default;
        }
    }
    return std::nullopt;
}

// `sub` is empty when the root itself failed. The cause is attached as the error's source and does
// not appear in the message text.
AppError folder_error(const stdfs::path& root, std::string_view sub, std::string cause) {
    AppError error(
        "APP_FOLDER_PATHS_ERROR", Severity::Critical,
        "Could not create directory: " + fs::path_display(root) + "/" + std::string(sub));
    return attach_error_source(std::move(error), std::move(cause));
}

std::expected<void, AppError> create_root(const stdfs::path& root) {
    std::error_code ec;
    stdfs::create_directories(root, ec);
    if (ec) {
        return std::unexpected(folder_error(root, "", ec.message()));
    }
    // A query that fails also yields false, so a path that cannot be inspected ends in the same
    // error as one that is not a directory.
    if (!stdfs::is_directory(root, ec)) {
        return std::unexpected(folder_error(root, "", "not a directory"));
    }
    return {};
}

std::expected<void, AppError> create_sub(const stdfs::path& root, std::string_view sub) {
    // The join comes before any disk access, so a name it refuses creates nothing.
    auto joined = fs::join_checked_path(root, sub);
    if (!joined) {
        return std::unexpected(folder_error(root, sub, joined.error().display()));
    }
    std::error_code ec;
    stdfs::create_directories(*joined, ec);
    if (ec) {
        return std::unexpected(folder_error(root, sub, ec.message()));
    }
    // This runs on the folder just created, so a refusal here leaves that folder on disk.
    if (auto inside = fs::ensure_folder_inside_root(root, *joined); !inside) {
        return std::unexpected(folder_error(root, sub, inside.error().display()));
    }
    return {};
}

}  // namespace

std::expected<ipc::AppFolders, AppError> resolve_app_folders(const EnvLookup& env) {
    // An absolute HOME is enough for all three bases; each error below needs both its own variable
    // and HOME to be unusable.
    auto config_base = xdg_base(env, "XDG_CONFIG_HOME", ".config");
    if (!config_base) {
        return std::unexpected(AppError("USER_CONFIG_DIR_GRASP", Severity::Critical,
                                        "Could not obtain the OS configuration directory"));
    }
    auto data_base = xdg_base(env, "XDG_DATA_HOME", ".local/share");
    if (!data_base) {
        return std::unexpected(AppError("CACHE_CONFIG_DIR_GRASP", Severity::Critical,
                                        "Could not obtain the OS cache directory"));
    }
    auto state_base = xdg_base(env, "XDG_STATE_HOME", ".local/state");
    if (!state_base) {
        return std::unexpected(AppError("LOG_DIR_GRASP", Severity::Critical,
                                        "Could not obtain cache directory for logs"));
    }
    ipc::AppFolders folders;
    // With HOME="/home/ana" and no XDG variables set, this gives /home/ana/.config/zuno,
    // /home/ana/.local/share/zuno and /home/ana/.local/state/zuno/logs.
    folders.config = *config_base / "zuno";
    folders.local = *data_base / "zuno";
    folders.logs = *state_base / "zuno" / "logs";
    folders.themes = folders.config / "themes";
    folders.backgrounds = folders.config / "backgrounds";
    folders.covers = folders.local / "covers";
    folders.backups = folders.config / "backups";
    folders.roots = ipc::FolderRoots{folders.config, folders.local, folders.logs};
    // This is a separate constant copy, so a later change to `folders.roots` does not reach its
    // holders.
    folders.shared_roots = std::make_shared<const ipc::FolderRoots>(folders.roots);
    return folders;
}

std::expected<void, AppError> create_app_folders(const ipc::AppFolders& folders) {
    for (const auto* root : {&folders.config, &folders.local, &folders.logs}) {
        if (auto made = create_root(*root); !made) {
            return made;
        }
    }
    struct Sub {
        const stdfs::path* root;
        std::string_view name;
    };
    // These names have to match the paths set in `resolve_app_folders`. "css/themes" has no field
    // there, and its parent "css" is created on the way.
    for (const Sub& sub : {Sub{&folders.config, "themes"}, Sub{&folders.config, "backgrounds"},
                           Sub{&folders.config, "css/themes"}, Sub{&folders.config, "backups"},
                           Sub{&folders.local, "covers"}}) {
        if (auto made = create_sub(*sub.root, sub.name); !made) {
            return made;
        }
    }
    return {};
}

}  // namespace zuno::core::app
