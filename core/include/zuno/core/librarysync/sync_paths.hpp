#pragma once
// What one root's sync service is given, and the path rule every way of bringing files into
// the library shares: which paths a root ignores. Which files are sidecar lyrics is
// `mediascan::lyrics::is_lyrics_sidecar_path`.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zuno::core::librarysync {

// One root as its sync service holds it (also called `RootScope`).
struct RootSyncConfig {
    std::filesystem::path root;
    // Excluded folders relative to the root, "/" between names, as `library_excludes` keeps
    // them.
    std::vector<std::string> excludes;
    std::int64_t root_id = 0;
};

// True when the path is not inside the root (component by component), when a component below
// the root begins with ".", or when the path below the root begins with the names of an
// exclude (split at "/", empty names dropped, ASCII letters compared without case). An
// exclude without a name excludes nothing. Also called `is_path_excluded`.
bool is_ignored_sync_path(const RootSyncConfig& config, const std::filesystem::path& path);

// The same rule for a path given as its names below the root (the root itself: no name).
bool is_ignored_relative_path(std::span<const std::string> relative,
                              std::span<const std::string> excludes);

}  // namespace zuno::core::librarysync
