#pragma once
// The one set of code-point helpers over UTF-8 text that every component uses: reading one code
// point, strict validation, lossy conversion, counting and cutting by code points, the
// White_Space property and trimming, and the full lower-case mapping.
//
// Ill-formed input follows one rule everywhere, the Unicode recommendation ("maximal subparts"):
// each maximal part of an ill-formed sequence, the longest prefix of a well-formed sequence or
// else one byte, reads as one U+FFFD. So "\xE2\x82" (a truncated euro sign) is one replacement
// character and "\xC0\xAF" (an overlong slash) is two. Nothing here allocates except the
// functions that return a std::string; `read_code_point` is safe in a signal handler.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// C0 and C1 control characters: U+0000 to U+001F and U+007F to U+009F.
constexpr bool is_control(char32_t c) noexcept {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

namespace detail {
bool is_white_space_in_spaced_blocks(char32_t c) noexcept;
}

// The Unicode White_Space property. Inline: text cleaners ask it of every character, and most
// characters lie where the property has none (above U+3000, between U+00A1 and U+167F).
inline bool is_white_space(char32_t c) noexcept {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    if (c > 0x3000 || (c > 0x00A0 && c < 0x1680) || (c > 0x1680 && c < 0x2000) || c < 0x85) {
        return false;
    }
    return detail::is_white_space_in_spaced_blocks(c);
}

// The Unicode Alphabetic property, or a numeric general category (Nd, Nl, No).
bool is_alphanumeric(char32_t c) noexcept;

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes) noexcept;

// One step of reading: the code point at `pos` and the number of bytes it takes. An ill-formed
// sequence reads as U+FFFD over its maximal part (at least one byte), with `well_formed` false,
// so that a caller can tell it from a U+FFFD written in the text.
struct Utf8Step {
    char32_t code_point;
    std::size_t length;
    bool well_formed = true;
};
namespace detail {
// The full reader, for every sequence the inline one leaves to it.
Utf8Step read_code_point_checked(std::string_view text, std::size_t pos) noexcept;
}  // namespace detail

// `pos` must be below text.size(). Inline for ASCII and for well-formed sequences, which most
// text is; anything else (a truncated, overlong or stray byte) goes to the full reader.
inline Utf8Step read_code_point(std::string_view text, std::size_t pos) noexcept {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char b0 = at(0);
    if (b0 < 0x80) {
        return {b0, 1};
    }
    const std::size_t left = text.size() - pos;
    const auto continues = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left >= 2 && continues(at(1))) {
            return {static_cast<char32_t>(((b0 & 0x1Fu) << 6) | (at(1) & 0x3Fu)), 2};
        }
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        // No overlong form (E0 needs A0 or more), no surrogate (ED needs 9F or less).
        const unsigned char low = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b0 == 0xED ? 0x9F : 0xBF;
        if (left >= 3 && at(1) >= low && at(1) <= high && continues(at(2))) {
            return {static_cast<char32_t>(((b0 & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) |
                                          (at(2) & 0x3Fu)),
                    3};
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        // No overlong form (F0 needs 90 or more), nothing above U+10FFFF (F4 needs 8F or less).
        const unsigned char low = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b0 == 0xF4 ? 0x8F : 0xBF;
        if (left >= 4 && at(1) >= low && at(1) <= high && continues(at(2)) && continues(at(3))) {
            return {static_cast<char32_t>(((b0 & 0x07u) << 18) | ((at(1) & 0x3Fu) << 12) |
                                          ((at(2) & 0x3Fu) << 6) | (at(3) & 0x3Fu)),
                    4};
        }
    }
    return detail::read_code_point_checked(text, pos);
}

// Appends the UTF-8 form of a scalar value; a surrogate or a value above U+10FFFF appends U+FFFD.
void append_utf8(std::string& out, char32_t c);

// The bytes as text, every maximal ill-formed part replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Code points, an ill-formed part counting as one.
std::size_t count_code_points(std::string_view text) noexcept;

// The leading part of the text holding at most `limit` code points (never cut inside one).
std::string_view first_code_points(std::string_view text, std::size_t limit) noexcept;

// The longest leading part of at most `max_bytes` bytes that ends on a character boundary (an
// ill-formed part counts as one character).
std::string_view cut_to_bytes(std::string_view text, std::size_t max_bytes) noexcept;

// The text without White_Space at either end (an ill-formed part is no white space).
std::string_view trim_white_space(std::string_view text) noexcept;
// The same at the start only, and at the end only.
std::string_view trim_white_space_start(std::string_view text) noexcept;
std::string_view trim_white_space_end(std::string_view text) noexcept;

// The full Unicode lower-case mapping, independent of any locale (U+0130 becomes "i̇").
// Ill-formed input is read lossily first.
std::string lowercase_full(std::string_view text);

}  // namespace zuno::domain::text
