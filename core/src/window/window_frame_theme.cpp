/*
 * Gives the window frame a light or dark variant that matches the active theme. The appearance
 * comes from the theme catalogue or, failing that, from the built-in default theme, and is then
 * turned into a window theme and set on the main window. When no appearance can be read, the frame
 * is left as it is.
 */
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/window/window_frame.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::windowing {
namespace {

constexpr std::string_view kFrameDefaultThemeId = "rirev";

// The active theme's appearance, else the built-in default theme's; none when neither reads.
std::optional<domain::ThemeAppearance> frame_appearance(const domain::Settings& settings,
                                                        const std::filesystem::path& folder) {
    const std::string id =
        settings.appearance.active_theme_id.value_or(std::string(kFrameDefaultThemeId));
    // The catalogue falls back to another theme when the wanted one is missing: only the wanted
    // id itself counts here.
    if (auto theme = theme::load_theme_catalog(folder, id); theme && theme->id == id) {
        return theme->appearance;
    }
    auto builtin = theme::find_builtin_theme_file(std::string(kFrameDefaultThemeId) + ".toml");
    if (!builtin) {
        return std::nullopt;
    }
    auto parsed = theme::parse_theme_file(builtin->text);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->appearance;
}

}  // namespace

void apply_window_frame_theme(const ipc::AppHandle& app, const domain::Settings& settings,
                              const std::filesystem::path& themes_folder) {
    auto appearance = frame_appearance(settings, themes_folder);
    if (!appearance) {
        return;
    }
    // None is sent on as well, not skipped: after the native title bar is switched off, it
    // replaces a light or dark variant set earlier.
    ipc::WindowTheme wanted = ipc::WindowTheme::None;
    if (settings.general.native_title_bar) {
        wanted = *appearance == domain::ThemeAppearance::Light ? ipc::WindowTheme::Light
                                                               : ipc::WindowTheme::Dark;
    }
    auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    if (auto set = window->set_theme(wanted); !set) {
        domain::log::debug("zuno_lib::platform", "Could not set the window frame theme",
                           {{"error", set.error()}});
    }
}

}  // namespace zuno::core::windowing
