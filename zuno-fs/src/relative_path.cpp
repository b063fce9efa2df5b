/*
 * Splits a relative path into names and refuses it unless each name is also usable on Windows.
 * safe_relative_components does the splitting and passes the names to is_portable_name, which in
 * turn asks is_reserved_device_name; check_safe_relative_path runs the same test and drops the
 * list. The work is done on the text alone, so symlinks on disk play no part here.
 */
#include "zuno/fs/relative_path.hpp"

#include <algorithm>
#include <array>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::fs {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_forbidden(char32_t c) {
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) {
        return true;
    }
    constexpr std::u32string_view kForbidden = U"\"*/:<>?\\|";
    return kForbidden.find(c) != std::u32string_view::npos;
}

bool is_portable_name(std::string_view name) {
    if (name.empty() || !domain::text::is_valid_utf8(name)) {
        return false;
    }
    // Windows drops trailing spaces and dots, so "a." would end up as "a" there.
    if (name.back() == ' ' || name.back() == '.') {
        return false;
    }
    for (std::size_t at = 0; at < name.size();) {
        const auto step = domain::text::read_code_point(name, at);
        // Tests code points and not bytes: É is stored as C3 89, and the byte 89 alone would fall
        // in the refused range 7F to 9F.
        if (is_forbidden(step.code_point)) {
            return false;
        }
        at += step.length;
    }
    // Only the part before the first dot matters for device names: "con.tar.gz" is tested as "con"
    // and refused.
    return !is_reserved_device_name(name.substr(0, name.find('.')));
}

}  // namespace

bool is_reserved_device_name(std::string_view stem) {
    // Trailing spaces do not hide a device name: "NUL .txt" arrives here as "NUL " and still
    // matches.
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    const std::string upper = domain::text::ascii_uppercase(stem);
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kPlain.begin(), kPlain.end(), upper) != kPlain.end()) {
        return true;
    }
    // The size test limits this to a single digit: "COM1" is reserved, "COM10" is not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '0' && upper[3] <= '9';
}

// Both slashes separate names and repeated ones count as one, so "a//b/./c\d" gives a, b, c and d.
// A ".." is refused and never resolved, even where it would stay inside, as in "a/../b".
FsResult<std::vector<std::string>> safe_relative_components(std::string_view relative) {
    auto refuse = [&] { return std::unexpected(FileSafetyError::bad_relative_path(relative)); };
    if (relative.empty() || is_separator(relative.front())) {
        return refuse();  // empty, or rooted
    }
    // A drive prefix ("C:" or "C:\"): refused even where the platform has no drives.
    if (relative.size() >= 2 && is_ascii_letter(relative[0]) && relative[1] == ':') {
        return refuse();
    }
    std::vector<std::string> names;
    bool first = true;
    std::size_t at = 0;
    while (at < relative.size()) {
        std::size_t end = at;
        while (end < relative.size() && !is_separator(relative[end])) {
            ++end;
        }
        std::string_view name = relative.substr(at, end - at);
        at = end;
        while (at < relative.size() && is_separator(relative[at])) {
            ++at;
        }
        if (name.empty()) {
            continue;
        }
        if (name == ".") {
            if (first) {
                return refuse();  // a leading "." component
            }
            continue;  // dropped anywhere else
        }
        first = false;
        if (name == ".." || !is_portable_name(name)) {
            return refuse();
        }
        names.emplace_back(name);
    }
    if (names.empty()) {
        return refuse();
    }
    return names;
}

FsResult<void> check_safe_relative_path(std::string_view relative) {
    auto names = safe_relative_components(relative);
    if (!names) {
        return std::unexpected(std::move(names.error()));
    }
    return {};
}

}  // namespace zuno::fs
