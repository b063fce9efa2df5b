/*
 * Wraps a path's display text in quotes, escaping as it copies: the name a"b becomes "a\"b".
 */
#include "startup/display_path.hpp"

namespace zuno::store::startup {

std::string quoted_path(const std::filesystem::path& path) {
    std::string out = "\"";
    for (char c : display_path(path)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace zuno::store::startup
