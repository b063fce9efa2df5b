/*
 * Cuts UTF-8 text at white space by stepping over whole code points, so a cut cannot fall inside a
 * multi-byte character; the pieces are views into the caller's text and stay valid no longer than
 * it does.
 */
#include "text/words.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

HeadAndRest split_first_word(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = read_code_point(text, pos);
        if (is_white_space(step.code_point)) {
            // One separator is dropped, by its own byte length: "a", two spaces and "b" give the
            // head "a" and a rest that still starts with a space. Leading white space gives an
            // empty head.
            return {text.substr(0, pos), text.substr(pos + step.length)};
        }
        pos += step.length;
    }
    return {text, {}};
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    // npos means that no word is open, so runs of white space add nothing to the result.
    std::size_t start = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = read_code_point(text, pos);
        if (is_white_space(step.code_point)) {
            if (start != std::string_view::npos) {
                words.push_back(text.substr(start, pos - start));
                start = std::string_view::npos;
            }
        } else if (start == std::string_view::npos) {
            start = pos;
        }
        pos += step.length;
    }
    // A word that reaches the end of the text has met no separator to close it.
    if (start != std::string_view::npos) {
        words.push_back(text.substr(start));
    }
    return words;
}

}  // namespace zuno::domain::text
