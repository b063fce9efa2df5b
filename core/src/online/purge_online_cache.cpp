/*
 * Shrinks the online cache in two independent steps, a purge by the client's clock and a trim to a
 * byte budget, and sums what both removed. A failed step is logged and adds nothing.
 */
#include "zuno/core/online/purge_online_cache.hpp"

#include <string>

#include "zuno/domain/log.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/store/online_cache.hpp"

namespace zuno::core::online {

std::int64_t purge_online_cache(const OnlineContext& context) {
    // Zero covers both having no cache and removing nothing.
    if (!context.client || context.client->cache() == nullptr) {
        return 0;
    }
    const store::Store store = context.store();
    std::int64_t removed = 0;
    if (auto purged = store::online_cache_purge(store, context.client->clock().now_ms())) {
        removed += *purged;
    } else {
        domain::log::warn(zuno::online::kOnlineClientLogTarget, "online cache purge failed",
                          {{"code", std::string(store::store_error_code(purged.error()))}});
    }
    // Runs even after a failed purge: 3 purged and 2 trimmed give 5, a failed purge and 2 trimmed
    // give 2.
    if (auto trimmed = store::online_cache_trim(store, kOnlineCacheBudgetBytes)) {
        removed += *trimmed;
    } else {
        domain::log::warn(zuno::online::kOnlineClientLogTarget, "online cache trim failed",
                          {{"code", std::string(store::store_error_code(trimmed.error()))}});
    }
    if (removed > 0) {
        domain::log::debug(kOnlineLogTarget, "Trimmed the online cache", {{"removed", removed}});
    }
    return removed;
}

void spawn_purge_online_cache(runtime::AsyncRuntime& runtime,
                              std::shared_ptr<const OnlineContext> context) {
    // The task owns a share of the context, which keeps it alive until the purge ends; the count
    // is dropped.
    runtime.blocking().post([context = std::move(context)] { purge_online_cache(*context); });
}

}  // namespace zuno::core::online
