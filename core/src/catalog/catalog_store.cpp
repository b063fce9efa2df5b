#include "zuno/core/catalog/catalog_store.hpp"

namespace zuno::core::catalog {

std::shared_ptr<CatalogStore> make_catalog_store(store::Store store) {
    auto catalog = std::make_shared<CatalogStore>();
    catalog->sync = store::make_sync_store(store);
    catalog->smart_shuffle = store::make_smart_shuffle_source(store);
    catalog->store = std::move(store);
    return catalog;
}

}  // namespace zuno::core::catalog
