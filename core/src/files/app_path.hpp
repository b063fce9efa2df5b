#pragma once
// Joining one plain file name (no folders) under one of the program's own folders, refusing any
// name that could lead elsewhere or that is not portable.
#include <expected>
#include <filesystem>
#include <string_view>

#include "files/file_error.hpp"

namespace zuno::core::files {

// A name is plain when it is valid UTF-8, not empty, not "." or "..", holds no control
// character and none of " * / : < > ? \ |, does not end in a space or a dot, and its stem is no
// reserved device name (CON, NUL, COM0..9, ...).
bool is_plain_file_name(std::string_view name);

// The root (canonical when it exists; not created) joined with the name. Refuses a name that is
// not plain (BadRelativePath) and a root that cannot be examined (Io).
std::expected<std::filesystem::path, FileError> join_app_path(const std::filesystem::path& root,
                                                              std::string_view name);

}  // namespace zuno::core::files
