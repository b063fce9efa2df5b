#pragma once
// The names a path text keeps once normalised lexically, as views into the text: "." and empty
// names dropped, ".." removing the last name kept so far (and kept when there is none). Only a
// leading "/" is a root. Shared by the normalisation and the export's relative paths, which walk
// the names without building a path.
#include <cstddef>
#include <string_view>
#include <vector>

namespace zuno::core::m3u {

// Fills `kept` (cleared first) with the names of `text`; answers whether the text is absolute.
inline bool lexical_names(std::string_view text, std::vector<std::string_view>& kept) {
    kept.clear();
    std::size_t names = 0;  // trailing ordinary names in `kept` that a ".." may remove
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t slash = text.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
        const std::string_view part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (names > 0) {
                kept.pop_back();
                --names;
                continue;
            }
            kept.push_back(part);
            continue;
        }
        kept.push_back(part);
        ++names;
    }
    return text.starts_with('/');
}

}  // namespace zuno::core::m3u
