#pragma once
// The script the main window's top document gets before the page's own scripts: it sets the
// active theme's CSS custom properties on the root element before the first paint and publishes
// the frozen, non-enumerable `__ZUNO_BOOTSTRAP__` with every settings group and the user
// stylesheet state, and the families of the page's font stacks that no installed font answers to
// (`missingFonts`), which the page leaves out of its stacks and which the theme's families
// are set without.
#include <expected>
#include <optional>
#include <span>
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
// "none" when shadows are off. A family's fallbacks leave out the names in `missing_fonts`.
std::vector<std::pair<std::string, std::string>> theme_bootstrap_properties(
    const domain::Theme& theme, std::span<const std::string> missing_fonts = {});

// U+2028 and U+2029 become the six characters "\u2028" and "\u2029"; nothing else changes.
std::string escape_line_separators(std::string json);

// The script text, or the error of serialising the bootstrap object.
std::expected<std::string, std::string> build_bootstrap_script(
    const domain::Theme& theme, const domain::Settings& settings,
    const usercss::UserCssSnapshot& user_css, std::span<const std::string> missing_fonts = {});

}  // namespace zuno::core::app
