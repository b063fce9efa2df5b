#pragma once
// The form in which a playlist entry's path and a stored track path are compared by their
// tails: every backslash made "/", then the whole text lowercased with the full Unicode
// mapping, and the pieces of such a text (split at "/", empty pieces dropped).
#include <string>
#include <string_view>
#include <vector>

namespace zuno::domain::m3u {

std::string path_match_key(std::string_view path);

// 'c:/music//a/b.mp3' has the pieces 'c:', 'music', 'a', 'b.mp3'. The views refer to `key`.
std::vector<std::string_view> path_pieces(std::string_view key);

}  // namespace zuno::domain::m3u
