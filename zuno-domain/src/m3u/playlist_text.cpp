#include "zuno/domain/m3u/playlist_text.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {
namespace {

// Replaces every character that `unsafe` accepts by one space.
template <class Predicate>
std::string replace_with_spaces(std::string_view text, Predicate unsafe) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const text::Utf8Step step = text::read_code_point(text, pos);
        if (unsafe(step.code_point)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(pos, step.length));
        }
        pos += step.length;
    }
    return out;
}

}  // namespace

bool is_playlist_separator(char32_t c) noexcept {
    return text::is_control(c) || text::is_white_space(c) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string collapse_playlist_text(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t written = 0;
    bool space_due = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const text::Utf8Step step = text::read_code_point(text, pos);
        if (is_playlist_separator(step.code_point)) {
            space_due = written > 0;
        } else {
            const std::size_t needed = space_due ? 2 : 1;
            if (written + needed > limit) {
                break;
            }
            if (space_due) {
                out.push_back(' ');
            }
            out.append(text.substr(pos, step.length));
            written += needed;
            space_due = false;
        }
        pos += step.length;
    }
    return out;
}

std::string single_line_text(std::string_view text) {
    const std::string spaced = replace_with_spaces(
        text, [](char32_t c) { return text::is_control(c) || text::is_white_space(c); });
    const std::size_t first = spaced.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return spaced.substr(first, spaced.find_last_not_of(' ') - first + 1);
}

std::string path_line_text(std::string_view text) {
    const std::string spaced = replace_with_spaces(
        text, [](char32_t c) { return text::is_control(c) || c == 0x2028 || c == 0x2029; });
    return std::string(text::trim_white_space(spaced));
}

}  // namespace zuno::domain::m3u
