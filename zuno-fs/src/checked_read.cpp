#include "zuno/fs/checked_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include "last_error.hpp"

namespace zuno::fs {
namespace {

using detail::last_error;

}  // namespace

void OpenFile::reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FsResult<OpenFile> open_file_checked(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    // Only regular files: opening a FIFO would block until a writer appears, and a device or
    // socket is not a file to read.
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(FileSafetyError::not_regular_file(path));
    }
    // O_NONBLOCK keeps the open itself from blocking should the path have been swapped for a
    // FIFO since the check; it is cleared once the open file is known to be regular.
    OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    if (::fstat(file.fd(), &info) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(FileSafetyError::not_regular_file(path));
    }
    int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags < 0 || ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    return file;
}

FsResult<std::string> read_open_file_capped(OpenFile file, const std::filesystem::path& path,
                                            std::uint64_t limit) {
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    const auto reported = static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);
    if (reported > limit) {
        return std::unexpected(FileSafetyError::too_large(path, limit));
    }
    // At most one byte past the limit is taken: enough to see that the file grew.
    const std::uint64_t cap =
        limit == std::numeric_limits<std::uint64_t>::max() ? limit : limit + 1;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(reported + 1, cap)));
    std::size_t got = 0;
    while (got < cap) {
        if (got == bytes.size()) {
            const std::uint64_t grown =
                std::min<std::uint64_t>(cap, std::max<std::uint64_t>(bytes.size() * 2, 64 * 1024));
            bytes.resize(static_cast<std::size_t>(grown));
        }
        ssize_t n = ::read(file.fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(FileSafetyError::io(path, last_error()));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        return std::unexpected(FileSafetyError::too_large(path, limit));
    }
    bytes.resize(got);
    return bytes;
}

FsResult<std::string> read_file_capped(const std::filesystem::path& path, std::uint64_t limit) {
    auto file = open_file_checked(path);
    if (!file) {
        return std::unexpected(std::move(file.error()));
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    if (S_ISDIR(link.st_mode) || S_ISLNK(link.st_mode)) {
        return std::unexpected(FileSafetyError::not_regular_file(path));
    }
    return read_open_file_capped(std::move(*file), path, limit);
}

}  // namespace zuno::fs
