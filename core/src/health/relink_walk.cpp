/*
 * Steps through a folder tree one item per call, with an explicit stack of open folders in place
 * of recursion. next first enters the folder given last, if that is due, and then lets read_entry
 * take an entry from the top of the stack. Both leave the item in kind_, level_, path_ and name_,
 * which hold until the following call. At most max_depth_ folders are open at once.
 */
#include "health/relink_walk.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace zuno::core::health {

namespace {

RelinkWalkKind walk_kind_of(mode_t mode) {
    if (S_ISDIR(mode)) {
        return RelinkWalkKind::Folder;
    }
    if (S_ISLNK(mode)) {
        return RelinkWalkKind::Link;
    }
    return RelinkWalkKind::Other;
}

std::optional<std::uint64_t> walk_size_of(const struct stat& info) {
    return static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);
}

// Adds a slash only where one is missing, so the start "/" gives "/a" and not "//a".
std::string walk_child_path(const std::string& folder, const char* name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace

RelinkWalk::RelinkWalk(std::string start, std::size_t max_depth)
    : max_depth_(max_depth), path_(std::move(start)) {}

bool RelinkWalk::next() {
    // The remembered size belongs to the item before and must not answer for the new one.
    size_.reset();
    if (!started_) {
        started_ = true;
        level_ = 0;
        struct stat info {};
        if (::lstat(path_.c_str(), &info) != 0) {
            kind_ = RelinkWalkKind::Error;
            return true;
        }
        kind_ = walk_kind_of(info.st_mode);
        size_ = walk_size_of(info);
        enter_next_ = kind_ == RelinkWalkKind::Folder && max_depth_ > 0;
        return true;
    }
    // Entering waits until this call, so the folder itself is given before its contents. The flag
    // is cleared first, so a folder that fails to open is not tried again.
    if (enter_next_) {
        enter_next_ = false;
        if (enter_pending_folder()) {
            return true;  // the folder could not be listed: that is an item
        }
    }
    return read_entry();
}

// Opens the folder given last and puts it on the stack; true when that failed, with the failure
// as the current item.
bool RelinkWalk::enter_pending_folder() {
    int fd = -1;
    if (stack_.empty()) {
        fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } else {
        // Opened by name relative to its parent's descriptor, which is still on top of the stack.
        // O_NOFOLLOW refuses a folder that has been replaced by a link since it was listed.
        fd = ::openat(::dirfd(stack_.back().dir.get()), name_.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    DirHandle dir(fd < 0 ? nullptr : ::fdopendir(fd));
    if (!dir) {
        // fdopendir takes over the descriptor only on success, so after a failure it is closed
        // here.
        if (fd >= 0) {
            ::close(fd);
        }
        kind_ = RelinkWalkKind::Error;
        // The failure counts as an item inside the folder, one level below it, while path_ stays
        // the folder's own.
        ++level_;
        return true;
    }
    stack_.push_back(Frame{std::move(dir), path_, level_});
    return false;
}

bool RelinkWalk::read_entry() {
    while (!stack_.empty()) {
        Frame& top = stack_.back();
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it must be cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(top.dir.get());
        if (entry == nullptr) {
            const bool failed = errno != 0;
            // What is still needed is taken out first, because pop_back closes the folder and
            // leaves top dangling.
            const std::size_t level = top.level + 1;
            std::string folder = std::move(top.path);
            stack_.pop_back();
            if (failed) {
                kind_ = RelinkWalkKind::Error;
                level_ = level;
                path_ = std::move(folder);
                return true;
            }
            continue;
        }
        if (entry->d_name[0] == '.') {
            continue;  // ".", ".." and every hidden entry
        }
        name_ = entry->d_name;
        path_ = walk_child_path(top.path, entry->d_name);
        level_ = top.level + 1;
        switch (entry->d_type) {
            case DT_DIR:
                kind_ = RelinkWalkKind::Folder;
                break;
            case DT_LNK:
                kind_ = RelinkWalkKind::Link;
                break;
            // Some file systems do not give the type in the listing, so it is read from the
            // metadata, which also yields the size.
            case DT_UNKNOWN: {
                struct stat info {};
                if (::fstatat(::dirfd(top.dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) !=
                    0) {
                    kind_ = RelinkWalkKind::Error;
                    return true;
                }
                kind_ = walk_kind_of(info.st_mode);
                size_ = walk_size_of(info);
                break;
            }
            default:
                kind_ = RelinkWalkKind::Other;
                break;
        }
        // With a limit of 2, a folder at level 1 is entered and one at level 2 is only reported.
        enter_next_ = kind_ == RelinkWalkKind::Folder && level_ < max_depth_;
        return true;
    }
    return false;
}

// Asks the system at most once per item. The outer optional tells whether the size was looked up,
// the inner one whether that worked, so a failed lookup is remembered as well.
std::optional<std::uint64_t> RelinkWalk::size() {
    if (size_) {
        return *size_;
    }
    struct stat info {};
    const int done = stack_.empty() ? ::lstat(path_.c_str(), &info)
                                    : ::fstatat(::dirfd(stack_.back().dir.get()), name_.c_str(),
                                                &info, AT_SYMLINK_NOFOLLOW);
    size_ = done == 0 ? walk_size_of(info) : std::nullopt;
    return *size_;
}

}  // namespace zuno::core::health
