#pragma once
// A file's size, last-write time and path in the forms the library stores them, as the reader
// of one file and the listing of a library root both give them.
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace zuno::core::mediascan {

// The size as a signed 64-bit value, clamped to the largest one.
std::int64_t clamp_size_bytes(std::uintmax_t size) noexcept;

// A last-write time in whole milliseconds since the Unix epoch (truncated), 0 before 1970.
std::int64_t mtime_ms_from(std::filesystem::file_time_type time) noexcept;
// The same rule for a time as the system gives it (`st_mtim`).
std::int64_t mtime_ms_from(const struct timespec& time) noexcept;

// The text of a path as stored: its bytes read as UTF-8, ill-formed sequences as U+FFFD.
std::string path_text_of(const std::filesystem::path& path);

}  // namespace zuno::core::mediascan
