/*
 * Cleans a comment that may span several lines, keeping tabs, making every line ending a line
 * feed, dropping other display controls, and cutting to the budget last.
 */
#include "zuno/domain/text/comment_text.hpp"

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

std::string clean_comment_text(std::string_view text, std::size_t budget) {
    std::string out;
    out.reserve(text.size());
    bool after_cr = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto step = read_code_point(text, at);
        const char32_t c = step.code_point;
        // The flag lasts for one step only, so just the line feed directly after a carriage return
        // is swallowed: "\r\n" gives one line break and "\r\n\n" gives two.
        const bool was_cr = after_cr;
        after_cr = false;
        if (!step.well_formed) {
            out.append(text, at, step.length);
        } else if (c == U'\t') {
            out += '\t';
        } else if (c == U'\n') {
            if (!was_cr) {
                out += '\n';
            }
        } else if (c == U'\r') {
            out += '\n';
            after_cr = true;
        } else if (c == U'\u2028' || c == U'\u2029') {
            out += '\n';
        } else if (!is_display_control_char(c)) {
            out.append(text, at, step.length);
        }
        at += step.length;
    }
    return cut_to_byte_budget(std::move(out), budget);
}

}  // namespace zuno::domain::text
