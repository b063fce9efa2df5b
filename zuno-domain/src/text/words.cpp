#include "text/words.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {
namespace {

char ascii_upper_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

}  // namespace

HeadAndRest split_first_word(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = read_code_point(text, pos);
        if (is_white_space(step.code_point)) {
            return {text.substr(0, pos), text.substr(pos + step.length)};
        }
        pos += step.length;
    }
    return {text, {}};
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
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
    if (start != std::string_view::npos) {
        words.push_back(text.substr(start));
    }
    return words;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = ascii_upper_char(c);
    }
    return out;
}

bool equals_ascii_ci(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper_char(a[i]) != ascii_upper_char(b[i])) {
            return false;
        }
    }
    return true;
}

bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && equals_ascii_ci(text.substr(0, prefix.size()), prefix);
}

}  // namespace zuno::domain::text
