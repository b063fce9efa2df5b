#pragma once
// The library settings group applied to the running library sync: the artist separators the
// readers use, the cover cache limit, and the number of ledger snapshots to keep.
#include <cstdint>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/domain/settings/library.hpp"

namespace zuno::core::librarysync {

inline constexpr std::uint64_t kBytesPerCoverCacheMb = 1'048'576;

// Swaps the separators in, exchanges `coverCacheMb` x 1,048,576 into the cover cache limit and
// starts a cover cache trim when the limit changed (always at start-up, where it was 0), and
// stores `ledgerSnapshotsKeep`.
void apply_library_settings(const LibrarySyncer& syncer, const domain::LibrarySettings& library);

}  // namespace zuno::core::librarysync
