#pragma once
// File names on Linux are bytes: these turn them into valid UTF-8 for messages and logs.
#include <filesystem>
#include <string>
#include <string_view>

namespace zuno::store::text {

// The bytes with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// A path as display text, invalid bytes replaced.
inline std::string display_path(const std::filesystem::path& path) {
    return lossy_utf8(path.native());
}

// A path in double quotes with `"` and `\` escaped, as log fields carry paths.
std::string quoted_path(const std::filesystem::path& path);

}  // namespace zuno::store::text
