/*
 * Decides whether an address may be contacted: it must use https, carry no credentials or port,
 * and name a host from the given list. The checks run in a fixed order and the first to fail gives
 * the refusal. redirect_policy puts a redirect's target through the same check, after the online
 * switch and the redirect count.
 */
#include "zuno/online/client/allowed_service.hpp"

#include <arpa/inet.h>

#include <string>

#include "lib/curl/url_parts.hpp"

namespace zuno::online {
namespace {

// "A.Example." becomes "a.example". The listed hosts are compared as they are, so they must be in
// lower case without a trailing dot.
std::string normalised_host(std::string host) {
    while (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return host;
}

// An opening bracket marks an IPv6 address; inet_pton accepts IPv4 only in its four-part dotted
// form.
bool is_ip_literal(const std::string& host) {
    if (host.starts_with('[')) {
        return true;
    }
    in_addr v4{};
    return ::inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

bool host_matches(std::string_view host, const OnlineService& service) {
    if (host == service.host) {
        return true;
    }
    // The size test also keeps the index below from wrapping around. For "b.example", the host
    // "a.b.example" has its dot at index 11 - 9 - 1 = 1 and matches; "xab.example" has an 'a'
    // there and does not.
    if (!service.subdomains || host.size() < service.host.size() + 2 ||
        !host.ends_with(service.host)) {
        return false;
    }
    // At least two characters before the domain, the last of them a dot: "x." is enough.
    return host[host.size() - service.host.size() - 1] == '.';
}

}  // namespace

std::expected<OnlineService, UrlRefusal> allowed_service(std::string_view address,
                                                         std::span<const OnlineService> services) {
    auto parts = curl::parse_url(address);
    if (!parts) {
        return std::unexpected(parts.error() == curl::UrlParseFailure::NoHost
                                   ? UrlRefusal::NoHost
                                   : UrlRefusal::InvalidAddress);
    }
    if (parts->scheme != "https") {
        return std::unexpected(UrlRefusal::OnlyHttps);
    }
    if (!parts->user.empty() || !parts->password.empty()) {
        return std::unexpected(UrlRefusal::Credentials);
    }
    if (parts->port) {
        return std::unexpected(UrlRefusal::CustomPort);
    }
    if (parts->host.empty()) {
        return std::unexpected(UrlRefusal::NoHost);
    }
    const std::string host = normalised_host(parts->host);
    // An IP address is never compared with the list and falls through to HostNotAllowed.
    if (!is_ip_literal(host)) {
        for (const OnlineService& service : services) {
            if (host_matches(host, service)) {
                return service;
            }
        }
    }
    return std::unexpected(UrlRefusal::HostNotAllowed);
}

std::string_view redirect_refusal_text(RedirectRefusal reason) noexcept {
    switch (reason) {
        case RedirectRefusal::SwitchedOff:
            return "online features were switched off";
        case RedirectRefusal::TooManyRedirects:
            return "too many redirects";
        case RedirectRefusal::NotAllowed:
            return "redirect to an address that is not allowed";
    }
    return "redirect to an address that is not allowed";
}

std::optional<RedirectRefusal> redirect_policy(const std::atomic<bool>& online_switch,
                                               std::size_t visited, std::string_view target,
                                               std::span<const OnlineService> services) {
    // Read anew on each call, so switching online features off also stops a chain of redirects
    // already under way.
    if (!online_switch.load()) {
        return RedirectRefusal::SwitchedOff;
    }
    // A count of 3 still passes; 4 is refused.
    if (visited > 3) {
        return RedirectRefusal::TooManyRedirects;
    }
    if (!allowed_service(target, services)) {
        return RedirectRefusal::NotAllowed;
    }
    return std::nullopt;
}

}  // namespace zuno::online
