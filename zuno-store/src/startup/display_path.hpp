#pragma once
// File names on Linux are bytes: paths as valid UTF-8 for messages and logs, through the text
// module's lossy rule.
#include <filesystem>
#include <string>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::startup {

// A path as display text, every ill-formed part replaced by U+FFFD.
inline std::string display_path(const std::filesystem::path& path) {
    return domain::text::utf8_lossy(path.native());
}

// A path in double quotes with `"` and `\` escaped, as log fields carry paths.
std::string quoted_path(const std::filesystem::path& path);

}  // namespace zuno::store::startup
