#pragma once
// The key readers of the theme file's records, each choosing its form by the value's TOML type:
// a table or inline table by key, an array by position, a date-time refused as an unknown key.
#include "theme/toml_reading.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::theme::toml_reading {

// One colour: a TOML string meeting the hex colour rule, lowercased.
Read<std::string> read_theme_hex_color(const toml::node& node);
Read<domain::RawColors> read_colors_toml(const toml::node& node);

Read<std::string> read_theme_font(const toml::node& node);
Read<std::uint8_t> read_theme_base_size(const toml::node& node);
Read<domain::ThemeTypography> read_typography_toml(const toml::node& node);

Read<std::vector<std::string>> read_sidebar_panels(const toml::node& node);
Read<domain::ThemeLayout> read_layout_toml(const toml::node& node);

}  // namespace zuno::core::theme::toml_reading
