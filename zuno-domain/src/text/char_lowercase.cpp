/*
 * Lowercases text one character at a time, without looking at neighbours, and folds runs of white
 * space into single spaces. Both jobs walk the UTF-8 input with read_code_point and copy
 * ill-formed bytes through unchanged.
 */
#include "zuno/domain/text/char_lowercase.hpp"

#include <algorithm>

#include "lib/icu/icu_case.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

void append_lowercase_each_char(std::string& out, std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        // A run of ASCII at once: most names are mostly ASCII.
        std::size_t end = offset;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) {
            ++end;
        }
        if (end > offset) {
            // Marks where this run starts, so text the caller already had in out is not lowercased
            // as well.
            const std::size_t from = out.size();
            out.append(text.substr(offset, end - offset));
            std::transform(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                           out.begin() + static_cast<std::ptrdiff_t>(from), ascii_lower);
            offset = end;
            continue;
        }
        auto step = read_code_point(text, offset);
        if (!step.well_formed) {
            out.append(text.substr(offset, step.length));  // ill-formed: kept as it is
        } else if (step.code_point == 0x0130) {
            // The full lowercase of U+0130 is two code points, an i and a combining dot above,
            // which a mapping to a single character cannot give.
            out += 'i';
            append_utf8(out, 0x0307);
        } else {
            append_utf8(out, lib::icu::to_lower(step.code_point));
        }
        offset += step.length;
    }
}

std::string lowercase_each_char(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_lowercase_each_char(out, text);
    return out;
}

std::string join_white_space_runs(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    // A space is written only once a visible character follows it, and never at the start, so both
    // ends come out trimmed: " a \t b " gives "a b".
    bool pending_space = false;
    for (std::size_t offset = 0; offset < text.size();) {
        auto step = read_code_point(text, offset);
        bool white = is_white_space(step.code_point);
        if (white) {
            pending_space = !joined.empty();
        } else {
            if (pending_space)
                joined += ' ';
            pending_space = false;
            joined.append(text.substr(offset, step.length));
        }
        offset += step.length;
    }
    return joined;
}

}  // namespace zuno::domain::text
