#pragma once
// The `dir` column of a track row: its path up to and including the last '/' or '\'. The column
// has always been written by "rtrim(path, replace(replace(path, '/', ''), '\', ''))"; this gives
// that same text without the engine's character-set trim, which costs a pass over the path for
// every character it removes.
#include <string>
#include <string_view>

namespace zuno::store::tracks {

std::string stored_dir(std::string_view path);

}  // namespace zuno::store::tracks
