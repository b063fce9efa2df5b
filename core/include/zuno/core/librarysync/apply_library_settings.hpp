#pragma once
// The library settings group applied to the running library sync: the artist separators the
// readers use, the cover cache limit, and the number of ledger snapshots to keep.
#include <cstdint>
#include <functional>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/domain/settings/library.hpp"

namespace zuno::core::librarysync {

inline constexpr std::uint64_t kBytesPerCoverCacheMb = 1'048'576;

// Starts a cover cache trim; empty: `spawn_cover_cache_trim`.
using CoverTrimStarter = std::function<void(const LibrarySyncer&)>;

// Files read from now on split artists at these separators.
void apply_artist_separators(const LibrarySyncer& syncer, const domain::LibrarySettings& library);
// Exchanges `coverCacheMb` x 1,048,576 into the cover cache limit and starts a trim only when
// the limit it replaced differs (always at start-up, where it was 0).
void apply_cover_cache_limit(const LibrarySyncer& syncer, const domain::LibrarySettings& library,
                             const CoverTrimStarter& start_trim = {});
// Stores `ledgerSnapshotsKeep`.
void apply_ledger_snapshots_keep(const LibrarySyncer& syncer,
                                 const domain::LibrarySettings& library);

// The three above, in that order.
void apply_library_settings(const LibrarySyncer& syncer, const domain::LibrarySettings& library);

}  // namespace zuno::core::librarysync
