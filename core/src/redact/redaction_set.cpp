#include <algorithm>

#include "zuno/core/redact/redact.hpp"
#include "zuno/domain/strip_log_text.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::redact {
namespace {

constexpr std::size_t kMinRootChars = 3;  // a drive root such as "D:" is never redacted

std::string_view without_trailing_separators(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
        path.remove_suffix(1);
    }
    return path;
}

std::string replaced_char(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from) {
            out.append(to);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The longest run of the path without a separator (the whole path when it has none).
std::string_view longest_segment(std::string_view path) {
    std::string_view longest;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end - start > longest.size()) {
            longest = path.substr(start, end - start);
        }
        start = end + 1;
    }
    return longest;
}

// Whether `needle` occurs in `folded` (already in ASCII lower case), ASCII letters of the
// needle compared without case.
bool contains_ascii_ci(std::string_view folded, std::string_view needle) {
    if (needle.empty()) {
        return true;
    }
    const auto it = std::search(folded.begin(), folded.end(), needle.begin(), needle.end(),
                                [](char in_text, char in_needle) {
                                    return in_text == domain::text::ascii_lower(in_needle);
                                });
    return it != folded.end();
}

}  // namespace

RedactionSet make_redaction_set(std::string_view home, const std::vector<std::string>& raw_roots) {
    RedactionSet set;
    set.home = std::string(without_trailing_separators(home));
    for (const auto& raw : raw_roots) {
        const auto root = without_trailing_separators(raw);
        if (domain::text::count_code_points(root) >= kMinRootChars) {
            set.roots.emplace_back(root);
        }
    }
    std::stable_sort(
        set.roots.begin(), set.roots.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    set.roots.erase(std::unique(set.roots.begin(), set.roots.end()), set.roots.end());
    return set;
}

std::vector<std::string> path_spellings(std::string_view path) {
    std::vector<std::string> spellings;
    for (auto candidate : {replaced_char(path, '\\', "\\\\"), std::string(path),
                           replaced_char(path, '\\', "/"), replaced_char(path, '/', "\\")}) {
        if (std::find(spellings.begin(), spellings.end(), candidate) == spellings.end()) {
            spellings.push_back(std::move(candidate));
        }
    }
    return spellings;
}

std::string replace_ascii_ci(std::string_view text, std::string_view needle,
                             std::string_view replacement) {
    if (needle.empty()) {
        return std::string(text);
    }
    const std::string folded_text = domain::text::ascii_lowercase(text);
    const std::string folded_needle = domain::text::ascii_lowercase(needle);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const auto at = folded_text.find(folded_needle, from);
        if (at == std::string::npos) {
            break;
        }
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + needle.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string redact_home_and_roots(const RedactionSet& set, std::string_view text) {
    std::string out(text);
    std::string folded = domain::text::ascii_lowercase(out);
    const auto replace_path = [&](std::string_view path, std::string_view token) {
        // Every spelling of the path holds its longest part between separators unchanged: a
        // text without that part holds none of them, which spares the replacing passes.
        if (!contains_ascii_ci(folded, longest_segment(path))) {
            return;
        }
        for (const auto& spelling : path_spellings(path)) {
            if (!contains_ascii_ci(folded, spelling)) {
                continue;
            }
            out = replace_ascii_ci(out, spelling, token);
            folded = domain::text::ascii_lowercase(out);
        }
    };
    for (const auto& root : set.roots) {
        replace_path(root, "<library>");
    }
    if (!set.home.empty()) {
        replace_path(set.home, "~");
    }
    return out;
}

std::string clean_multiline_text(std::string_view text) {
    return domain::strip_log_text(text);
}

}  // namespace zuno::core::redact
