#pragma once
// The online client's cache over the `online_cache` table of library.db.
#include <memory>

#include "zuno/online/client/response_cache.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::online {

std::shared_ptr<zuno::online::ResponseCacheStore> make_store_response_cache(store::Store store);

}  // namespace zuno::core::online
