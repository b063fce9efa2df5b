#pragma once
// The user's own stylesheets, `css/custom.css` and `css/themes/<id>.css` under the
// configuration folder: reading one under its size limit, the snapshot that tells the page which
// to apply now, and the state `AppState` holds for them (with the run's safe-mode flag).
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/user_css_dto.hpp"

namespace zuno::core::usercss {

inline constexpr std::uint64_t kMaxUserCssBytes = 524'288;
inline constexpr std::string_view kUserCssLogTarget = "zuno_lib::usercss";

using domain::UserCssFile;
using domain::UserCssScope;
using domain::UserCssSnapshot;
using domain::UserCssStatus;

struct UserCssState {
    UserCssState(std::shared_ptr<const ipc::AppFolders> app_folders,
                 std::shared_ptr<std::atomic<bool>> run_safe_mode)
        : folders(std::move(app_folders))
        , css_dir(folders->css())
        , safe_mode(std::move(run_safe_mode)) {}

    std::shared_ptr<const ipc::AppFolders> folders;
    std::filesystem::path css_dir;  // the configuration folder's "css"
    // The folder watcher, once one runs; empty until then.
    std::mutex watcher_lock;
    std::shared_ptr<void> watcher;
    // The run's safe-mode flag: the same atomic as `AppState::safe_mode`.
    std::shared_ptr<std::atomic<bool>> safe_mode;
};

// "css/custom.css" for Global, "css/themes/<id>.css" for Theme.
std::string user_css_relative_path(UserCssScope scope, std::string_view theme_id);

// Never fails: each failure is a status with an empty text; only `unreadable` is logged, as
// WARN "A user stylesheet could not be read" {error, scope}.
UserCssFile read_user_stylesheet(const std::filesystem::path& config_dir, UserCssScope scope,
                                 std::string_view theme_id);

// Reads one stylesheet (the theme scope for the given theme id).
using UserCssReader = std::function<UserCssFile(UserCssScope scope, std::string_view theme_id)>;

// With safe mode on or the stylesheets switched off nothing is read; otherwise the global and
// then the theme's stylesheet, each absent unless read fine and not blank.
UserCssSnapshot build_user_css_snapshot(bool safe_mode, const UserCssReader& read,
                                        std::string_view theme_id, bool enabled);
// The same over the state's folder and its safe-mode flag (loaded once).
UserCssSnapshot build_user_css_snapshot(const UserCssState& state, std::string_view theme_id,
                                        bool enabled);

// {"enabled","safeMode","global","theme"} in this order; absent texts are null.
std::string serialize_user_css_state(const UserCssSnapshot& snapshot);

// The starter `custom.css`: two lines of 77 and 76 bytes, each ending in a line feed.
inline constexpr std::string_view kDefaultCustomCss =
    "/* Your Zuno stylesheet. It is applied on top of the active theme and reloads\n"
    "   as soon as you save. See docs/theming for the selectors and variables. */\n";

// Replaces one stylesheet with `text`, checked in this order: over kMaxUserCssBytes is
// USER_CSS_TOO_LARGE, a NUL byte USER_CSS_INVALID; a blank text (Unicode White_Space only)
// removes the file, and an absent one counts as removed; any other text is written unchanged
// through a temporary file, its folder made when missing. A failure to remove or write is
// USER_CSS_SAVE_FAILED with the file error as its source; nothing is changed before a refusal.
std::expected<void, domain::AppError> save_user_css_file(const std::filesystem::path& config_dir,
                                                         UserCssScope scope,
                                                         std::string_view theme_id,
                                                         std::string_view text);

// Makes `css/themes` (inside the configuration folder) and writes kDefaultCustomCss to
// `css/custom.css` when nothing is found there; an existing entry, even an empty file, is left
// alone. Gives the CSS folder, or USER_CSS_OPEN_FAILED with the file error as its source.
std::expected<std::filesystem::path, domain::AppError> write_default_user_css(
    const UserCssState& state);

}  // namespace zuno::core::usercss
