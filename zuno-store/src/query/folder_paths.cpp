/*
 * Brings folder paths to one form, orders them with numbers read as numbers, and turns search text
 * into a LIKE pattern. The functions work on UTF-8 text and share no state. The cleaned path has
 * "/" between names and none at either end, which the folder conditions of the track query rely
 * on. The comparison lowers both strings to code points first and uses the raw bytes only to break
 * a tie.
 */
#include "zuno/store/folder_paths.hpp"

#include <vector>

#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {

namespace {

namespace text = domain::text;

std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const auto step = text::read_code_point(s, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

// Each character lowered for the comparison: A to Z, and from U+00C0 up the full lowercase
// mapping (possibly several characters); the others as they are.
std::vector<char32_t> lowered(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const auto step = text::read_code_point(s, pos);
        const char32_t c = step.code_point;
        if (c >= U'A' && c <= U'Z') {
            out.push_back(c - U'A' + U'a');
        } else if (c >= 0xC0) {
            std::string one;
            text::append_utf8(one, c);
            for (char32_t l : code_points(text::lowercase_each_char(one)))
                out.push_back(l);
        } else {
            out.push_back(c);
        }
        pos += step.length;
    }
    return out;
}

bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

// Refuses control characters first, then cuts the text at its separators and joins the pieces
// again. Empty pieces drop out, so "Rock\Live//" gives "Rock/Live", while a "." or ".." piece
// refuses the whole path. Empty input gives an empty string, not nullopt: callers take the first
// as the root itself and the second as a refused path.
std::optional<std::string> normalize_folder_path(std::string_view path) {
    for (std::size_t pos = 0; pos < path.size();) {
        const auto step = text::read_code_point(path, pos);
        if (text::is_control(step.code_point))
            return std::nullopt;
        pos += step.length;
    }
    std::string slashed(path);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // A ":" is an ordinary character of a folder name here ("AC:DC"); only a leading separator
    // is refused.
    if (slashed.starts_with('/'))
        return std::nullopt;
    std::string out;
    std::string_view rest = slashed;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (piece.empty())
            continue;
        if (piece == "." || piece == "..")
            return std::nullopt;
        if (!out.empty())
            out += '/';
        out.append(piece);
    }
    return out;
}

std::strong_ordering folder_path_compare(std::string_view a, std::string_view b) {
    const auto x = lowered(a);
    const auto y = lowered(b);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < x.size() && j < y.size()) {
        if (is_digit(x[i]) && is_digit(y[j])) {
            std::size_t i_end = i;
            std::size_t j_end = j;
            while (i_end < x.size() && is_digit(x[i_end]))
                ++i_end;
            while (j_end < y.size() && is_digit(y[j_end]))
                ++j_end;
            std::size_t i_start = i;
            std::size_t j_start = j;
            while (i_start < i_end && x[i_start] == U'0')
                ++i_start;
            while (j_start < j_end && y[j_start] == U'0')
                ++j_start;
            // With leading zeros skipped, the longer run is the larger number: "Disc 2" sorts
            // before "Disc 10" because 1 digit is fewer than 2. No run is converted to an integer,
            // so a long one cannot overflow.
            const std::size_t i_len = i_end - i_start;
            const std::size_t j_len = j_end - j_start;
            if (i_len != j_len)
                return i_len <=> j_len;
            for (std::size_t k = 0; k < i_len; ++k)
                if (x[i_start + k] != y[j_start + k])
                    return x[i_start + k] <=> y[j_start + k];
            i = i_end;
            j = j_end;
            continue;
        }
        if (x[i] != y[j])
            return x[i] <=> y[j];
        ++i;
        ++j;
    }
    if (i < x.size() || j < y.size())
        return i < x.size() ? std::strong_ordering::greater : std::strong_ordering::less;
    // Reached when the texts differ at most in case or leading zeros. For "CD 01" and "CD 1" the
    // bytes put "CD 01" first, so only identical strings compare equal.
    return a <=> b;
}

// Blank text gives nothing rather than "%%", which would match any text. Wildcards are escaped, so
// "50%" becomes "%50\%%"; the statement using the pattern has to name the backslash in an ESCAPE
// clause, since SQLite's LIKE has no default one.
std::optional<std::string> like_contains_pattern(std::optional<std::string_view> input) {
    if (!input)
        return std::nullopt;
    const auto trimmed = text::trim_white_space(*input);
    if (trimmed.empty())
        return std::nullopt;
    std::string pattern = "%";
    for (char c : trimmed) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace zuno::store
