#include "zuno/core/m3u/playlist_writer.hpp"

#include <vector>

namespace zuno::core::m3u {

std::filesystem::path normalize_path_lexically(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> kept;
    std::size_t names = 0;  // trailing ordinary names in `kept` that a ".." may remove
    for (const auto& part : path) {
        if (part.empty() || part == ".") {
            continue;  // "." and the empty name after a trailing separator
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
        const bool is_name = part != path.root_name() && part != path.root_directory();
        kept.push_back(part);
        names = is_name ? names + 1 : 0;
    }
    std::filesystem::path out;
    for (const auto& part : kept) {
        out /= part;
    }
    return out;
}

}  // namespace zuno::core::m3u
