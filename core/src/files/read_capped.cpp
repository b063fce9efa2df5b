/*
 * Loads a whole file into a string under a byte limit. The path is opened once and both the checks
 * and the reading use that descriptor, so swapping the path afterwards cannot change which file is
 * read. Each failure comes back as a FileError that carries the path as given.
 */
#include "files/read_capped.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "lib/posix/unique_fd.hpp"

namespace zuno::core::files {
namespace {
FileError io_error(const std::filesystem::path& path, int err) {
    return FileError::io(path, std::error_code(err, std::generic_category()));
}
}  // namespace

std::expected<std::string, FileError> read_file_capped(const std::filesystem::path& path,
                                                       std::uint64_t limit) {
    // O_NOFOLLOW refuses a link at the path itself; fstat then checks what was opened.
    posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        // With O_NOFOLLOW a link as the last component fails with ELOOP, which is reported as a
        // wrong kind of file and not as an I/O error.
        if (errno == ELOOP) {
            return std::unexpected(FileError::of(FileErrorKind::NotRegularFile, path));
        }
        return std::unexpected(io_error(path, errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return std::unexpected(io_error(path, errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return std::unexpected(FileError::of(FileErrorKind::NotRegularFile, path));
    }
    // A file of exactly limit bytes is accepted.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        return std::unexpected(FileError::too_large(path, limit));
    }
    std::string bytes;
    // Only a size hint; the loop reads to the real end even when the file has changed since fstat.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(io_error(path, errno));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {  // the file grew while it was read
            return std::unexpected(FileError::too_large(path, limit));
        }
    }
    return bytes;
}

}  // namespace zuno::core::files
