#pragma once
// The settings a client is built from. The bootstrap fills them from the two functions below;
// the client keeps a copy for its lifetime. Only services of the compiled table are accepted
// (`build_online_client` refuses any other), so a configuration can pace a service differently
// but never widen the allow-list.
#include <cstdint>
#include <string>
#include <vector>

#include "zuno/online/client/online_service.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

struct OnlineClientConfig {
    // The User-Agent header of every request.
    std::string user_agent;
    std::vector<OnlineService> services;
    // The whole exchange of one attempt, every redirect hop and the body included.
    Duration request_timeout;
    // Establishing one connection.
    Duration connect_timeout;
    // Back-off before retry n is retry_base_delay × 2^n.
    Duration retry_base_delay;
    // The longest wait a retry may have; also the shortest slow-down window.
    Duration max_retry_wait;
    // How long a service fails fast after a connection to it could not be made.
    Duration unreachable_pause;
    // Retries after the first attempt.
    std::uint32_t max_retries = 0;
};

// The online client's settings: the first eight services, 10 s, 5 s, 1 s, 30 s, 15 s, 3 retries.
OnlineClientConfig online_client_config(std::string user_agent);
// The update client's: the update site alone, the same durations, 2 retries.
OnlineClientConfig update_client_config(std::string user_agent);

}  // namespace zuno::online
