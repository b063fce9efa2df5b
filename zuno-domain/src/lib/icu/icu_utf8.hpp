#pragma once
// Thin use of ICU's UTF-8 macros: one code point forward, one code point appended.
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zuno::domain::lib::icu {

// The code point at `pos` (advanced past it), or a negative value for an ill-formed sequence,
// with `pos` advanced past its maximal part (ICU follows the Unicode recommendation).
inline std::int32_t next_utf8(std::string_view text, std::size_t& pos) noexcept {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t i = static_cast<std::int32_t>(pos);
    const auto length = static_cast<std::int32_t>(text.size());
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    pos = static_cast<std::size_t>(i);
    return c;
}

inline void append_utf8(std::string& out, char32_t c) {
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    if (error) {
        length = 0;
        U8_APPEND_UNSAFE(buffer, length, 0xFFFD);
    }
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace zuno::domain::lib::icu
