#pragma once
// Long texts for the tests of length limits, built in place (GCC 12 reports false array bounds
// on long chains of string concatenations).
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::testing {

// `unit` written `count` times.
inline std::string repeated_text(std::string_view unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out.append(unit);
    }
    return out;
}

}  // namespace zuno::testing
