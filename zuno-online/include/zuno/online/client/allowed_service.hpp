#pragma once
// The address policy: which addresses a client may touch, and which service each belongs to.
#include <atomic>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_service.hpp"

namespace zuno::online {

// The service of `address` among `services`, or why the address is refused. In order: the
// scheme must be https; no user name or password; no port (an explicit 443 counts as none); a
// host. The host, with trailing dots removed and ASCII capitals lowered, then matches the first
// entry whose host it equals or, for an entry with subdomains, under which it lies with a
// non-empty label. An IP literal never matches.
std::expected<OnlineService, UrlRefusal> allowed_service(std::string_view address,
                                                         std::span<const OnlineService> services);

// Why a redirect is not followed; the reason is not carried on (the call fails as Failed).
enum class RedirectRefusal : std::uint8_t { SwitchedOff, TooManyRedirects, NotAllowed };

// "online features were switched off", "too many redirects",
// "redirect to an address that is not allowed".
std::string_view redirect_refusal_text(RedirectRefusal reason) noexcept;

// The decision for one redirect: `visited` addresses are in the chain already (the first one
// included), `target` is where the answer points. Nothing when it may be followed.
std::optional<RedirectRefusal> redirect_policy(const std::atomic<bool>& online_switch,
                                               std::size_t visited, std::string_view target,
                                               std::span<const OnlineService> services);

}  // namespace zuno::online
