#pragma once
// The script the main window's top document gets before the page's own scripts: it sets the
// active theme's CSS custom properties on the root element before the first paint and publishes
// the frozen, non-enumerable `__ZUNO_BOOTSTRAP__` with every settings group and the user
// stylesheet state.
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::app {

// What the page learns of the user stylesheets at start.
struct UserCssSnapshot {
    bool enabled = false;
    bool safe_mode = false;
    std::optional<std::string> global;  // the global stylesheet
    std::optional<std::string> theme;   // the active theme's stylesheet
    bool operator==(const UserCssSnapshot&) const = default;
};

// {"enabled","safeMode","global","theme"} in this order; absent texts are null.
std::string serialize_user_css_state(const UserCssSnapshot& snapshot);

enum class UserCssScope { Global, Theme };
enum class UserCssStatus { Ok, Missing, TooLarge, InvalidText, Unreadable };
struct UserCssFile {
    UserCssStatus status = UserCssStatus::Missing;
    std::string text;
};
// Reads one stylesheet (the theme scope with the given theme id); logs its own failures.
using UserCssReader = std::function<UserCssFile(UserCssScope scope, std::string_view theme_id)>;

// With safe mode on or the stylesheets switched off nothing is read; otherwise the global and
// then the theme's stylesheet, each absent unless read fine and not blank.
UserCssSnapshot build_user_css_snapshot(bool safe_mode, const UserCssReader& read,
                                        std::string_view theme_id, bool enabled);

// The theme's properties in their order of construction: the 31 colours, `--radius`,
// `color-scheme`, `--font-size-base`, the families that are set, and the three elevations as
// "none" when shadows are off.
std::vector<std::pair<std::string, std::string>> theme_bootstrap_properties(
    const domain::Theme& theme);

// U+2028 and U+2029 become the six characters "\u2028" and "\u2029"; nothing else changes.
std::string escape_line_separators(std::string json);

// The script text, or the error of serialising the bootstrap object.
std::expected<std::string, std::string> build_bootstrap_script(const domain::Theme& theme,
                                                               const domain::Settings& settings,
                                                               const UserCssSnapshot& user_css);

}  // namespace zuno::core::app
