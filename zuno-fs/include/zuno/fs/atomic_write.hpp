#pragma once
// Writing a file so that readers see either the previous file or the complete new one: the bytes
// go to a temporary file beside the target (".zuno-<pid>-<n>.tmp"), are flushed to the disk,
// and the temporary file is renamed over the target.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {

// Where the bytes of a write come from. `read` fills the front of `buffer` and returns how many
// bytes it wrote there; 0 means the source is exhausted.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::expected<std::size_t, std::error_code> read(std::span<char> buffer) = 0;
};

// A source over bytes already in memory.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    std::expected<std::size_t, std::error_code> read(std::span<char> buffer) override;

  private:
    std::string_view rest_;
};

// The name of the temporary file with counter value `n`, for the current process.
std::string temporary_file_name(std::uint64_t n);

// Copies `source` into a new temporary file in the target's folder, flushes it and renames it
// over `target`. On failure the temporary file is removed and the target is left as it was.
FsResult<void> write_via_temp_file(const std::filesystem::path& target, ByteSource& source);
FsResult<void> write_via_temp_file(const std::filesystem::path& target, std::string_view bytes);

// Writes a file of the program's own into `root`: the name is joined with the checked join
// (creating the root), its folder is created inside the root, and the bytes are written as they
// are through a temporary file. Returns the written path.
FsResult<std::filesystem::path> write_json_file_atomic(const std::filesystem::path& root,
                                                       std::string_view file_name,
                                                       std::string_view bytes);

}  // namespace zuno::fs
