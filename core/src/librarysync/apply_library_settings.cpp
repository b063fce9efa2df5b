/*
 * Copies library settings into the values that a LibrarySyncer holds by pointer, which is why a
 * const syncer can still be updated here. The separators and the snapshot count are simply
 * replaced, while a changed cover limit also starts a trim.
 */
#include "zuno/core/librarysync/apply_library_settings.hpp"

#include "zuno/core/librarysync/cover_cache_trim.hpp"

namespace zuno::core::librarysync {

void apply_artist_separators(const LibrarySyncer& syncer, const domain::LibrarySettings& library) {
    replace_shared_string_list(*syncer.artist_separators, library.artist_separators);
}

void apply_cover_cache_limit(const LibrarySyncer& syncer, const domain::LibrarySettings& library,
                             const CoverTrimStarter& start_trim) {
    const std::uint64_t limit =
        static_cast<std::uint64_t>(library.cover_cache_mb) * kBytesPerCoverCacheMb;
    // The new limit is stored before the trim starts, because spawn_cover_cache_trim loads it from
    // the syncer. The old value that comes back shows a change: applying 500 MB twice in a row
    // starts one trim at most.
    if (syncer.cover_cache_limit_bytes->exchange(limit) != limit) {
        if (start_trim) {
            start_trim(syncer);
        } else {
            spawn_cover_cache_trim(syncer);
        }
    }
}

void apply_ledger_snapshots_keep(const LibrarySyncer& syncer,
                                 const domain::LibrarySettings& library) {
    syncer.ledger_snapshots_keep->store(library.ledger_snapshots_keep);
}

void apply_library_settings(const LibrarySyncer& syncer, const domain::LibrarySettings& library) {
    apply_artist_separators(syncer, library);
    apply_cover_cache_limit(syncer, library);
    apply_ledger_snapshots_keep(syncer, library);
}

}  // namespace zuno::core::librarysync
