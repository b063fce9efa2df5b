#include "zuno/domain/collapse_whitespace.hpp"

#include <algorithm>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {

std::string collapse_whitespace(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // lowercase_each_char(join_white_space_runs(text)) in one pass: each run between white
        // space is lowered into place (a run starts and ends on a character's bounds, so each
        // is read as in the joined text).
        std::string out;
        out.reserve(text.size());
        std::size_t run = std::string_view::npos;
        const auto end_run = [&](std::size_t end) {
            if (run == std::string_view::npos) {
                return;
            }
            if (!out.empty()) {
                out += ' ';
            }
            text::append_lowercase_each_char(out, text.substr(run, end - run));
            run = std::string_view::npos;
        };
        for (std::size_t offset = 0; offset < text.size();) {
            const auto step = text::read_code_point(text, offset);
            if (text::is_white_space(step.code_point)) {
                end_run(offset);
            } else if (run == std::string_view::npos) {
                run = offset;
            }
            offset += step.length;
        }
        end_run(text.size());
        return out;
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
