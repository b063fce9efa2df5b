#pragma once
// Code-point level helpers over UTF-8 text: the character classes the parsers and cleaners
// share, strict validation, lossy reading of byte names and the full lower-case mapping.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// C0 and C1 control characters: U+0000 to U+001F and U+007F to U+009F.
constexpr bool is_control(char32_t c) noexcept {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) noexcept;

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes) noexcept;

// One step of reading: the code point at `pos` and the number of bytes it takes. An ill-formed
// sequence reads as U+FFFD over its maximal invalid part (at least one byte).
struct Utf8Step {
    char32_t code_point;
    std::size_t length;
};
Utf8Step read_code_point(std::string_view text, std::size_t pos) noexcept;

void append_utf8(std::string& out, char32_t c);

// The bytes as text, every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

std::size_t count_code_points(std::string_view text) noexcept;

// The leading part of the text holding at most `limit` code points.
std::string_view first_code_points(std::string_view text, std::size_t limit) noexcept;

// The text without White_Space at either end.
std::string_view trim_white_space(std::string_view text) noexcept;

// The full Unicode lower-case mapping, independent of any locale (U+0130 becomes "i̇").
// Ill-formed input is read lossily first.
std::string lowercase_full(std::string_view text);

}  // namespace zuno::domain::text
