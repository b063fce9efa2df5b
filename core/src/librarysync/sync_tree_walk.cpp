/*
 * Walks the folders below a start folder with an explicit stack instead of recursion and reports
 * what it finds through the visitor's callbacks. Each listing hands files over as they are read
 * but gathers subfolders, which are reported and stacked once the folder's handle is closed. Every
 * entry first passes the type check and then the root's ignore rules, so an ignored folder is
 * neither reported nor entered.
 */
#include "librarysync/sync_tree_walk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>
#include <utility>
#include <vector>

#include "zuno/core/librarysync/walk_library_root.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;

enum class SyncEntryType { Folder, File, Other };

// Uses the type that came with the listing and pays for a stat call only when the file system left
// it unknown. An entry that cannot be examined becomes Other and is skipped by the walk.
SyncEntryType sync_entry_type(DIR* dir, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return SyncEntryType::Folder;
        case DT_REG:
            return SyncEntryType::File;
        case DT_UNKNOWN:
            break;
        default:
            return SyncEntryType::Other;  // links, devices, sockets
    }
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link report itself, not its target, so it ends up as Other just
    // as it does through d_type.
    if (::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return SyncEntryType::Other;
    }
    return S_ISDIR(info.st_mode)   ? SyncEntryType::Folder
           : S_ISREG(info.st_mode) ? SyncEntryType::File
                                   : SyncEntryType::Other;
}

struct FolderToWalk {
    stdfs::path folder;
    // Names between `start` and this folder; `start` itself is 0.
    std::size_t level;
};

}  // namespace

void walk_sync_tree(const RootSyncConfig& config, const stdfs::path& start, bool include_start,
                    std::size_t levels, const SyncTreeVisitor& visitor) {
    if (include_start && visitor.folder) {
        visitor.folder(start);
    }
    std::vector<FolderToWalk> stack{{start, 0}};
    while (!stack.empty()) {
        // Taken out by value, because the pushes at the end of the loop may move the stack's
        // storage.
        FolderToWalk at = std::move(stack.back());
        stack.pop_back();
        // With `levels` 1, the start folder is listed and its subfolders are reported, but those
        // are stacked at level 1 and dropped here unlisted. With 0, nothing below `start` is read.
        if (at.level >= levels) {
            continue;
        }
        std::vector<stdfs::path> folders;
        {
            // A link is followed only at the root, as the root itself is.
            auto dir = open_directory(at.folder, at.level == 0 && !include_start);
            if (!dir) {
                continue;
            }
            while (const dirent* entry = ::readdir(dir->get())) {
                const std::string_view name = entry->d_name;
                if (name == "." || name == "..") {
                    continue;
                }
                const SyncEntryType type = sync_entry_type(dir->get(), *entry);
                if (type == SyncEntryType::Other) {
                    continue;
                }
                stdfs::path path = at.folder / name;
                if (is_ignored_sync_path(config, path)) {
                    continue;
                }
                if (type == SyncEntryType::Folder) {
                    folders.push_back(std::move(path));
                } else if (visitor.file) {
                    visitor.file(path);
                }
            }
        }
        // All subfolders of one folder are reported before any of them is listed: for a, b and a/c
        // the order is a, b, a/c.
        if (visitor.folder) {
            for (const stdfs::path& folder : folders) {
                visitor.folder(folder);
            }
        }
        // Pushed backwards, so that subfolders are walked in listing order.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            stack.push_back({std::move(*it), at.level + 1});
        }
    }
}

}  // namespace zuno::core::librarysync
