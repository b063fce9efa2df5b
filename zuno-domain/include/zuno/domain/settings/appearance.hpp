#pragma once
// The appearance settings group: theme, ratings, visualizers, user stylesheets and fonts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

inline constexpr std::string_view kDefaultThemeId = "rirev";

enum class VisualizerFps : std::uint8_t { Thirty, Sixty, Display };
enum class FontChoice : std::uint8_t { Theme, System, Inter, Outfit, JetbrainsMono };

struct AppearanceSettings {
    std::optional<std::string> active_theme_id;
    bool show_ratings = false;
    VisualizerFps visualizer_fps = VisualizerFps::Display;
    bool visualizer_power_saver = false;
    bool user_css_enabled = true;
    FontChoice font_ui = FontChoice::Theme;
    FontChoice font_display = FontChoice::Theme;
    FontChoice font_mono = FontChoice::Theme;
    bool operator==(const AppearanceSettings&) const = default;
};

AppearanceSettings appearance_settings_default();
// `active_theme_id` when it is a valid theme id, else the built-in default theme's id.
std::string_view effective_theme_id(const AppearanceSettings& settings);
SettingsCheck validate_appearance_settings(const AppearanceSettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(VisualizerFps);
ZUNO_WIRE_CHOICE_CODEC(FontChoice);
ZUNO_WIRE_RECORD_CODEC(AppearanceSettings);

}  // namespace zuno::domain::wire
