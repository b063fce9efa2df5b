/*
 * Replaces the home directory and the library roots in a text with short tokens, ignoring ASCII
 * case. make_redaction_set trims and sorts the paths and derives a lower-case probe for each.
 * redact_home_and_roots uses the probe to skip paths that cannot occur, then replaces each
 * spelling of the others, roots before home.
 */
#include <algorithm>

#include "zuno/core/redact/redact.hpp"
#include "zuno/domain/strip_log_text.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::redact {
namespace {

constexpr std::size_t kMinRootChars = 3;  // a drive root such as "D:" is never redacted

// A path made only of separators becomes empty.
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
    std::size_t best_start = 0;
    std::size_t best_length = 0;
    std::size_t start = 0;
    // Runs one step past the last character so that the final segment is closed too. In
    // /srv/music/flac the result is music; of equally long segments the first wins.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i - start > best_length) {
                best_start = start;
                best_length = i - start;
            }
            start = i + 1;
        }
    }
    return path.substr(best_start, best_length);
}

// Spellings of a path differ only in their separators, so a segment without any is common to them
// all.
std::string path_probe(std::string_view path) {
    return domain::text::ascii_lowercase(longest_segment(path));
}

// Whether `needle` occurs in `folded` (already in ASCII lower case), ASCII letters of the
// needle compared without case. The candidates are found by the needle's first byte.
bool contains_ascii_ci(std::string_view folded, std::string_view needle) {
    if (needle.empty()) {
        return true;
    }
    const char first = domain::text::ascii_lower(needle.front());
    const auto rest = needle.substr(1);
    // The size test ends the search once the needle no longer fits, which also keeps the substr
    // below in range.
    for (auto at = folded.find(first);
         at != std::string_view::npos && folded.size() - at >= needle.size();
         at = folded.find(first, at + 1)) {
        if (domain::text::equals_ascii_ci(folded.substr(at + 1, rest.size()), rest)) {
            return true;
        }
    }
    return false;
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
    // Longer roots must come first: with /music and /music/live, replacing /music first would
    // leave live readable behind the token.
    std::stable_sort(
        set.roots.begin(), set.roots.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    set.roots.erase(std::unique(set.roots.begin(), set.roots.end()), set.roots.end());
    set.home_probe = path_probe(set.home);
    // Built after sorting and removing repeats, because probes and roots are matched by index.
    for (const auto& root : set.roots) {
        set.root_probes.push_back(path_probe(root));
    }
    return set;
}

// Covers backslashes doubled as in escaped text, the path as given, and each separator style.
// C:\Music yields three spellings, as the last conversion only repeats the path itself.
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
    // An empty needle would match without advancing, and the loop below would not end.
    if (needle.empty()) {
        return std::string(text);
    }
    // ASCII lower-casing keeps every byte in its place, so offsets found in the folded copy are
    // valid in text.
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
        // Continues behind the match, so the replacement is not searched and cannot be replaced
        // again.
        from = at + needle.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string redact_home_and_roots(const RedactionSet& set, std::string_view text) {
    std::string out(text);
    // A folded copy of out for the searches; it has to be renewed after each replacement.
    std::string folded = domain::text::ascii_lowercase(out);
    const auto replace_path = [&](std::string_view path, std::string_view probe,
                                  std::string_view token) {
        // A text without the path's probe holds none of its spellings: the replacing passes are
        // spared.
        if (folded.find(probe) == std::string::npos) {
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
    // Stored probes are used only if there is one for each root; otherwise each is worked out on
    // the spot.
    const bool probed = set.root_probes.size() == set.roots.size();
    for (std::size_t i = 0; i < set.roots.size(); ++i) {
        if (probed) {
            replace_path(set.roots[i], set.root_probes[i], "<library>");
        } else {
            replace_path(set.roots[i], path_probe(set.roots[i]), "<library>");
        }
    }
    // Home comes after the roots: with home /srv/u and root /srv/u/music, doing home first would
    // give ~/music, which the root no longer matches.
    if (!set.home.empty()) {
        if (!set.home_probe.empty()) {
            replace_path(set.home, set.home_probe, "~");
        } else {
            replace_path(set.home, path_probe(set.home), "~");
        }
    }
    return out;
}

std::string clean_multiline_text(std::string_view text) {
    return domain::strip_log_text(text);
}

}  // namespace zuno::core::redact
