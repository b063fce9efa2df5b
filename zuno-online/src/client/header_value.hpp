#pragma once
#include <algorithm>
#include <string_view>

namespace zuno::online::detail {

// A text that may stand in a header as it is: visible ASCII (0x20-0x7E) and tab only, so no line
// break and no byte above 0x7E.
inline bool is_header_value(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
    });
}

}  // namespace zuno::online::detail
