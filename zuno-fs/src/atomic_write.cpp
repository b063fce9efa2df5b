#include "zuno/fs/atomic_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "last_error.hpp"
#include "zuno/fs/open_file.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::fs {
namespace stdfs = std::filesystem;
namespace {

using detail::last_error;

// The process's one counter for temporary names: never reset, so names never repeat.
std::uint64_t next_temporary_number() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_seq_cst);
}

// Writes all of `chunk`, continuing after short writes and retrying interrupted ones.
std::error_code write_all(int fd, std::string_view chunk) {
    while (!chunk.empty()) {
        ssize_t n = ::write(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        if (n == 0) {
            return std::make_error_code(std::errc::io_error);  // no progress at all
        }
        chunk.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Flushes the written temporary file, closes it and puts it in place. The caller removes the
// temporary file when this fails.
FsResult<void> flush_and_rename(OpenFile file, const stdfs::path& temporary,
                                const stdfs::path& target) {
    if (::fsync(file.fd()) != 0) {
        return std::unexpected(FileSafetyError::io(temporary, last_error()));
    }
    if (::close(file.release()) != 0) {  // a failed close may mean lost data
        return std::unexpected(FileSafetyError::io(temporary, last_error()));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return std::unexpected(FileSafetyError::io(target, last_error()));
    }
    return {};
}

// Steps after the create: copy, flush, close, rename. The caller removes the temporary file
// when this fails.
FsResult<void> fill_and_rename(OpenFile file, const stdfs::path& temporary,
                               const stdfs::path& target, ByteSource& source) {
    std::array<char, 8192> buffer;
    while (true) {
        auto got = source.read(buffer);
        if (!got) {
            return std::unexpected(FileSafetyError::io(temporary, got.error()));
        }
        if (*got == 0) {
            break;
        }
        if (auto ec = write_all(file.fd(), std::string_view(buffer.data(), *got)); ec) {
            return std::unexpected(FileSafetyError::io(temporary, ec));
        }
    }
    return flush_and_rename(std::move(file), temporary, target);
}

// The checked target inside `root` and its folder, made inside the root when missing.
FsResult<std::pair<stdfs::path, stdfs::path>> target_and_folder_inside(const stdfs::path& root,
                                                                       std::string_view file_name) {
    auto target = join_checked_path(root, file_name);
    if (!target) {
        return std::unexpected(std::move(target.error()));
    }
    auto parent = parent_folder_of(*target);
    if (!parent) {
        return std::unexpected(std::move(parent.error()));
    }
    if (auto inside = ensure_folder_inside_root(root, *parent); !inside) {
        return std::unexpected(std::move(inside.error()));
    }
    return std::pair{std::move(*target), std::move(*parent)};
}

}  // namespace

std::expected<std::size_t, std::error_code> MemorySource::read(std::span<char> buffer) {
    const std::size_t n = std::min(buffer.size(), rest_.size());
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
}

std::string temporary_file_name(std::uint64_t n) {
    return fmt::format(".zuno-{}-{}.tmp", static_cast<long long>(::getpid()), n);
}

FsResult<void> write_via_temp_file(const stdfs::path& target, ByteSource& source) {
    auto parent = parent_folder_of(target);
    if (!parent) {
        return std::unexpected(std::move(parent.error()));
    }
    const stdfs::path temporary = *parent / temporary_file_name(next_temporary_number());
    OpenFile file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    FsResult<void> result;
    if (!file) {
        result = std::unexpected(FileSafetyError::io(temporary, last_error()));
    } else {
        result = fill_and_rename(std::move(file), temporary, target, source);
    }
    if (!result) {
        ::unlink(temporary.c_str());  // its own failure changes nothing for the caller
    }
    return result;
}

FsResult<void> write_via_temp_file(const stdfs::path& target, std::string_view bytes) {
    MemorySource source(bytes);
    return write_via_temp_file(target, source);
}

FsResult<stdfs::path> write_json_file_atomic(const stdfs::path& root, std::string_view file_name,
                                             std::string_view bytes) {
    auto placed = target_and_folder_inside(root, file_name);
    if (!placed) {
        return std::unexpected(std::move(placed.error()));
    }
    if (auto written = write_via_temp_file(placed->first, bytes); !written) {
        return std::unexpected(std::move(written.error()));
    }
    return std::move(placed->first);
}

FsResult<StagedFile> StagedFile::stage(const stdfs::path& root, std::string_view file_name,
                                       std::string_view bytes) {
    auto placed = target_and_folder_inside(root, file_name);
    if (!placed) {
        return std::unexpected(std::move(placed.error()));
    }
    auto& [target, parent] = *placed;
    stdfs::path temporary = parent / temporary_file_name(next_temporary_number());
    OpenFile file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file) {
        return std::unexpected(FileSafetyError::io(temporary, last_error()));
    }
    StagedFile staged(std::move(file), std::move(temporary), std::move(target));
    if (auto ec = write_all(staged.file_.fd(), bytes); ec) {
        return std::unexpected(FileSafetyError::io(staged.temporary_, ec));
    }
    // Only a hint to start the write-back now: the commit's fsync is what makes the bytes safe,
    // so a failure here changes nothing.
    (void)::sync_file_range(staged.file_.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return staged;
}

void StagedFile::wait_written() const {
    if (file_) {
        // A hint as well: a failure shows in the commit's fsync.
        (void)::sync_file_range(
            file_.fd(), 0, 0,
            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        temporary_ = std::move(other.temporary_);
        target_ = std::move(other.target_);
    }
    return *this;
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() noexcept {
    if (file_) {
        file_.reset();
        ::unlink(temporary_.c_str());
    }
}

FsResult<stdfs::path> StagedFile::commit() {
    if (!file_) {
        return std::unexpected(
            FileSafetyError::io(target_, std::make_error_code(std::errc::bad_file_descriptor)));
    }
    if (auto done = flush_and_rename(std::move(file_), temporary_, target_); !done) {
        ::unlink(temporary_.c_str());
        return std::unexpected(std::move(done.error()));
    }
    return target_;
}

}  // namespace zuno::fs
