#pragma once
// Opening an audio file for reading without ever following a link or blocking: O_NOFOLLOW
// refuses a symbolic link in the last component, O_NONBLOCK lets a FIFO open at once, and the
// descriptor itself is checked with fstat, so nothing can be swapped in between a check and
// the open.
#include <sys/stat.h>

#include <filesystem>

#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/open_file.hpp"

namespace zuno::fs {

struct OpenedRegularFile {
    OpenFile file;
    struct stat info {};
};

// A symbolic link is Symlink; anything but a regular file (a FIFO, a folder, a device) is
// NotRegularFile; a failing open or fstat is Io.
FsResult<OpenedRegularFile> open_regular_no_follow(const std::filesystem::path& path);

}  // namespace zuno::fs
