#pragma once
// The services stage's online steps, in order: the gate created off; the online client built
// with it and the cache over library.db (a client that cannot be built is logged as "The online
// client could not start" and stays absent for the run); the context; the gate set from the
// settings and safe mode, with the worker woken.
#include <atomic>
#include <memory>

#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/purge_online_cache.hpp"

namespace zuno::core::online {

std::shared_ptr<OnlineContext> build_online_context(
    const store::Store& store, std::shared_ptr<SettingsService> settings,
    std::shared_ptr<const std::atomic<bool>> safe_mode);

}  // namespace zuno::core::online
