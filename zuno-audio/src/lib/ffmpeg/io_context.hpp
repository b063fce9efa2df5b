#pragma once
// An FFmpeg I/O context reading an opened file through a buffer (64 KiB unless asked
// otherwise), optionally behind a byte budget. Owns the file.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zuno/fs/open_file.hpp"

struct AVIOContext;

namespace zuno::audio::ffmpeg {

class IoContext {
  public:
    // Null when FFmpeg cannot allocate the context.
    static std::unique_ptr<IoContext> over(fs::OpenFile file);
    // The same with a buffer of `buffer_bytes`; with a budget, reads stop with an I/O error
    // once that many bytes were read (seeks are free).
    static std::unique_ptr<IoContext> over(fs::OpenFile file, int buffer_bytes,
                                           std::optional<std::uint64_t> budget);
    ~IoContext();
    IoContext(const IoContext&) = delete;
    IoContext& operator=(const IoContext&) = delete;

    AVIOContext* get() const { return context_; }
    // Up to `size` bytes from the file's start, read beside the buffered position.
    std::vector<std::uint8_t> read_head(std::size_t size) const;

  private:
    explicit IoContext(fs::OpenFile file) : file_(std::move(file)) {}
    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    fs::OpenFile file_;
    AVIOContext* context_ = nullptr;
    std::optional<std::uint64_t> budget_left_;
};

}  // namespace zuno::audio::ffmpeg
