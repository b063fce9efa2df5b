#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "zuno/core/redact/redact.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::redact {
namespace {

using domain::text::read_code_point;

constexpr std::string_view kLibrary = "<library>";
constexpr std::string_view kHidden = "<hidden>";
constexpr std::array<std::string_view, 5> kSchemes = {"https://", "http://", "ftp://", "wss://",
                                                      "ws://"};

bool is_separator(char32_t c) {
    return c == U'/' || c == U'\\';
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The byte offset of the first white space character or one of `stops` at or after `from`.
std::size_t find_stop(std::string_view text, std::size_t from, std::string_view stops) {
    // The stops are ASCII, so a code point is narrowed to char only below 0x80. Without that test
    // U+0122 would be cut to 0x22 and taken for a double quote.
    std::size_t i = from;
    while (i < text.size()) {
        const auto step = read_code_point(text, i);
        if (domain::text::is_white_space(step.code_point) ||
            (step.code_point < 0x80 &&
             stops.find(static_cast<char>(step.code_point)) != std::string_view::npos)) {
            return i;
        }
        i += step.length;
    }
    return text.size();
}

// The character that ends at byte `end` (the one before it), or none at the start.
std::optional<char32_t> char_before(std::string_view text, std::size_t end) {
    if (end == 0) {
        return std::nullopt;
    }
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the lead byte. For "é", stored
    // as C3 A9, `end` 2 moves `start` from 1 to 0.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return read_code_point(text, start).code_point;
}

// Pass 3: file addresses become "file:<hidden>"; web addresses keep their scheme and host (user
// information dropped) and lose their path, query and fragment.
std::string hide_addresses(std::string_view text) {
    const std::string lower = domain::text::ascii_lowercase(text);
    const std::string_view folded(lower);
    std::string out;
    out.reserve(text.size());
    std::size_t p = 0;
    while (p < text.size()) {
        const auto rest = folded.substr(p);
        if (rest.starts_with("file:/")) {
            const auto before = char_before(text, p);
            // A letter or digit in front means "file:" is only the end of a longer word, as in
            // "profile:/x", which is not treated as a file address.
            if (!before || !domain::text::is_alphanumeric(*before)) {
                out.append("file:").append(kHidden);
                p += url_tail_len(text.substr(p));
                continue;
            }
        }
        bool matched = false;
        for (auto scheme : kSchemes) {
            if (!rest.starts_with(scheme)) {
                continue;
            }
            const std::size_t host_start = p + scheme.size();
            // The host also ends at '/', '?' and '#', which url_tail_len runs through. A port
            // stays with the host, since ':' is no stop.
            const std::size_t host_end = find_stop(text, host_start, "\"#')/<>?]`}");
            auto host = text.substr(host_start, host_end - host_start);
            if (auto at = host.rfind('@'); at != std::string_view::npos) {
                host.remove_prefix(at + 1);
            }
            const std::size_t tail = url_tail_len(text.substr(host_end));
            out.append(text.substr(p, scheme.size())).append(host);
            if (tail != 0) {
                out.append("/").append(kHidden);
            }
            p = host_end + tail;
            matched = true;
            break;
        }
        if (!matched) {
            const auto length = read_code_point(text, p).length;
            out.append(text.substr(p, length));
            p += length;
        }
    }
    return out;
}

bool is_token_boundary(std::optional<char32_t> before) {
    if (!before) {
        return true;
    }
    const char32_t c = *before;
    return domain::text::is_white_space(c) || c == U'"' || c == U'\'' || c == U'(' || c == U',' ||
           c == U';' || c == U'=' || c == U'[' || c == U'`' || c == U'{';
}

// Reads up to three code points; those past the end of the text stay empty and match nothing.
// "/usr", "\\server", "~/x" and "C:\x" start a path, but "/ ", "//" and "and/or" do not.
bool starts_path(std::string_view text, std::size_t i) {
    std::array<std::optional<char32_t>, 3> c;
    for (std::size_t k = 0, at = i; k < c.size() && at < text.size(); ++k) {
        const auto step = read_code_point(text, at);
        c[k] = step.code_point;
        at += step.length;
    }
    auto is = [](const std::optional<char32_t>& ch, char32_t want) { return ch && *ch == want; };
    auto alnum = [](const std::optional<char32_t>& ch) {
        return ch && domain::text::is_alphanumeric(*ch);
    };
    if (is(c[0], U'/')) {
        return alnum(c[1]) || is(c[1], U'$') || is(c[1], U'+') || is(c[1], U'-') ||
               is(c[1], U'.') || is(c[1], U'@') || is(c[1], U'_') || is(c[1], U'~');
    }
    if (is(c[0], U'\\')) {
        return is(c[1], U'\\') && (alnum(c[2]) || is(c[2], U'.') || is(c[2], U'?'));
    }
    if (is(c[0], U'~')) {
        return c[1] && is_separator(*c[1]);
    }
    // std::isalpha is defined only for unsigned char values and EOF, so the range test has to come
    // first.
    const bool letter = c[0] && *c[0] < 0x80 && std::isalpha(static_cast<int>(*c[0])) != 0;
    return letter && is(c[1], U':') && c[2] && is_separator(*c[2]);
}

// Where a token that starts at `i` ends, by the character before it.
std::size_t token_end(std::string_view text, std::size_t i, std::optional<char32_t> before) {
    // A quoted token ends at its own closing quote or at the line end, so a path in quotes may
    // contain spaces.
    if (before && (*before == U'\'' || *before == U'`')) {
        const char quote = static_cast<char>(*before);
        const auto end = text.find_first_of(std::string{'\n', quote}, i);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (before && *before == U'"') {
        std::size_t at = i;
        while (at < text.size() && text[at] != '\n' && text[at] != '"') {
            // A backslash inside double quotes takes the next character with it, so an escaped
            // quote does not end the token.
            if (text[at] == '\\' && at + 1 < text.size()) {
                at += 1 + read_code_point(text, at + 1).length;  // the escaped character
                continue;
            }
            ++at;
        }
        return at;
    }
    // An unquoted path may contain spaces, so nothing short of the line end is sure to close it.
    // "open /a/b.txt failed" therefore becomes "open <hidden>".
    const auto end = text.find('\n', i);
    return end == std::string_view::npos ? text.size() : end;
}

// Pass 4: every path token after a boundary becomes its summary.
std::string summarize_paths(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::optional<char32_t> before;
    std::size_t i = 0;
    while (i < text.size()) {
        // The library mark needs its own test because starts_path does not accept '<'. The token
        // is never empty, since its first character is neither a newline nor a quote, so `i` moves
        // on each time.
        if (is_token_boundary(before) &&
            (text.substr(i).starts_with(kLibrary) || starts_path(text, i))) {
            const std::size_t end = token_end(text, i, before);
            out.append(summarize_path_token(text.substr(i, end - i)));
            before = char_before(text, end);
            i = end;
            continue;
        }
        const auto step = read_code_point(text, i);
        out.append(text.substr(i, step.length));
        before = step.code_point;
        i += step.length;
    }
    return out;
}

}  // namespace

// Counts the bytes up to white space, a quote or a closing bracket. Commas and full stops belong
// to the tail: "/c, then" gives 3, so the comma is hidden too.
std::size_t url_tail_len(std::string_view text) {
    return find_stop(text, 0, "\"')<>]`}");
}

// Keeps only where the path is rooted and a short extension: "<library>/Band/Song.FLAC" becomes
// "<library>/<hidden>.flac" and "/srv/x/notes" becomes "<hidden>". White space around the token is
// lost.
std::string summarize_path_token(std::string_view token) {
    const auto trimmed = domain::text::trim_white_space(token);
    if (trimmed.empty()) {
        return {};
    }
    std::string prefix;
    std::string_view rest = trimmed;
    if (trimmed.starts_with(kLibrary)) {
        prefix = std::string(kLibrary) + "/";
        rest.remove_prefix(kLibrary.size());
    } else if (trimmed.starts_with('~')) {
        prefix = "~/";
        rest.remove_prefix(1);
    }
    // Nothing but separators is left, so there is no name to hide: "~/" gives "~", "<library>"
    // stays as it is, and "/" gives an empty string.
    if (rest.find_first_not_of("/\\") == std::string_view::npos) {
        if (!prefix.empty()) {
            prefix.pop_back();
        }
        return prefix;
    }
    const auto last_separator = rest.find_last_of("/\\");
    const auto name =
        last_separator == std::string_view::npos ? rest : rest.substr(last_separator + 1);
    std::string extension;
    const auto candidate = domain::text::file_extension(name);
    // Only one to five ASCII letters or digits pass as an extension. Anything longer or with other
    // characters could be part of the name itself, so it is dropped.
    if (!candidate.empty() && candidate.size() <= 5 &&
        std::all_of(candidate.begin(), candidate.end(), is_ascii_alnum)) {
        extension = "." + domain::text::ascii_lowercase(candidate);
    }
    return prefix + std::string(kHidden) + extension;
}

std::string sanitize_report_text(const RedactionSet& set, std::string_view text) {
    const auto cleaned = clean_multiline_text(text);
    const auto redacted = redact_home_and_roots(set, cleaned);
    const auto addresses = hide_addresses(redacted);
    return summarize_paths(addresses);
}

}  // namespace zuno::core::redact
