#include "librarysync/sheet_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zuno::core::librarysync {
namespace {

class UniqueFd {
  public:
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const noexcept { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<std::string> read_sheet_file(const std::filesystem::path& path,
                                           std::uintmax_t limit) {
    struct stat link_info {};
    if (::lstat(path.c_str(), &link_info) != 0 || S_ISLNK(link_info.st_mode) ||
        S_ISDIR(link_info.st_mode)) {
        return std::nullopt;
    }
    // O_NOFOLLOW closes the gap between the check and the open; O_NONBLOCK keeps a FIFO put in
    // the file's place from blocking the open.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > limit) {
        return std::nullopt;
    }
    // Room for the size seen plus one byte, growing up to limit + 1 if the file grows.
    const std::size_t cap = static_cast<std::size_t>(limit) + 1;
    std::string bytes(std::min(static_cast<std::size_t>(info.st_size) + 1, cap), '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() == cap) {
                break;
            }
            bytes.resize(std::min(bytes.size() * 2, cap));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        return std::nullopt;  // the file grew after the size check
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace zuno::core::librarysync
