#include "zuno/core/librarysync/apply_library_settings.hpp"

#include "zuno/core/librarysync/cover_cache_trim.hpp"

namespace zuno::core::librarysync {

void apply_library_settings(const LibrarySyncer& syncer, const domain::LibrarySettings& library) {
    replace_shared_string_list(*syncer.artist_separators, library.artist_separators);
    const std::uint64_t limit =
        static_cast<std::uint64_t>(library.cover_cache_mb) * kBytesPerCoverCacheMb;
    if (syncer.cover_cache_limit_bytes->exchange(limit) != limit) {
        spawn_cover_cache_trim(syncer);
    }
    syncer.ledger_snapshots_keep->store(library.ledger_snapshots_keep);
}

}  // namespace zuno::core::librarysync
