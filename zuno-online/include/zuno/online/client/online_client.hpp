#pragma once
// The one HTTPS client through which the program reaches the internet. It is built once, shared
// by reference counting among every task that sends requests, and nothing in it is replaced
// after construction. Requests go out through `send_online_request` (send_online_request.hpp).
//
// HTTPS only (TLS 1.2 at least), certificate and host checks always on, the allow-list judged
// on the first address and on every redirect hop, no credentials, no port of its own. Proxies
// named by the environment (https_proxy, all_proxy, no_proxy) are honoured as libcurl does; the
// certificate is still checked end to end and the allow-list still judges the target.
//
// Locks: the limiter's, the unreachable marks' and the slow-down marks', each held for one map
// operation and never across a transfer or a sleep; the switch is an atomic flag.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/pause_map.hpp"
#include "zuno/online/client/response_cache.hpp"
#include "zuno/online/client/wall_clock.hpp"
#include "zuno/online/limiter/rate_limiter.hpp"
#include "zuno/online/monotonic_clock.hpp"

namespace zuno::online {

namespace detail {
struct ClientFactory;
class Transport;
// Only the factory can make one, so only the factory can construct a client.
class ClientKey {
    friend struct ClientFactory;
    ClientKey() = default;
};
}  // namespace detail

// Where a client keeps its answers and the wall clock it dates them by. Without a cache (the
// update client) nothing is kept; without a clock the system's is read.
struct OnlineClientStorage {
    std::shared_ptr<ResponseCacheStore> cache;
    std::shared_ptr<const Clock> clock;
};

class OnlineClient {
  public:
    OnlineClient(detail::ClientKey key, OnlineClientConfig config,
                 std::shared_ptr<const std::atomic<bool>> online_switch,
                 std::shared_ptr<const MonotonicClock> monotonic,
                 std::unique_ptr<detail::Transport> transport, OnlineClientStorage storage = {});
    ~OnlineClient();
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    const OnlineClientConfig& config() const noexcept { return config_; }
    // The switch the application holds; the client only reads it.
    bool switched_on() const noexcept { return online_switch_->load(); }
    const std::atomic<bool>& online_switch() const noexcept { return *online_switch_; }

    // Services that failed to connect, until their fail-fast window ends.
    PauseMap& unreachable_until() noexcept { return unreachable_until_; }
    const PauseMap& unreachable_until() const noexcept { return unreachable_until_; }
    // Services that asked to slow down, until their window ends.
    PauseMap& slowed_until() noexcept { return slowed_until_; }
    const PauseMap& slowed_until() const noexcept { return slowed_until_; }
    // True when any service's unreachable deadline is later than now (under that map's lock).
    bool any_service_unreachable() const;

    RateLimiter& limiter() noexcept { return limiter_; }
    const MonotonicClock& monotonic_clock() const noexcept { return *monotonic_; }
    const Clock& clock() const noexcept { return *clock_; }
    // The response cache, or null for a client that keeps nothing.
    ResponseCacheStore* cache() const noexcept { return cache_.get(); }

    // Every socket the client's transfers opened, and every new connection they made.
    std::uint64_t opened_sockets() const noexcept;
    std::uint64_t new_connections() const noexcept;

    detail::Transport& transport() noexcept { return *transport_; }

  private:
    OnlineClientConfig config_;
    std::shared_ptr<const std::atomic<bool>> online_switch_;
    std::shared_ptr<const MonotonicClock> monotonic_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<ResponseCacheStore> cache_;
    std::vector<ServicePace> paces_;
    RateLimiter limiter_;
    PauseMap unreachable_until_;
    PauseMap slowed_until_;
    std::unique_ptr<detail::Transport> transport_;
};

// Builds a client. `monotonic` paces the limiter and the pause maps (the steady clock when
// null; tests pass a virtual clock). Fails with `Failed` when libcurl cannot be set up, when the
// user agent is not a valid header value, or when a service is not one of the compiled table's.
// `storage` gives the online client its cache; the update client is built without one.
std::expected<std::shared_ptr<OnlineClient>, OnlineError> build_online_client(
    OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
    std::shared_ptr<const MonotonicClock> monotonic = nullptr, OnlineClientStorage storage = {});

}  // namespace zuno::online
