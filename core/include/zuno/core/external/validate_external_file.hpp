#pragma once
// The checks on a file handed in from outside the library, run when it is opened and again
// before it plays. Blocking file-system calls: run it on the blocking pool.
#include <cstdint>
#include <expected>
#include <filesystem>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::external {

inline constexpr std::uintmax_t kMaxExternalFileBytes = 8ull * 1024 * 1024 * 1024;

// The canonical path of an absolute path naming a regular audio file of 1 byte to 8 GiB, or
// `EXTERNAL_FILE_REJECTED` (warning) saying which check refused it. Nothing is opened: a FIFO
// or a device is refused by its type.
std::expected<std::filesystem::path, domain::AppError> validate_external_file(
    const std::filesystem::path& path);

}  // namespace zuno::core::external
