/*
 * Holds the basic UTF-8 operations that the other text code builds on: validating, reading and
 * writing code points, counting, cutting, trimming and lowercasing. Walks go through
 * read_code_point, which gives a code point and the number of bytes to move on, so cuts fall
 * between characters and an ill-formed sequence counts as one unit. The cutting and trimming
 * functions return views into their argument, so the caller's text must outlive the result.
 */
#include "zuno/domain/text/unicode.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "lib/icu/icu_case.hpp"
#include "lib/icu/icu_utf8.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/char_lowercase.hpp"

namespace zuno::domain::text {

bool detail::is_white_space_in_spaced_blocks(char32_t c) noexcept {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_valid_utf8(std::string_view bytes) noexcept {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // A negative result marks an ill-formed sequence; otherwise the call has moved pos past
        // the character.
        if (lib::icu::next_utf8(bytes, pos) < 0) {
            return false;
        }
    }
    return true;
}

// The position must lie inside the text, as the byte there is read without a check. An ill-formed
// sequence comes back as the replacement character with well_formed false, and its length is still
// the number of bytes consumed, so a caller's loop moves on.
Utf8Step detail::read_code_point_checked(std::string_view text, std::size_t pos) noexcept {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        return {byte, 1};
    }
    std::size_t next = pos;
    const std::int32_t c = lib::icu::next_utf8(text, next);
    if (c < 0) {
        return {kReplacementCharacter, next - pos, false};
    }
    return {static_cast<char32_t>(c), next - pos, true};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    lib::icu::append_utf8(out, c);
}

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Step step = read_code_point(bytes, pos);
        // An ill-formed step already carries the replacement character, so writing the code point
        // is all the repair needed.
        append_utf8(out, step.code_point);
        pos += step.length;
    }
    return out;
}

std::size_t count_code_points(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += read_code_point(text, pos).length) {
        ++count;
    }
    return count;
}

// A limit beyond the length returns the whole text, and a limit of 0 an empty view.
std::string_view first_code_points(std::string_view text, std::size_t limit) noexcept {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < limit; ++count) {
        pos += read_code_point(text, pos).length;
    }
    return text.substr(0, pos);
}

// Keeps the longest run of whole characters that fits. For an "a" followed by a two-byte letter
// and a "b", a maximum of 2 gives just "a", since the second character ends at byte 3.
std::string_view cut_to_bytes(std::string_view text, std::size_t max_bytes) noexcept {
    if (text.size() <= max_bytes) {
        return text;
    }
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        at += read_code_point(text, at).length;
        if (at > max_bytes) {
            break;
        }
        // Moves only after a character is known to fit, so it always marks a character boundary.
        end = at;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space_start(std::string_view text) noexcept {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Utf8Step step = read_code_point(text, begin);
        if (!is_white_space(step.code_point)) {
            break;
        }
        begin += step.length;
    }
    return text.substr(begin);
}

std::string_view trim_white_space_end(std::string_view text) noexcept {
    std::size_t end = text.size();
    while (end > 0) {
        // Back to the first byte of the last code point (at most four bytes back).
        std::size_t start = end - 1;
        // Bytes of the form 10xxxxxx continue a character, so the search steps back over them. For
        // a trailing U+3000, stored as E3 80 80, it stops at E3.
        while (start > 0 && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const Utf8Step step = read_code_point(text, start);
        // The character read forward must end exactly at the current end; a stray continuation
        // byte after a space fails this and stops the trimming.
        if (start + step.length != end || !is_white_space(step.code_point)) {
            break;  // an ill-formed tail is no white space
        }
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) noexcept {
    return trim_white_space_end(trim_white_space_start(text));
}

namespace {
constexpr std::string_view kCapitalSigmaUtf8 = "\u03A3";
}  // namespace

// Unlike lowercase_each_char, this gives a capital sigma at the end of a word its final form. The
// cheaper paths are taken only where they give the same result.
std::string lowercase_full(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // The full mapping of ASCII is the ASCII mapping.
        return ascii_lowercase(text);
    }
    // In the root locale the one mapping that depends on the neighbouring letters is the final
    // sigma's; every other character maps alone (U+0130 to two code points, the rest to their
    // simple mapping), which one pass does without converting the text to UTF-16 and back.
    if (text.find(kCapitalSigmaUtf8) == std::string_view::npos && is_valid_utf8(text)) {
        return lowercase_each_char(text);
    }
    // Reached when the text holds a capital sigma or is ill-formed; the repair beforehand means
    // ICU is given valid UTF-8.
    return lib::icu::to_lower_root(utf8_lossy(text));
}

}  // namespace zuno::domain::text
