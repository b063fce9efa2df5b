#pragma once
// The store's catalogue index when it is current (read after the last commit), else nothing:
// the store functions then run their statements.
#include <memory>

#include "index/catalog_snapshot.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::index {

inline std::shared_ptr<const CatalogSnapshot> current_snapshot(const Store& store) {
    return store.index ? store.index->current() : nullptr;
}

// The album cards when they were read after the last commit: the current index's, or those a
// read under way has read already (see `CatalogIndex::current_albums`).
inline std::shared_ptr<const AlbumCards> current_album_cards(const Store& store) {
    return store.index ? store.index->current_albums() : nullptr;
}

}  // namespace zuno::store::index
