/*
 * Derives a key for a file from its length and the bytes at its two ends, so the amount read stays
 * bounded however large the file is. Length, head and, for longer files, tail go into one BLAKE3
 * hasher in that order, and the digest comes out as hex. Keys computed earlier stop matching if
 * the order, the length encoding or the part size changes. A change confined to the unread middle
 * of a long file leaves the key as it was.
 */
#include "zuno/fs/file_key.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "last_error.hpp"
#include "lib/blake3/hasher.hpp"
#include "zuno/domain/hex.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::fs {
namespace {

using detail::last_error;

// Reads up to `want` bytes into the front of `buffer`, stopping early at the end of the file.
std::expected<std::size_t, std::error_code> read_up_to(int fd, std::vector<std::uint8_t>& buffer,
                                                       std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, buffer.data() + got, want - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_error());
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

FsResult<std::string> compute_file_key(const std::filesystem::path& path) {
    auto file = open_file_checked(path);
    if (!file) {
        return std::unexpected(std::move(file.error()));
    }
    struct stat info {};
    if (::fstat(file->fd(), &info) != 0) {
        return std::unexpected(FileSafetyError::io(path, last_error()));
    }
    const auto length = static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);

    blake3::Hasher hasher;
    std::array<std::uint8_t, 8> length_bytes{};
    // Lowest byte first by shifting, so the key does not depend on the machine's byte order: a
    // length of 258 gives 02 01 and six zero bytes.
    for (std::size_t i = 0; i < length_bytes.size(); ++i) {
        length_bytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    hasher.update(length_bytes);

    const auto head_size = static_cast<std::size_t>(std::min(length, kFileKeyPartBytes));
    std::vector<std::uint8_t> buffer(head_size);
    auto head = read_up_to(file->fd(), buffer, head_size);
    if (!head) {
        return std::unexpected(FileSafetyError::io(path, head.error()));
    }
    hasher.update(std::span(buffer.data(), *head));

    if (length > kFileKeyPartBytes) {
        // The tail starts no earlier than the end of the head, so the two never overlap: a file
        // one byte longer than a part has a one-byte tail. It is also never longer than one part,
        // which is the size the buffer has here.
        const std::uint64_t start = std::max(kFileKeyPartBytes, length - kFileKeyPartBytes);
        if (::lseek(file->fd(), static_cast<off_t>(start), SEEK_SET) < 0) {
            return std::unexpected(FileSafetyError::io(path, last_error()));
        }
        const auto tail_size = static_cast<std::size_t>(length - start);
        auto tail = read_up_to(file->fd(), buffer, tail_size);
        if (!tail) {
            return std::unexpected(FileSafetyError::io(path, tail.error()));
        }
        hasher.update(std::span(buffer.data(), *tail));
    }

    return domain::hex_lower(hasher.finish());
}

}  // namespace zuno::fs
