#pragma once
// Opening and reading files named from outside: only regular files are opened (never a
// directory, FIFO, socket or device), and nothing larger than the caller's limit is read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/open_file.hpp"

namespace zuno::fs {

// Opens `path` read-only. A symbolic link to a regular file is followed; anything that is not a
// regular file is NotRegularFile, refused without blocking.
FsResult<OpenFile> open_file_checked(const std::filesystem::path& path);

// Reads the whole open file, taking it over; TooLarge when it holds more than `limit` bytes,
// also when it grows past the limit while it is read. `path` names the file in errors.
FsResult<std::string> read_open_file_capped(OpenFile file, const std::filesystem::path& path,
                                            std::uint64_t limit);

// `open_file_checked`, but a symbolic link itself is refused as NotRegularFile; then the
// capped read.
FsResult<std::string> read_file_capped(const std::filesystem::path& path, std::uint64_t limit);

}  // namespace zuno::fs
