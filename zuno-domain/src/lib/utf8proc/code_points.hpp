#pragma once
// Walking UTF-8 text one code point at a time, through utf8proc.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <utf8proc.h>

namespace zuno::domain::lib::utf8proc {

struct CodePoint {
    // The scalar value, or -1 for a byte that does not start a well-formed sequence.
    std::int32_t value;
    // Bytes taken from the text (1 for a malformed byte).
    std::size_t length;
};

inline CodePoint next_code_point(std::string_view text, std::size_t at) {
    utf8proc_int32_t cp = -1;
    auto rest = static_cast<utf8proc_ssize_t>(text.size() - at);
    auto taken =
        ::utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at), rest, &cp);
    if (taken <= 0) {
        return {-1, 1};
    }
    return {cp, static_cast<std::size_t>(taken)};
}

}  // namespace zuno::domain::lib::utf8proc
