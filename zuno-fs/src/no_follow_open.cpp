/*
 * Opens a regular file for reading unless the last component of its path is a symlink, and returns
 * it with its fstat data; symlinks in earlier components are still followed.
 */
#include "zuno/fs/no_follow_open.hpp"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

namespace zuno::fs {

FsResult<OpenedRegularFile> open_regular_no_follow(const std::filesystem::path& path) {
    OpenedRegularFile opened;
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the type check below then refuses.
    opened.file = OpenFile(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!opened.file) {
        const int error = errno;
        if (error == ELOOP) {
            return std::unexpected(FileSafetyError::symlink(path));
        }
        return std::unexpected(
            FileSafetyError::io(path, std::error_code(error, std::generic_category())));
    }
    // Asks the descriptor and not the path, so info describes the very file that was opened.
    if (::fstat(opened.file.fd(), &opened.info) != 0) {
        return std::unexpected(
            FileSafetyError::io(path, std::error_code(errno, std::generic_category())));
    }
    if (!S_ISREG(opened.info.st_mode)) {
        return std::unexpected(FileSafetyError::not_regular_file(path));
    }
    return opened;
}

}  // namespace zuno::fs
