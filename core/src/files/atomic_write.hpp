#pragma once
// Writing a file of the program's own atomically: the bytes go to ".zuno-<pid>-<n>.tmp" in the
// same folder, are flushed to the disk, and the temporary file is renamed over the target, so the
// target is always either the old file or the complete new one.
//
// The raw form uses system calls only (no allocation, no locks), so the crash paths can call it
// from a signal handler.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string_view>

#include "files/file_error.hpp"

namespace zuno::core::files {

struct RawWriteFailure {
    int error;       // errno
    bool at_target;  // the rename failed (else the temporary file did)
    char temp_name[64];
};

// `folder` is created (one level) when missing. Returns 0-initialised failure on success
// (error == 0).
RawWriteFailure write_file_atomic_raw(const char* folder, const char* name, const char* bytes,
                                      std::size_t size) noexcept;

// The same for ordinary callers: creates the folder with its parents, refuses a name that is not
// a plain file name, and returns the written path.
std::expected<std::filesystem::path, FileError> write_file_atomic(
    const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace zuno::core::files
