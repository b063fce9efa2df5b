#include "zuno/domain/collapse_whitespace.hpp"

#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {

// lowercase_each_char(join_white_space_runs(text)) in one pass: each run between white space is
// lowered into place, ASCII a run at a time (a run starts and ends on a character's bounds, so
// it reads as in the joined text). ASCII's White_Space is the space and U+0009 to U+000D.
std::string collapse_whitespace(std::string_view text) {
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
        const char c = text[offset];
        bool white = false;
        std::size_t length = 1;
        if (static_cast<unsigned char>(c) < 0x80) {
            white = c == ' ' || (c >= 0x09 && c <= 0x0D);
        } else {
            const auto step = text::read_code_point(text, offset);
            white = text::is_white_space(step.code_point);
            length = step.length;
        }
        if (white) {
            end_run(offset);
        } else if (run == std::string_view::npos) {
            run = offset;
        }
        offset += length;
    }
    end_run(text.size());
    return out;
}

}  // namespace zuno::domain
