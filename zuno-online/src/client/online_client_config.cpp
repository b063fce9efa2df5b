/*
 * Fills in the settings for two kinds of client, which share their timeouts and waits and differ
 * in services and retry count.
 */
#include "zuno/online/client/online_client_config.hpp"

#include <chrono>
#include <utility>

namespace zuno::online {
namespace {

using namespace std::chrono_literals;

OnlineClientConfig config_with(std::string user_agent, std::span<const OnlineService> services,
                               std::uint32_t max_retries) {
    // With a 1 s base, three retries wait 1, 2 and 4 s and two wait 1 and 2 s, all within the 30 s
    // limit. request_timeout covers one attempt with its redirects, not the whole series.
    return OnlineClientConfig{.user_agent = std::move(user_agent),
                              .services = {services.begin(), services.end()},
                              .request_timeout = 10s,
                              .connect_timeout = 5s,
                              .retry_base_delay = 1s,
                              .max_retry_wait = 30s,
                              .unreachable_pause = 15s,
                              .max_retries = max_retries};
}

}  // namespace

OnlineClientConfig online_client_config(std::string user_agent) {
    return config_with(std::move(user_agent), online_client_services(), 3);
}

OnlineClientConfig update_client_config(std::string user_agent) {
    return config_with(std::move(user_agent), update_client_services(), 2);
}

}  // namespace zuno::online
