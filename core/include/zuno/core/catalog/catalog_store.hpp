#pragma once
// The catalogue's store handles: the one `Store` (its writer and reader pools serve every area:
// tracks, lists, roots), the two shared interfaces made from it, the library sync's
// `SyncStore` and the smart shuffle's source, and what Home reads beside the store: the
// playlist lookup and the wall clock. Made once in the services stage and held by
// `AppState::catalog`.
#include <cstdint>
#include <functional>
#include <memory>

#include "zuno/core/catalog/playlist_lookup.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::catalog {

struct CatalogStore {
    store::Store store;
    std::shared_ptr<store::SyncStore> sync;
    std::shared_ptr<store::SmartShuffleSource> smart_shuffle;
    std::shared_ptr<const PlaylistLookup> playlists;
    // The system clock in Unix milliseconds (UTC), read once per Home call.
    std::function<std::int64_t()> now_ms;
};

std::shared_ptr<CatalogStore> make_catalog_store(store::Store store);

}  // namespace zuno::core::catalog
