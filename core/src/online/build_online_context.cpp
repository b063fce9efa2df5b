/*
 * Assembles the OnlineContext from the store, settings, safe mode flag and online client, then
 * sets its gate.
 */
#include "zuno/core/online/build_online_context.hpp"

#include "zuno/core/online/online_client_configs.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::online {

std::shared_ptr<OnlineContext> build_online_context(
    const store::Store& store, std::shared_ptr<SettingsService> settings,
    std::shared_ptr<const std::atomic<bool>> safe_mode) {
    // Starts closed and is shared by client and context. It has to be copied to the client before
    // the move below empties this pointer.
    auto gate = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<zuno::online::OnlineClient> client;
    auto built = zuno::online::build_online_client(
        app_online_client_config(), gate, nullptr,
        zuno::online::OnlineClientStorage{make_store_response_cache(store), nullptr});
    if (built) {
        client = std::move(*built);
    } else {
        // Startup goes on with a null client, which online_client_if_enabled then returns.
        domain::log::warn(kOnlineLogTarget, "The online client could not start",
                          {{"code", "ONLINE_REQUEST_FAILED"}});
    }
    auto context = std::make_shared<OnlineContext>(std::move(gate), store, std::move(settings),
                                                   std::move(safe_mode), std::move(client));
    // Replaces the initial false with the state the settings and safe mode call for.
    wake_background_worker(*context);
    return context;
}

}  // namespace zuno::core::online
