#pragma once
// The theme the main window opens with: the embedded default in safe mode, else the active theme
// of the settings through the themes folder, falling back to the embedded default.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/app/startup_error.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::app {

struct StartupThemeInput {
    bool safe_mode = false;
    std::optional<std::string> active_theme_id;  // the appearance setting as stored
    std::filesystem::path themes_dir;
    std::string_view embedded_text;  // the default theme's text
};

// A catalogue failure logs WARN "Falling back to the embedded default theme" {error, theme};
// an embedded text that does not read is the start-up error `embedded_theme`.
std::expected<domain::Theme, StartupError> resolve_startup_theme(const StartupThemeInput& input);

}  // namespace zuno::core::app
