#pragma once
// The program's own rendering of a theme as a theme file: the eight root lines, then the
// typography, colour and layout tables, each after one empty line; keys without quotes; lists of
// two or more entries one per line, four spaces in, each followed by a comma; a line feed after
// every line; no comments. Every string is a TOML basic string ("\"" and "\\" escaped, every
// control character as \uXXXX), so any name reads back unchanged and cannot add a key.
#include <expected>
#include <string>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::theme {

// The text, or why the theme cannot be written (a text that is not UTF-8 has no TOML form).
std::expected<std::string, std::string> theme_to_toml_text(const domain::Theme& theme);

}  // namespace zuno::core::theme
