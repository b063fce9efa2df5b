/*
 * Replaces a file by way of a temporary one, so whoever opens the target does not meet
 * half-written content. write_file_atomic checks the name and makes the folders, then hands over
 * to write_file_atomic_raw, which builds both paths in stack buffers and goes through open, write,
 * fsync, close and rename in that order. The raw form reports trouble as an errno value plus the
 * temporary name, from which its caller picks the path to blame.
 */
#include "files/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/app_path.hpp"

namespace zuno::core::files {
namespace {

// Keeps the temporary names of one process apart, also between threads; the process id in the name
// separates processes.
std::atomic<std::uint64_t> temp_counter{0};

// Appends text to a fixed buffer, always leaving it terminated; false when it did not fit.
struct FixedText {
    char* data;
    std::size_t cap;
    std::size_t len = 0;
    bool ok = true;

    void add(const char* s) {
        while (*s != '\0') {
            add_char(*s++);
        }
    }
    void add_char(char c) {
        // One byte is kept back for the terminator: with cap 64, 63 characters fit and the next
        // one only clears ok.
        if (len + 1 >= cap) {
            ok = false;
            return;
        }
        data[len++] = c;
        data[len] = '\0';
    }
    void add_number(std::uint64_t n) {
        char digits[24];
        int count = 0;
        // Digits come lowest first and are added in reverse: 407 is held as 7, 0, 4. The do loop
        // gives zero its one digit.
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (count > 0) {
            add_char(digits[--count]);
        }
    }
};

// A single write may take only part of the bytes, so the loop goes on behind what was taken; size
// 0 succeeds without a call.
bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, and an error of 0 would read as success to the
            // caller.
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
    RawWriteFailure failure{};
    FixedText temp_name{failure.temp_name, sizeof failure.temp_name};
    temp_name.add(".zuno-");
    temp_name.add_number(static_cast<std::uint64_t>(::getpid()));
    temp_name.add("-");
    temp_name.add_number(temp_counter.fetch_add(1));
    temp_name.add(".tmp");

    char temp_path[4096];
    char target_path[4096];
    FixedText temp{temp_path, sizeof temp_path};
    FixedText target{target_path, sizeof target_path};
    for (FixedText* t : {&temp, &target}) {
        t->add(folder);
        t->add("/");
    }
    temp.add(failure.temp_name);
    target.add(name);
    if (!temp.ok || !target.ok) {
        failure.error = ENAMETOOLONG;
        return failure;
    }

    if (::mkdir(folder, 0755) != 0 && errno != EEXIST) {
        failure.error = errno;
        return failure;
    }
    // O_EXCL makes an existing file of that name an error instead of overwriting it.
    int fd = ::open(temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure.error = errno;
        return failure;
    }
    bool written = write_all(fd, bytes, size) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may change errno; the first failure is the one
    // reported.
    int saved = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (!written) {
        ::unlink(temp_path);
        failure.error = saved;
        return failure;
    }
    if (::rename(temp_path, target_path) != 0) {
        failure.error = errno;
        failure.at_target = true;
        ::unlink(temp_path);
        return failure;
    }
    failure.temp_name[0] = '\0';
    return failure;
}

std::expected<std::filesystem::path, FileError> write_file_atomic(
    const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (!is_plain_file_name(name)) {
        return std::unexpected(FileError::of(FileErrorKind::BadRelativePath, std::string(name)));
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(FileError::io(folder, ec));
    }
    // The raw form needs a terminated name, which a string_view does not promise.
    std::string name_text(name);
    auto failure =
        write_file_atomic_raw(folder.c_str(), name_text.c_str(), bytes.data(), bytes.size());
    auto target = folder / name_text;
    if (failure.error != 0) {
        auto path = failure.at_target ? target : folder / failure.temp_name;
        return std::unexpected(FileError{FileErrorKind::Io, path, 0,
                                         std::error_code(failure.error, std::generic_category())});
    }
    return target;
}

}  // namespace zuno::core::files
