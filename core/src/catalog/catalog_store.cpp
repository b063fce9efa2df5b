/*
 * Assembles the CatalogStore: the sync, shuffle and playlist helpers are made from the store, and
 * the system clock is set as its time source.
 */
#include "zuno/core/catalog/catalog_store.hpp"

#include <chrono>

namespace zuno::core::catalog {
namespace {

std::int64_t system_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::shared_ptr<CatalogStore> make_catalog_store(store::Store store) {
    auto catalog = std::make_shared<CatalogStore>();
    catalog->sync = store::make_sync_store(store);
    catalog->smart_shuffle = store::make_smart_shuffle_source(store);
    catalog->playlists = make_playlist_lookup(store);
    // Moved last, since the three helpers above are built from `store`.
    catalog->store = std::move(store);
    catalog->now_ms = &system_now_ms;
    return catalog;
}

}  // namespace zuno::core::catalog
