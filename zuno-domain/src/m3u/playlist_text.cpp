#include "zuno/domain/m3u/playlist_text.hpp"

#include <cstdint>
#include <cstring>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {
namespace {

// Appends the text with every character that `unsafe` accepts replaced by one space. Printable
// ASCII (U+0020 to U+007E) is neither a control character nor white space other than the space
// itself, so its runs are copied whole.
// Where the run of printable ASCII starting at `pos` ends, eight bytes at a time while it lasts.
std::size_t end_of_printable_ascii(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (pos + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, 8);
        // A byte below 0x20, or above 0x7E (with the high bit set or 0x7F), in the word.
        const std::uint64_t below = (word - kOnes * 0x20) & ~word;
        const std::uint64_t above = (word + kOnes * (127 - 0x7E)) | word;
        if (((below | above) & kHighs) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x20 &&
           static_cast<unsigned char>(text[pos]) < 0x7F) {
        ++pos;
    }
    return pos;
}

template <class Predicate>
void append_with_spaces(std::string& out, std::string_view text, Predicate unsafe) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t plain = end_of_printable_ascii(text, pos);
        out.append(text.substr(pos, plain - pos));
        pos = plain;
        if (pos == text.size()) {
            break;
        }
        const text::Utf8Step step = text::read_code_point(text, pos);
        if (unsafe(step.code_point)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(pos, step.length));
        }
        pos += step.length;
    }
}

bool breaks_a_single_line(char32_t c) {
    return text::is_control(c) || text::is_white_space(c);
}

bool breaks_a_path_line(char32_t c) {
    return text::is_control(c) || c == 0x2028 || c == 0x2029;
}

// Keeps only `kept` of what was appended from `start` on (`kept` views that part of `out`).
void keep_appended(std::string& out, std::size_t start, std::string_view kept) {
    const auto offset = static_cast<std::size_t>(kept.data() - out.data());
    out.erase(start, offset - start);
    out.resize(start + kept.size());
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

void append_single_line_text(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    append_with_spaces(out, text, breaks_a_single_line);
    const std::string_view spaced = std::string_view(out).substr(start);
    const std::size_t first = spaced.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        out.resize(start);
        return;
    }
    keep_appended(out, start, spaced.substr(first, spaced.find_last_not_of(' ') - first + 1));
}

void append_path_line_text(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    append_with_spaces(out, text, breaks_a_path_line);
    keep_appended(out, start, text::trim_white_space(std::string_view(out).substr(start)));
}

std::string single_line_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_single_line_text(out, text);
    return out;
}

std::string path_line_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_path_line_text(out, text);
    return out;
}

}  // namespace zuno::domain::m3u
