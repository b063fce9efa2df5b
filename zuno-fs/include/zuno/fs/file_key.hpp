#pragma once
// The file key: the content identity of an audio file, used to recognise a file that was moved or
// renamed. It is the BLAKE3 digest (64 lowercase hex digits) of the file's length (8 bytes,
// little-endian), its first 64 KiB and its last 64 KiB (without reading any byte twice), so at
// most 128 KiB of any file is read.
#include <filesystem>
#include <string>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {

inline constexpr std::uint64_t kFileKeyPartBytes = 65'536;

// Blocking: callers run it on a blocking thread.
FsResult<std::string> compute_file_key(const std::filesystem::path& path);

}  // namespace zuno::fs
