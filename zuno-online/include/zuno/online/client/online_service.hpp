#pragma once
// The services the program talks to. Their host names are compiled in: nothing read at run time
// (settings, environment, arguments) can add a host or change one, so the allow-list is exactly
// this table. Order matters: an address belongs to the first entry that matches it.
#include <cstdint>
#include <span>
#include <string_view>

#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

struct OnlineService {
    // The log name, and the key of the service's limiter slot and of both pause maps.
    std::string_view name;
    std::string_view host;
    Duration interval;
    std::uint32_t burst = 1;
    // When true, any subdomain of `host` belongs to the service too.
    bool subdomains = false;

    friend constexpr bool operator==(const OnlineService&, const OnlineService&) = default;
};

// The whole table: the online client's eight services, then the update site.
std::span<const OnlineService> service_table() noexcept;
// The online client's services: the first eight rows.
std::span<const OnlineService> online_client_services() noexcept;
// The update client's one service, the maker's update site.
std::span<const OnlineService> update_client_services() noexcept;

// True when `service` names a row of the table with the same host and subdomain rule (its
// pacing may differ). A client is built only from such services.
bool is_compiled_service(const OnlineService& service) noexcept;

}  // namespace zuno::online
