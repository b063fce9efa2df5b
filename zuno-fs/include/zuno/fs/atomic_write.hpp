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
#include "zuno/fs/open_file.hpp"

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

// A write of a file of the program's own into `root`, as `write_json_file_atomic` does it, cut
// in two so that the flushes of several files overlap: `stage` writes the bytes to a temporary
// file beside the target and starts sending them to the disk; `commit` waits until they are on
// the disk and renames the temporary file over the target. A staged file dropped before its
// commit is removed, and the target is left as it was.
class StagedFile {
  public:
    static FsResult<StagedFile> stage(const std::filesystem::path& root, std::string_view file_name,
                                      std::string_view bytes);
    StagedFile(StagedFile&& other) noexcept = default;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Waits until the bytes staged are written to the disk (its cache, not yet made lasting):
    // called on the others of a group before the first commit, it lets that commit's flush
    // take them along, so their own commits find little left to do.
    void wait_written() const;

    // Flushes, closes and renames; returns the written path. Once called (whatever its result)
    // the temporary file is gone or in place.
    FsResult<std::filesystem::path> commit();

  private:
    StagedFile(OpenFile file, std::filesystem::path temporary, std::filesystem::path target)
        : file_(std::move(file)), temporary_(std::move(temporary)), target_(std::move(target)) {}
    void discard() noexcept;

    OpenFile file_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
};

}  // namespace zuno::fs
