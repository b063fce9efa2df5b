/*
 * Decides whether one playlist line names a local path or a URL. classify_entry_line looks for a
 * scheme before "://" and passes file: URLs to file_url_path, which strips the host, decodes the
 * rest and checks the result. A line without a valid scheme stays a path, and a file: URL that
 * yields no local path stays a URL, so no line is refused here.
 */
#include <optional>

#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {
namespace {

bool is_ascii_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// An ASCII letter followed by at least one more letter, digit, "+", "-" or ".".
bool is_url_scheme(std::string_view scheme) noexcept {
    if (scheme.size() < 2 || !is_ascii_letter(scheme.front())) {
        return false;
    }
    for (const char c : scheme) {
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

int hex_value(char c) noexcept {
    if (is_ascii_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%" and two hexadecimal digits become that byte; a lone "%" fails the whole text.
std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: in "%41" i + 2 is 2 and the size is 3, so it
        // becomes "A", while "%4" fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

bool holds_control(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const text::Utf8Step step = text::read_code_point(text, pos);
        if (text::is_control(step.code_point)) {
            return true;
        }
        pos += step.length;
    }
    return false;
}

// The local path of a file: URL (the part after "://"), or nothing when it names none.
std::optional<std::string> file_url_path(std::string_view after_scheme) {
    constexpr std::string_view kLocalHost = "localhost";
    std::string_view path;
    if (after_scheme.starts_with('/')) {
        path = after_scheme;
    } else if (text::starts_with_ascii_ci(after_scheme, kLocalHost) &&
               after_scheme.substr(kLocalHost.size()).starts_with('/')) {
        // The "/" right after the name was required above, so "localhostile/x" counts as another
        // host.
        path = after_scheme.substr(kLocalHost.size());
    } else {
        return std::nullopt;
    }
    if (path.size() >= 3 && is_ascii_letter(path[1]) && path[2] == ':') {
        path.remove_prefix(1);  // "/C:/Music" names "C:/Music"
    }
    auto decoded = percent_decode(path);
    // Checked after decoding, since escapes such as "%0A" or "%FF" can bring in control characters
    // or broken UTF-8 that the raw line does not show.
    if (!decoded || !text::is_valid_utf8(*decoded) || holds_control(*decoded)) {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

M3uTarget classify_entry_line(std::string_view line) {
    const std::size_t marker = line.find("://");
    if (marker == std::string_view::npos || !is_url_scheme(line.substr(0, marker))) {
        return {M3uTarget::Kind::Path, std::string(line)};
    }
    if (text::equals_ascii_ci(line.substr(0, marker), "file")) {
        if (auto path = file_url_path(line.substr(marker + 3))) {
            return {M3uTarget::Kind::Path, std::move(*path)};
        }
    }
    return {M3uTarget::Kind::Url, std::string(line)};
}

}  // namespace zuno::domain::m3u
