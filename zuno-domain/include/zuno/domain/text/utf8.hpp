#pragma once
// Stepping through UTF-8 text one code point at a time.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuno::domain {

struct CodePoint {
    // The scalar value, or -1 for a byte that does not start a well-formed sequence.
    std::int32_t value;
    // Bytes taken from the text (1 for a malformed byte).
    std::size_t length;
};

// The code point that starts at byte `at` (which must be inside the text).
CodePoint next_code_point(std::string_view text, std::size_t at);

}  // namespace zuno::domain
