/*
 * Replaces a file using plain system calls and stack buffers, so it can run inside a signal
 * handler. The bytes pass through a new temporary file in the same folder, and a failure at any
 * step before the rename leaves an existing target as it was.
 */
#include "app/panic/signal_safe_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "app/panic/fixed_text.hpp"

namespace zuno::core::app::panic {
namespace {

// Process 42 starts with ".zuno-42-9223372036854775808.tmp".
std::atomic<std::uint64_t> temp_counter{std::uint64_t{1} << 63};

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of 0 bytes sets no errno; without EIO the caller could return a stale 0,
            // which means success.
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RawWriteFailure write_file_atomic_raw(const char* folder, const char* name, const char* bytes,
                                      std::size_t size) noexcept {
    char temp_path[4200];
    char target_path[4200];
    FixedText temp(temp_path, sizeof temp_path);
    FixedText target(target_path, sizeof target_path);
    for (FixedText* t : {&temp, &target}) {
        t->append(folder);
        t->push_back('/');
    }
    temp.append(".zuno-");
    temp.append_number(static_cast<std::uint64_t>(::getpid()));
    temp.push_back('-');
    temp.append_number(temp_counter.fetch_add(1));
    temp.append(".tmp");
    target.append(name);

    if (::mkdir(folder, 0755) != 0 && errno != EEXIST) {
        return {errno, false};
    }
    int fd = ::open(temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {errno, false};
    }
    bool written = write_all(fd, bytes, size) && ::fsync(fd) == 0;
    // Kept at once, because close and unlink may overwrite errno. A close error counts only if the
    // writing succeeded, so the first failure is the one returned.
    int saved = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (!written) {
        ::unlink(temp_path);
        return {saved, false};
    }
    if (::rename(temp_path, target_path) != 0) {
        saved = errno;
        ::unlink(temp_path);
        return {saved, true};
    }
    return {0, false};
}

}  // namespace zuno::core::app::panic
