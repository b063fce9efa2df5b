/*
 * Builds lowercase path keys with "/" as the one separator and splits keys into pieces, so that
 * paths differing in case or slash style can be compared.
 */
#include "zuno/domain/m3u/path_match_key.hpp"

#include <algorithm>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {

std::string path_match_key(std::string_view path) {
    if (path.find('\\') == std::string_view::npos) {
        return text::lowercase_full(path);
    }
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return text::lowercase_full(slashed);
}

// The pieces are views into the key's text, which must outlive them. Empty pieces are dropped:
// "/music//a.mp3" gives "music" and "a.mp3".
std::vector<std::string_view> path_pieces(std::string_view key) {
    std::vector<std::string_view> pieces;
    while (!key.empty()) {
        const auto slash = key.find('/');
        const auto piece = key.substr(0, slash);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        key.remove_prefix(slash + 1);
    }
    return pieces;
}

}  // namespace zuno::domain::m3u
