#include "zuno/domain/collapse_whitespace.hpp"

#include <algorithm>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/char_lowercase.hpp"

namespace zuno::domain {

std::string collapse_whitespace(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return text::lowercase_each_char(text::join_white_space_runs(text));
    }
    // Most titles and names: the same runs joined and letters lowered in one pass (ASCII's
    // White_Space is the space and U+0009 to U+000D; its lowercase mapping is its own).
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    for (const char c : text) {
        if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) {
            out += ' ';
        }
        pending_space = false;
        out += text::ascii_lower(c);
    }
    return out;
}

}  // namespace zuno::domain
