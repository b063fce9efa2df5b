/*
 * Builds the client that holds what requests share: configuration, online switch, clocks, cache,
 * limiter, pause maps and transport. build_online_client goes through ClientFactory::build, which
 * checks its input, swaps each service for its compiled row, fills in a missing monotonic clock
 * and makes the transport before constructing the client. A failed check gives
 * OnlineError::failed() and no client, so a client built this way has a switch, a transport and
 * only services from the table.
 */
#include "zuno/online/client/online_client.hpp"

#include <algorithm>
#include <utility>

#include "client/client_factory.hpp"
#include "client/header_value.hpp"
#include "client/transport.hpp"

namespace zuno::online {
namespace {

// The table's own row for `service` (its texts are static), paced as `service` asks.
std::optional<OnlineService> compiled_row(const OnlineService& service) {
    for (const OnlineService& row : service_table()) {
        // All three must match, so a caller can change a service's pace but cannot add a host or
        // widen one. is_compiled_service makes the same comparison; keep the two in step.
        if (row.name == service.name && row.host == service.host &&
            row.subdomains == service.subdomains) {
            OnlineService paced = row;
            paced.interval = service.interval;
            paced.burst = service.burst;
            return paced;
        }
    }
    return std::nullopt;
}

std::vector<ServicePace> paces_of(const std::vector<OnlineService>& services) {
    std::vector<ServicePace> paces;
    paces.reserve(services.size());
    for (const OnlineService& service : services) {
        paces.push_back(
            {.name = service.name, .interval = service.interval, .burst = service.burst});
    }
    return paces;
}

}  // namespace

// Members are initialised in the order the class declares them, and some need earlier ones: paces_
// reads config_, and limiter_ uses paces_ and *monotonic_. They read the members because the
// parameters have been moved from. Without a clock in storage a SystemClock is used; a null cache
// stays null and means no caching.
OnlineClient::OnlineClient(detail::ClientKey, OnlineClientConfig config,
                           std::shared_ptr<const std::atomic<bool>> online_switch,
                           std::shared_ptr<const MonotonicClock> monotonic,
                           std::unique_ptr<detail::Transport> transport,
                           OnlineClientStorage storage)
    : config_(std::move(config))
    , online_switch_(std::move(online_switch))
    , monotonic_(std::move(monotonic))
    , clock_(storage.clock ? std::move(storage.clock) : std::make_shared<SystemClock>())
    , cache_(std::move(storage.cache))
    , paces_(paces_of(config_.services))
    , limiter_(paces_, *monotonic_)
    , transport_(std::move(transport)) {}

// Defined here, where Transport is a complete type, as the unique_ptr needs in order to delete it.
OnlineClient::~OnlineClient() = default;

bool OnlineClient::any_service_unreachable() const {
    // Expired pauses stay in the map, so each is compared with the current time.
    return unreachable_until_.any_later(monotonic_->now());
}

std::uint64_t OnlineClient::opened_sockets() const noexcept {
    return transport_->opened_sockets();
}

std::uint64_t OnlineClient::new_connections() const noexcept {
    return transport_->new_connections();
}

namespace detail {

std::expected<std::shared_ptr<OnlineClient>, OnlineError> ClientFactory::build(
    OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
    std::shared_ptr<const MonotonicClock> monotonic, HandleSetup setup,
    OnlineClientStorage storage) {
    if (!online_switch || !detail::is_header_value(config.user_agent)) {
        return std::unexpected(OnlineError::failed());
    }
    for (OnlineService& service : config.services) {
        auto row = compiled_row(service);
        if (!row) {
            return std::unexpected(OnlineError::failed());
        }
        service = *row;
    }
    if (!monotonic) {
        monotonic = std::make_shared<SteadyMonotonicClock>();
    }
    auto transport = Transport::make(std::move(setup));
    if (!transport) {
        return std::unexpected(OnlineError::failed());
    }
    return std::make_shared<OnlineClient>(ClientKey{}, std::move(config), std::move(online_switch),
                                          std::move(monotonic), std::move(transport),
                                          std::move(storage));
}

}  // namespace detail

std::expected<std::shared_ptr<OnlineClient>, OnlineError> build_online_client(
    OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
    std::shared_ptr<const MonotonicClock> monotonic, OnlineClientStorage storage) {
    return detail::ClientFactory::build(std::move(config), std::move(online_switch),
                                        std::move(monotonic), {}, std::move(storage));
}

}  // namespace zuno::online
