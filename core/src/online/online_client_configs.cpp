/*
 * Builds the configurations for the general online client and the update client, both with the
 * same user agent.
 */
#include "zuno/core/online/online_client_configs.hpp"

#include "zuno/core/version.hpp"
#include "zuno/online/client/online_user_agent.hpp"

#ifndef ZUNO_PRODUCT_PAGE
// Applies only when the build has not defined the macro itself.
#define ZUNO_PRODUCT_PAGE "https://pelmark.app/apps/zuno"
#endif

namespace zuno::core::online {

std::string zuno_user_agent() {
    return zuno::online::online_user_agent(kVersion, ZUNO_PRODUCT_PAGE);
}

zuno::online::OnlineClientConfig app_online_client_config() {
    return zuno::online::online_client_config(zuno_user_agent());
}

zuno::online::OnlineClientConfig app_update_client_config() {
    return zuno::online::update_client_config(zuno_user_agent());
}

}  // namespace zuno::core::online
