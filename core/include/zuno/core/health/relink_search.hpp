#pragma once
// The search of a chosen folder for the file of a missing track, by content: the folder must lie
// inside one of the given roots (judged on canonical paths), then it is walked and every audio
// file of exactly the track's size that the root does not ignore is keyed until one has the
// track's key. Touches only the file system, blocks its thread, logs nothing; the work is bounded
// by walk items, keys computed and depth.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::health {

inline constexpr std::size_t kRelinkMaxItems = 200'000;
inline constexpr std::size_t kRelinkMaxKeys = 5'000;
// The same as the library walk's depth below a root.
inline constexpr std::size_t kRelinkMaxDepth = 32;

struct RelinkLimits {
    std::size_t max_items = kRelinkMaxItems;  // walk items taken; one more ends the search
    std::size_t max_keys = kRelinkMaxKeys;    // keys computed, failed ones included
    // Levels below the chosen folder that the walk visits, and components below the root that a
    // candidate may have.
    std::size_t max_depth = kRelinkMaxDepth;
};

// How a file's key is computed; `fs::compute_file_key` unless a test puts its own.
using RelinkFileKey = std::function<fs::FsResult<std::string>(const std::filesystem::path& file)>;

struct RelinkSearchOptions {
    RelinkLimits limits;
    RelinkFileKey file_key;
};

// A file with the track's content: `path` is the root's stored path joined with `rel_path`, the
// file's path below the root as the file system writes its names ("/" between them).
struct RelinkFound {
    std::string path;
    std::string rel_path;
    std::int64_t root_id = 0;
    bool operator==(const RelinkFound&) const = default;
};
// The folder was searched through without a match.
struct RelinkNotFound {
    bool operator==(const RelinkNotFound&) const = default;
};
// A limit ended the search first.
struct RelinkTruncated {
    bool operator==(const RelinkTruncated&) const = default;
};
using RelinkSearchOutcome = std::variant<RelinkFound, RelinkNotFound, RelinkTruncated>;

// The first root in `roots` whose canonical folder holds the canonical `folder` is searched;
// roots that cannot be resolved are passed over. A folder that cannot be resolved is
// `HEALTH_RELINK_FAILED` "Could not open the chosen folder" (the system error as its cause); one
// that no root holds is `HEALTH_FOLDER_OUTSIDE_LIBRARY`. The first match in walk order wins.
std::expected<RelinkSearchOutcome, domain::AppError> relink_search(
    const std::filesystem::path& folder, std::span<const librarysync::RootSyncConfig> roots,
    std::string_view file_key, std::uint64_t size_bytes, const RelinkSearchOptions& options = {});

}  // namespace zuno::core::health
