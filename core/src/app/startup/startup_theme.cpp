/*
 * Picks the theme the program starts with. Normally the catalog is asked for the wanted theme, and
 * a failure there is logged and answered with the embedded theme text; safe mode goes straight to
 * that text. A StartupError comes out only when the embedded text itself does not parse.
 */
#include "zuno/core/app/startup_theme.hpp"

#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/settings/appearance.hpp"

namespace zuno::core::app {
namespace {

std::expected<domain::Theme, StartupError> embedded_theme(std::string_view text) {
    auto theme = theme::parse_theme_file(text);
    if (!theme) {
        return std::unexpected(
            StartupError(StartupErrorKind::EmbeddedTheme,
                         std::make_shared<const domain::ErrorCause>(theme.error().display())));
    }
    return std::move(*theme);
}

}  // namespace

std::expected<domain::Theme, StartupError> resolve_startup_theme(const StartupThemeInput& input) {
    if (input.safe_mode)
        return embedded_theme(input.embedded_text);
    // With no active theme set, the default id is still looked up in themes_dir before the
    // embedded text is used.
    const std::string wanted = input.active_theme_id.value_or(std::string(domain::kDefaultThemeId));
    auto theme = theme::load_theme_catalog(input.themes_dir, wanted);
    if (theme)
        return std::move(*theme);
    domain::log::warn(kBootstrapTarget, "Falling back to the embedded default theme",
                      {{"error", theme.error().message()}, {"theme", wanted}});
    return embedded_theme(input.embedded_text);
}

}  // namespace zuno::core::app
