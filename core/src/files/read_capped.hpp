#pragma once
// Reading a whole file of the program's own with a size cap: links and non-regular files are
// refused, and nothing beyond the cap is ever read.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "files/file_error.hpp"

namespace zuno::core::files {

std::expected<std::string, FileError> read_file_capped(const std::filesystem::path& path,
                                                       std::uint64_t limit);

}  // namespace zuno::core::files
