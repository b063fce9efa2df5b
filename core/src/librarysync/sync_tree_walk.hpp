#pragma once
// The folder walk of a root's sync loop, for watching the root's folders at start and a new
// folder reported later: depth first, links never followed, one folder handle open at a time
// (each folder is listed and closed before any folder below it is opened). Folders the root
// ignores (hidden or excluded) are skipped with everything below them; entries that cannot be
// read are skipped silently. Blocking.
#include <cstddef>
#include <filesystem>
#include <functional>

#include "zuno/core/librarysync/sync_paths.hpp"

namespace zuno::core::librarysync {

struct SyncTreeVisitor {
    // Each folder that is not ignored and not a link.
    std::function<void(const std::filesystem::path& folder)> folder;
    // Each regular file that is not ignored and not a link; empty: files are not looked at.
    std::function<void(const std::filesystem::path& file)> file;
};

// Visits `start` itself when `include_start`, then what lies 1 to `levels` names below it. A
// walk that leaves `start` out is the walk of the root, whose link is followed like the root's.
void walk_sync_tree(const RootSyncConfig& config, const std::filesystem::path& start,
                    bool include_start, std::size_t levels, const SyncTreeVisitor& visitor);

}  // namespace zuno::core::librarysync
