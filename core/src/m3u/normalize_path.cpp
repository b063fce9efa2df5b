#include <string>
#include <string_view>
#include <vector>

#include "m3u/lexical_names.hpp"
#include "zuno/core/m3u/playlist_writer.hpp"

namespace zuno::core::m3u {

// On the text itself, as the component walk would do it without a path object per component:
// here only a leading "/" is a root, names lie between runs of "/", and a trailing "/" gives the
// empty name that is dropped. A text of slashes alone is one component, kept whole.
std::filesystem::path normalize_path_lexically(const std::filesystem::path& path) {
    const std::string_view text = path.native();
    if (text.find_first_not_of('/') == std::string_view::npos) {
        return path;  // "", or a root alone, whose one component is all of its slashes
    }
    std::vector<std::string_view> kept;
    const bool absolute = lexical_names(text, kept);
    std::string out;
    out.reserve(text.size());
    if (absolute) {
        out += '/';
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            out += '/';
        }
        out += kept[i];
    }
    return out;
}

}  // namespace zuno::core::m3u
