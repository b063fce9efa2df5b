/*
 * Reads the global and the theme stylesheet from the config folder and gathers the usable ones
 * into a snapshot. Each read ends in a status rather than an error, and the snapshot drops
 * whatever is not usable, so one bad sheet does not hide the other.
 */
#include <system_error>

#include "zuno/core/usercss/user_css.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/wire/wire.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::usercss {
namespace {

bool says_missing(const fs::FileSafetyError& error) {
    return error.kind() == fs::FileSafetyErrorKind::Io &&
           error.source() == std::errc::no_such_file_or_directory;
}

// A blank sheet counts as none. Trimming serves the test only: the text is returned with its white
// space.
std::optional<std::string> usable(const UserCssFile& file) {
    if (file.status != UserCssStatus::Ok || domain::text::trim_white_space(file.text).empty())
        return std::nullopt;
    return file.text;
}

}  // namespace

// The theme id goes into the path unchanged: "nord" gives "css/themes/nord.css". The global scope
// ignores it.
std::string user_css_relative_path(UserCssScope scope, std::string_view theme_id) {
    if (scope == UserCssScope::Global)
        return "css/custom.css";
    std::string path = "css/themes/";
    path += theme_id;
    path += ".css";
    return path;
}

UserCssFile read_user_stylesheet(const std::filesystem::path& config_dir, UserCssScope scope,
                                 std::string_view theme_id) {
    const auto path = config_dir / user_css_relative_path(scope, theme_id);
    auto bytes = fs::read_file_capped(path, kMaxUserCssBytes);
    if (!bytes) {
        const auto& error = bytes.error();
        if (error.kind() == fs::FileSafetyErrorKind::TooLarge)
            return {UserCssStatus::TooLarge, {}};
        // A missing sheet is an ordinary case and is not logged, unlike the other read failures
        // below.
        if (says_missing(error))
            return {UserCssStatus::Missing, {}};
        domain::log::warn(kUserCssLogTarget, "A user stylesheet could not be read",
                          {{"error", error.display()},
                           {"scope", scope == UserCssScope::Global ? "Global" : "Theme"}});
        return {UserCssStatus::Unreadable, {}};
    }
    // A NUL byte is valid UTF-8, so it needs a test of its own.
    if (!domain::text::is_valid_utf8(*bytes) || bytes->find('\0') != std::string::npos)
        return {UserCssStatus::InvalidText, {}};
    return {UserCssStatus::Ok, std::move(*bytes)};
}

UserCssSnapshot build_user_css_snapshot(bool safe_mode, const UserCssReader& read,
                                        std::string_view theme_id, bool enabled) {
    // Neither sheet is read in this case. The caller's enabled value is still passed on, so safe
    // mode can be told apart from the setting being off.
    if (safe_mode || !enabled)
        return {enabled, safe_mode, std::nullopt, std::nullopt};
    UserCssSnapshot snapshot{true, false, std::nullopt, std::nullopt};
    snapshot.global = usable(read(UserCssScope::Global, theme_id));
    snapshot.theme = usable(read(UserCssScope::Theme, theme_id));
    return snapshot;
}

UserCssSnapshot build_user_css_snapshot(const UserCssState& state, std::string_view theme_id,
                                        bool enabled) {
    // A state without a safe mode flag counts as not in safe mode, while folders must be set. The
    // lambda may hold config by reference because the reader is used only during the call.
    const bool safe_mode = state.safe_mode && state.safe_mode->load();
    const auto config = state.folders->config;
    return build_user_css_snapshot(
        safe_mode,
        [&config](UserCssScope scope, std::string_view id) {
            return read_user_stylesheet(config, scope, id);
        },
        theme_id, enabled);
}

std::string serialize_user_css_state(const UserCssSnapshot& snapshot) {
    return domain::wire::write_json(snapshot);
}

}  // namespace zuno::core::usercss
