/*
 * Appends text to a URL under construction, escaping it byte by byte either as one path segment or
 * as form data. Both functions add to `out` without clearing it, and UTF-8 text comes out with
 * each byte of a non-ASCII character escaped.
 */
#include "zuno/online/client/url_encoding.hpp"

namespace zuno::online {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The byte must be unsigned, or the shift could give a negative index. 0x2F becomes "%2F".
void append_percent(std::string& out, unsigned char byte) {
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

// Encoding '/' keeps a segment in one piece: "a/b" becomes "a%2Fb". As '%' is encoded too, text
// that is already escaped gets escaped again.
bool path_segment_encodes(unsigned char byte) {
    if (byte <= 0x1F || byte >= 0x7F) {
        return true;
    }
    switch (byte) {
        case ' ':
        case '"':
        case '#':
        case '<':
        case '>':
        case '?':
        case '`':
        case '{':
        case '}':
        case '/':
        case '%':
        case '\\':
            return true;
        default:
            return false;
    }
}

// Stricter than the path rule: '~' or '&' is kept in a path but escaped here. A literal '+'
// becomes "%2B", so it cannot be mistaken for a space.
bool form_keeps(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

void append_path_segment_encoded(std::string& out, std::string_view segment) {
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        if (path_segment_encodes(byte)) {
            append_percent(out, byte);
        } else {
            out.push_back(c);
        }
    }
}

void append_form_encoded(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out.push_back('+');
        } else if (form_keeps(byte)) {
            out.push_back(c);
        } else {
            append_percent(out, byte);
        }
    }
}

}  // namespace zuno::online
