#pragma once
// Walking UTF-8 text one code point at a time, and writing code points back, through utf8proc.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::utf8 {

struct Step {
    char32_t code_point;  // meaningful only when `valid`
    std::size_t length;   // bytes taken (1 for an invalid byte)
    bool valid;
};

// The code point that starts at `offset` (which must be inside `text`).
Step next(std::string_view text, std::size_t offset);

void append(std::string& out, char32_t code_point);

char32_t simple_lowercase(char32_t code_point);

}  // namespace zuno::domain::utf8
