#pragma once
// Name rules for relative paths joined under one of the program's folders. They hold on every
// platform: `\` separates like `/`, drive prefixes are refused, and the reserved device names
// of other systems are refused here too, so that a name valid on one machine is valid on all.
#include <string>
#include <string_view>
#include <vector>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {

// Accepts a relative path made only of plain, portable names; BadRelativePath otherwise.
FsResult<void> check_safe_relative_path(std::string_view relative);

// The plain names of an accepted relative path, in order ("a/./b" gives "a", "b").
FsResult<std::vector<std::string>> safe_relative_components(std::string_view relative);

// Whether `stem`, without trailing spaces and in ASCII upper case, is a reserved device name
// (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$, CONOUT$).
bool is_reserved_device_name(std::string_view stem);

}  // namespace zuno::fs
