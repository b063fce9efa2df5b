#pragma once
// What one root's sync service is given, and the two path rules every way of bringing files
// into the library shares: which paths a root ignores, and which files are sidecar lyrics.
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

// True when the file name's part after its last dot is "lrc" or "txt" in any ASCII case;
// false without a name, for "..", for a name without a dot and for one whose only dot is its
// first character. Also called `is_lyrics_sidecar_file`.
bool is_lyrics_sidecar_path(const std::filesystem::path& path);

// True when the path is not inside the root (component by component), when a component below
// the root begins with ".", or when the path below the root begins with the names of an
// exclude (split at "/", empty names dropped, ASCII letters compared without case). An
// exclude without a name excludes nothing. Also called `is_path_excluded`.
bool is_ignored_sync_path(const RootSyncConfig& config, const std::filesystem::path& path);

// The same rule for a path given as its names below the root (the root itself: no name).
bool is_ignored_relative_path(std::span<const std::string> relative,
                              std::span<const std::string> excludes);

}  // namespace zuno::core::librarysync
