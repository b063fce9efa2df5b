#pragma once
// The script the main window's top document gets before the page's own scripts: it sets the
// active theme's CSS custom properties on the root element before the first paint and publishes
// the frozen, non-enumerable `__ZUNO_BOOTSTRAP__` with every settings group and the user
// stylesheet state.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zuno/core/usercss/user_css.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::app {

// The theme's properties in their order of construction: the 31 colours, `--radius`,
// `color-scheme`, `--font-size-base`, the families that are set, and the three elevations as
// "none" when shadows are off.
std::vector<std::pair<std::string, std::string>> theme_bootstrap_properties(
    const domain::Theme& theme);

// U+2028 and U+2029 become the six characters "\u2028" and "\u2029"; nothing else changes.
std::string escape_line_separators(std::string json);

// The script text, or the error of serialising the bootstrap object.
std::expected<std::string, std::string> build_bootstrap_script(
    const domain::Theme& theme, const domain::Settings& settings,
    const usercss::UserCssSnapshot& user_css);

}  // namespace zuno::core::app
