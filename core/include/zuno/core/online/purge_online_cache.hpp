#pragma once
// The online cache's clean-up, once per start: the expired entries go, then the table is
// trimmed to 64 MiB of stored entries, the newest kept. A failing step is logged and the other
// still runs; "Trimmed the online cache" (debug, target `zuno_lib::online`) gives how many went.
#include <cstdint>
#include <memory>

#include "zuno/core/online/online_context.hpp"
#include "zuno/core/runtime/async_runtime.hpp"

namespace zuno::core::online {

inline constexpr std::int64_t kOnlineCacheBudgetBytes = 67'108'864;

// Nothing when the context has no client or the client no cache. Blocking. The rows removed.
std::int64_t purge_online_cache(const OnlineContext& context);

// Runs `purge_online_cache` once on the blocking pool.
void spawn_purge_online_cache(runtime::AsyncRuntime& runtime,
                              std::shared_ptr<const OnlineContext> context);

}  // namespace zuno::core::online
