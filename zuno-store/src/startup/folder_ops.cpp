/*
 * Wraps the system calls behind the startup steps, so that a failure comes back as a FileError
 * with a readable text and an error code. The joins accept one bare name and pass it on to the
 * shared joins; the other operations act directly on the paths they are given. Both flushes go
 * through one helper and differ in their open flags.
 */
#include "startup/folder_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <fmt/format.h>

#include "startup/display_path.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::store::startup {
namespace {

namespace fs = zuno::fs;

FileError system_error(std::string what, const std::filesystem::path& path, int error) {
    std::error_code code(error, std::generic_category());
    return FileError{fmt::format("{} {}: {}", what, quoted_path(path), code.message()), code};
}

// One name, never a path of several: the shared joins accept relative paths, the moves here
// stay in one folder.
bool portable_name(const std::string& name) {
    // An empty name, a/b and a\b are all refused here, before the shared joins see them.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

FileError refused_name(const std::string& name) {
    return FileError{fmt::format("not a single file name: {:?}", domain::text::utf8_lossy(name)),
                     std::make_error_code(std::errc::invalid_argument)};
}

FileError from_safety_error(const fs::FileSafetyError& error) {
    return FileError{error.debug(), error.source()};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open leaves a negative number here, which must not be closed.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice, and by then the number may belong to another
    // file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::expected<void, FileError> sync_path(const std::filesystem::path& path, int flags) {
    Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(system_error("cannot open", path, errno));
    if (::fsync(fd.get()) != 0)
        return std::unexpected(system_error("cannot flush", path, errno));
    return {};
}

}  // namespace

std::expected<std::filesystem::path, FileError> join_checked_path(
    const std::filesystem::path& folder, const std::string& name) {
    if (!portable_name(name))
        return std::unexpected(refused_name(name));
    auto joined = fs::join_checked_path(folder, name);
    if (!joined)
        return std::unexpected(from_safety_error(joined.error()));
    return *joined;
}

std::expected<std::filesystem::path, FileError> join_app_path(const std::filesystem::path& folder,
                                                              const std::string& name) {
    if (!portable_name(name))
        return std::unexpected(refused_name(name));
    auto joined = fs::join_app_path(folder, name);
    if (!joined)
        return std::unexpected(from_safety_error(joined.error()));
    return *joined;
}

std::expected<Presence, FileError> probe(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the name itself, so a link whose target is gone still counts as Present.
    if (::lstat(path.c_str(), &info) == 0)
        return Presence::Present;
    // Other failures, such as a folder that may not be searched, are errors rather than Absent,
    // because Absent is taken to mean that the name is free.
    if (errno == ENOENT)
        return Presence::Absent;
    return std::unexpected(system_error("cannot read the metadata of", path, errno));
}

std::expected<void, FileError> rename_no_replace(const std::filesystem::path& from,
                                                 const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // Kept at once, since building the message below could change errno.
    int error = errno;
    // These three codes can mean that the kernel or the file system lacks the call or its flag, so
    // the link is tried next. Another code is final: an existing target gives EEXIST and returns
    // here.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
        return std::unexpected(
            system_error(fmt::format("cannot move {} to", quoted_path(from)), to, error));
    }
    // The file system has no no-replace rename: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return std::unexpected(
            system_error(fmt::format("cannot link {} to", quoted_path(from)), to, errno));
    }
    if (::unlink(from.c_str()) != 0)
        return std::unexpected(system_error("cannot remove", from, errno));
    return {};
}

std::expected<void, FileError> remove_file(const std::filesystem::path& path, bool missing_ok) {
    if (::unlink(path.c_str()) == 0)
        return {};
    if (errno == ENOENT && missing_ok)
        return {};
    return std::unexpected(system_error("cannot remove", path, errno));
}

std::expected<void, FileError> sync_file(const std::filesystem::path& path) {
    return sync_path(path, O_RDONLY);
}

std::expected<void, FileError> sync_folder(const std::filesystem::path& folder) {
    // An empty folder stands for the working directory, as open fails on an empty path;
    // O_DIRECTORY refuses anything that is not a folder.
    return sync_path(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace zuno::store::startup
