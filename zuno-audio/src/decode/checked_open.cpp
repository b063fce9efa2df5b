/*
 * Checks a path twice: lstat looks at the name, then fstat looks at the descriptor really opened,
 * because the name may lead elsewhere by then. An owning object closes the descriptor on a later
 * failure or refusal and hands it to the caller once both checks pass.
 */
#include "decode/checked_open.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace zuno::audio::decode {

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its dead number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

namespace {
std::unexpected<CheckedOpenError> failed(const std::filesystem::path& path, const char* step,
                                         int err) {
    return std::unexpected(CheckedOpenError{
        err, fmt::format("{}: {} failed: {}", path.string(), step, std::strerror(err))});
}
std::unexpected<CheckedOpenError> refused(const std::filesystem::path& path, const char* why) {
    return std::unexpected(CheckedOpenError{0, fmt::format("{}: {}", path.string(), why)});
}
}  // namespace

std::expected<OpenedFile, CheckedOpenError> open_file_checked(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return failed(path, "reading metadata", errno);
    }
    if (S_ISLNK(st.st_mode)) {
        return refused(path, "refused a symbolic link");
    }
    if (S_ISDIR(st.st_mode)) {
        return refused(path, "refused a directory");
    }
    // If the last path component has become a symbolic link since lstat, O_NOFOLLOW makes this
    // open fail, reported with its errno instead of the 0 of a refusal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return failed(path, "opening", errno);
    }
    OpenedFile file(fd);
    if (::fstat(fd, &st) != 0) {
        return failed(path, "reading the opened file's metadata", errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return refused(path, "refused: not a regular file");
    }
    return file;
}

}  // namespace zuno::audio::decode
