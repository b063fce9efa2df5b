#pragma once
// Reading a sheet file from the user's folder: a regular file only (no folder, no symbolic
// link), at most `limit` bytes. Any failure is nothing.
//
// This is the one place the CUE step touches the disk; it is to be replaced by the checked
// open and capped read of the file-safety helpers once they exist.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zuno::core::librarysync {

std::optional<std::string> read_sheet_file(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace zuno::core::librarysync
