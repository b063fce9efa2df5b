#pragma once
// The rules every theme value meets, with their exact messages, and the rules over a whole
// document that turn a theme as read into a complete `Theme`. Every theme reader calls them.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {

// A failed value rule: a label ("id", "name", "length", "font", "panel", "color") and a reason.
struct ThemeValueError {
    std::string_view label;
    std::string_view reason;
    bool operator==(const ThemeValueError&) const = default;
};

// Writes "invalid theme ", the label, ": " and the reason to `out`.
void theme_issue_display(const ThemeValueError& error, std::string& out);
std::string theme_issue_text(const ThemeValueError& error);

inline constexpr std::string_view kBaseSizeMessage = "base_size must be 12 to 20";
inline constexpr std::string_view kTooManyPanelsMessage = "too many panels in a sidebar";
inline constexpr std::string_view kUnsupportedVersionMessage = "unsupported theme schema_version";
inline constexpr std::string_view kNeedsVersion2Message =
    "this key needs schema_version 2 or later";

// 1 to 64 bytes of a-z, 0-9 and "-", not starting with "-".
std::expected<void, ThemeValueError> validate_theme_id(std::string_view id);
bool is_theme_id(std::string_view id);
// The name trimmed of White_Space; 1 to 64 characters without controls or invisible formatting.
std::expected<std::string, ThemeValueError> validate_theme_name(std::string_view name);
// A number (digits, optionally "." and digits) and rem, em or px; 0 to 64; 1 to 16 bytes.
std::expected<void, ThemeValueError> parse_css_length(std::string_view text);
// 1 to 64 characters of letters, digits, spaces, "_" and "-", no space at either end.
std::expected<void, ThemeValueError> validate_font_family(std::string_view family);
// 1 to 32 bytes, a-z first, then a-z, 0-9, "-" and "_".
std::expected<void, ThemeValueError> validate_panel_id(std::string_view id);
// "#" and 3, 4, 6 or 8 hex digits; the text with ASCII letters lowercased.
std::expected<std::string, ThemeValueError> validate_hex_color(std::string_view text);

// 12 to 20, else kBaseSizeMessage.
std::expected<std::uint8_t, std::string_view> check_base_size(std::uint8_t size);
// Every id by the panel rule (its display text on failure), then at most 16 panels.
std::expected<void, std::string> check_panel_list(const std::vector<std::string>& panels);

// The version test, the refusal of schema 2 keys in a version 1 document, the appearance from
// the background, the plain defaults, the colour completion; the result has schema_version 2.
std::expected<Theme, std::string_view> theme_from_raw(RawTheme raw);

}  // namespace zuno::domain
