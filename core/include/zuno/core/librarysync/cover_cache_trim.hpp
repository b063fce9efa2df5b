#pragma once
// The cover cache trim: keeps the `covers` folder within the cover cache limit by deleting
// thumbnails (`<n>.jpg`, n 64, 128, 256 or 512, inside a cover folder) and loose files lying
// directly in `covers`, oldest first. A stored picture is never deleted, so the cache stays over
// the limit when the stored pictures alone are bigger. It looks at the folder alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"

namespace zuno::core::librarysync {

inline constexpr std::string_view kCoversTarget = "zuno_lib::covers";

// A thumbnail's file name: an unsigned 32-bit decimal (an optional "+", digits, leading zeros
// allowed) equal to 64, 128, 256 or 512, then ".jpg" in lower case.
bool is_thumbnail_name(std::string_view name);

struct CoverTrimParts {
    // Deletes one file; the system error on failure. Empty: unlink(2).
    std::function<std::error_code(const std::filesystem::path&)> remove;
};

// One run over `folders.covers`: counts every regular file of the folder and of its cover
// folders (links never counted, followed or deleted; other folders not entered) and, while the
// total is above `limit`, deletes candidates by (modification time, size, relative path).
// Logs "Could not evict a cached cover file" for a file it could not delete, which still counts,
// and "Trimmed the cover cache" (debug) when it removed anything. Blocking.
void trim_cover_cache(const ipc::AppFolders& folders, std::uint64_t limit,
                      const CoverTrimParts& parts = {});

// Starts a run on the blocking pool with the current limit and returns at once; nothing when the
// limit is 0. Runs are serialised: a run waits for the one before it, then lists afresh, so a
// limit lowered while a run is under way is still reached.
void spawn_cover_cache_trim(const LibrarySyncer& syncer);

}  // namespace zuno::core::librarysync
