#pragma once
// The settings the bootstrap builds the two online clients from: the component's defaults with
// this build's user agent (its version and the product page, a build setting).
#include <string>

#include "zuno/online/client/online_client_config.hpp"

namespace zuno::core::online {

// "Zuno/<version> ( <product page> )".
std::string zuno_user_agent();
zuno::online::OnlineClientConfig app_online_client_config();
zuno::online::OnlineClientConfig app_update_client_config();

}  // namespace zuno::core::online
