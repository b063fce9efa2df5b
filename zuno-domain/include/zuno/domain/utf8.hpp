#pragma once
// UTF-8 one code point at a time: invalid bytes come back as U+FFFD so that callers replace
// them instead of failing. No allocation: safe in a signal handler.
#include <cstddef>
#include <string_view>

namespace zuno::domain::utf8 {

struct Decoded {
    char32_t code_point;  // U+FFFD for an invalid sequence
    std::size_t length;   // bytes consumed, at least 1
    bool valid;
};

// Decodes the code point that starts at `offset` (which must be below text.size()).
Decoded decode_one(std::string_view text, std::size_t offset) noexcept;

// The first `max_chars` characters (code points) of the text; an invalid byte counts as one.
std::string_view first_chars(std::string_view text, std::size_t max_chars) noexcept;

// Appends the UTF-8 form of a scalar value to anything with push_back(char).
template <class Out>
void append_utf8(Out& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace zuno::domain::utf8
