#pragma once
// Text measures shared by the settings validators: code points, control characters and Unicode
// white space, on UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuno::domain::settings_text {

// Code points (text::count_code_points).
std::size_t code_points(std::string_view text);
// Any code point from U+0000 to U+001F or from U+007F to U+009F.
bool has_control(std::string_view text);
// The text without Unicode White_Space at both ends.
std::string_view trim_white_space(std::string_view text);
// Nothing but Unicode White_Space (or empty).
bool is_blank(std::string_view text);
// 1 to `max` bytes, each one of a-z, 0-9, '-' and '_'.
bool is_plain_id(std::string_view text, std::size_t max);

}  // namespace zuno::domain::settings_text
