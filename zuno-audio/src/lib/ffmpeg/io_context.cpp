/*
 * Lets FFmpeg read and seek an already opened file through two static callbacks, which find their
 * IoContext again in the opaque pointer. The object lives on the heap and cannot be copied, so
 * that pointer holds as long as the context does. Reads through the callback move the file's own
 * offset and use up the budget, while read_head does neither.
 */
#include "lib/ffmpeg/io_context.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace zuno::audio::ffmpeg {
namespace {
constexpr int kBufferSize = 64 * 1024;
}

std::unique_ptr<IoContext> IoContext::over(fs::OpenFile file) {
    return over(std::move(file), kBufferSize, std::nullopt);
}

std::unique_ptr<IoContext> IoContext::over(fs::OpenFile file, int buffer_bytes,
                                           std::optional<std::uint64_t> budget) {
    std::unique_ptr<IoContext> io(new IoContext(std::move(file)));  // private constructor
    io->budget_left_ = budget;
    auto* buffer = static_cast<unsigned char*>(av_malloc(static_cast<std::size_t>(buffer_bytes)));
    if (!buffer) {
        return nullptr;
    }
    // From here the context holds the buffer; on failure it is freed by hand, since the destructor
    // reaches a buffer through context_ alone.
    io->context_ = avio_alloc_context(buffer, buffer_bytes, 0, io.get(), &IoContext::read, nullptr,
                                      &IoContext::seek);
    if (!io->context_) {
        av_free(buffer);
        return nullptr;
    }
    return io;
}

IoContext::~IoContext() {
    if (context_) {
        // FFmpeg may have swapped the buffer for another one, so the context's current pointer is
        // freed, not the one first allocated.
        av_freep(&context_->buffer);
        avio_context_free(&context_);
    }
}

std::vector<std::uint8_t> IoContext::read_head(std::size_t size) const {
    std::vector<std::uint8_t> head(size);
    std::size_t have = 0;
    while (have < size) {
        // pread leaves the file offset alone, so FFmpeg's position stays right. End of file or an
        // error ends the loop with what was read so far, perhaps nothing.
        const ssize_t n =
            ::pread(file_.fd(), head.data() + have, size - have, static_cast<off_t>(have));
        if (n > 0) {
            have += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    head.resize(have);
    return head;
}

int IoContext::read(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<IoContext*>(opaque);
    std::size_t wanted = static_cast<std::size_t>(size);
    if (self->budget_left_) {
        if (*self->budget_left_ == 0) {
            return AVERROR(EIO);
        }
        // With a budget of 100000 and requests of 65536, the reads get at most 65536, then 34464,
        // and the next one fails with EIO.
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *self->budget_left_));
    }
    for (;;) {
        const ssize_t n = ::read(self->file_.fd(), buffer, wanted);
        if (n > 0) {
            if (self->budget_left_) {
                *self->budget_left_ -= static_cast<std::uint64_t>(n);
            }
            return static_cast<int>(n);
        }
        if (n == 0) {
            // FFmpeg expects its own end code here, not read's 0.
            return AVERROR_EOF;
        }
        if (errno != EINTR) {
            return AVERROR(errno);
        }
    }
}

std::int64_t IoContext::seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<IoContext*>(opaque);
    // A size query must answer without moving the offset.
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        if (::fstat(self->file_.fd(), &st) != 0) {
            return AVERROR(errno);
        }
        return st.st_size;
    }
    // AVSEEK_FORCE is FFmpeg's own flag and means nothing to lseek, so it is masked out.
    const off_t at = ::lseek(self->file_.fd(), offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

}  // namespace zuno::audio::ffmpeg
