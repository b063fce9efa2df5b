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
    for (const auto& root : set.roots) {
        for (const auto& spelling : path_spellings(root)) {
            out = replace_ascii_ci(out, spelling, "<library>");
        }
    }
    if (!set.home.empty()) {
        for (const auto& spelling : path_spellings(set.home)) {
            out = replace_ascii_ci(out, spelling, "~");
        }
    }
    return out;
}

std::string clean_multiline_text(std::string_view text) {
    return domain::strip_log_text(text);
}

}  // namespace zuno::core::redact
