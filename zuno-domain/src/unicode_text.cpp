/*
 * Trims, joins and lowercases UTF-8 text by walking it one code point at a time. Bytes that do not
 * decode count as ordinary text, never as white space, so they end a trim. The trimming functions
 * return views into the caller's text, which must outlive them; the other two build new strings.
 */
#include "zuno/domain/unicode_text.hpp"

#include "lib/utf8proc/code_points.hpp"

namespace zuno::domain {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

namespace {

// Offset just past the leading white space.
std::size_t leading_white_space(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        auto step = utf8::next(text, offset);
        if (!step.valid || !is_white_space(step.code_point))
            break;
        offset += step.length;
    }
    return offset;
}

// Offset where the trailing white space begins.
std::size_t trailing_white_space(std::string_view text) {
    // Scans forward, since code points are decoded from their first byte, and moves end past each
    // one that is not white space. For "a b  " it stops at 3; for blank text it stays 0.
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        auto step = utf8::next(text, offset);
        offset += step.length;
        if (!step.valid || !is_white_space(step.code_point))
            end = offset;
    }
    return end;
}

}  // namespace

std::string_view trim_white_space_end(std::string_view text) {
    return text.substr(0, trailing_white_space(text));
}

std::string_view trim_white_space(std::string_view text) {
    auto start = leading_white_space(text);
    return trim_white_space_end(text.substr(start));
}

std::string join_white_space(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    bool pending_space = false;
    for (std::size_t offset = 0; offset < text.size();) {
        auto step = utf8::next(text, offset);
        if (step.valid && is_white_space(step.code_point)) {
            // Held back until more text follows, so leading and trailing runs leave nothing: "  a
            // \t b " gives "a b".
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

std::string unicode_lowercase(std::string_view text) {
    std::string out;
    // Only a first guess: U+0130 takes two bytes and its lowercase form three.
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        auto step = utf8::next(text, offset);
        if (!step.valid) {
            out += text[offset];
        } else if (step.code_point < 0x80) {
            char c = static_cast<char>(step.code_point);
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (step.code_point == 0x0130) {
            // U+0130 lowercases to two code points, i and a combining dot above, which a
            // one-to-one mapping cannot return.
            out += 'i';
            utf8::append(out, 0x0307);
        } else {
            utf8::append(out, utf8::simple_lowercase(step.code_point));
        }
        offset += step.length;
    }
    return out;
}

}  // namespace zuno::domain
