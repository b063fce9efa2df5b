/*
 * Sends a request, following redirects and repeating failed attempts, and returns the response or
 * the reason there is none. send_online_request checks the switch, the address and the pauses,
 * waits for its turn at the limiter, then lets run_attempt walk the hops. A failed attempt carries
 * a RetryClass, which decides whether the loop goes round again. Calls on one client affect each
 * other through its limiter and two pause maps, where an unreachable or rate-limited service is
 * noted so that later calls fail at once.
 */
#include "zuno/online/client/send_online_request.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "client/header_value.hpp"
#include "client/transport.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/online/client/allowed_service.hpp"
#include "zuno/online/client/retry_after.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr Duration kLongestSlowDown = 3600s;

// Final ends the call, Backoff waits a doubling delay, and Explicit waits what the service asked
// for.
enum class RetryClass { Final, Backoff, Explicit };

// One failed attempt: its error, and whether and how it may be repeated.
struct AttemptFailure {
    OnlineError error;
    RetryClass retry = RetryClass::Final;
    Duration explicit_wait{0};
};

using AttemptResult = std::expected<OnlineResponse, std::variant<AttemptFailure, RequestStopped>>;

AttemptFailure final_failure(OnlineError error) {
    return {.error = error};
}

MonotonicClock::TimePoint later_by(MonotonicClock::TimePoint now, Duration span) {
    return MonotonicClock::TimePoint(
        saturating_add(std::chrono::duration_cast<Duration>(now.time_since_epoch()), span));
}

// One attempt: the first address and then each redirect hop, all within one budget.
AttemptResult run_attempt(OnlineClient& client, const OnlineService& service,
                          const OnlineRequest& request, const ProgressFn& progress,
                          std::stop_token stop) {
    const OnlineClientConfig& config = client.config();
    const Duration budget = request.timeout.value_or(config.request_timeout);
    // Measured on the real steady clock, not on the client's MonotonicClock, which serves the
    // pauses and the limiter.
    const Steady::time_point started = Steady::now();
    std::string url = request.url;
    // The first address counts as visited, so redirect_policy sees 1 at the first redirect and 2
    // at the second.
    std::size_t visited = 1;
    for (;;) {
        const Duration spent = std::chrono::duration_cast<Duration>(Steady::now() - started);
        // Checked before each hop, so a hop's timeout is above zero. With a 10 s budget and 4 s
        // spent, the next hop gets 6 s.
        if (spent >= budget) {
            return std::unexpected(
                AttemptFailure{.error = OnlineError::timeout(), .retry = RetryClass::Backoff});
        }
        const detail::HopRequest hop{.url = url,
                                     .user_agent = config.user_agent,
                                     .accept = request.accept,
                                     .max_bytes = request.max_bytes,
                                     .reserve_bytes = request.reserve_bytes,
                                     .timeout = budget - spent,
                                     .connect_timeout = config.connect_timeout,
                                     .progress = progress,
                                     .stop = stop};
        detail::HopResult result = client.transport().run_hop(hop);
        using Kind = detail::HopResult::Kind;
        switch (result.kind) {
            case Kind::Body:
                return OnlineResponse{.body = std::move(result.body),
                                      .content_type = std::move(result.content_type),
                                      .status = result.status};
            case Kind::Stopped:
                return std::unexpected(RequestStopped{});
            case Kind::Refused:
                return std::unexpected(final_failure(result.error));
            case Kind::RateLimited: {
                // Without a Retry-After header the wait comes from backoff_wait; with one, even a
                // wait of 0 s is Explicit.
                const auto wait = retry_after_wait(result.retry_after);
                return std::unexpected(
                    AttemptFailure{.error = OnlineError::rate_limited(),
                                   .retry = wait ? RetryClass::Explicit : RetryClass::Backoff,
                                   .explicit_wait = wait.value_or(Duration::zero())});
            }
            case Kind::Redirect:
                // A result that tests true is a refusal and ends the call without a retry. The
                // target must be read here, before the move below.
                if (redirect_policy(client.online_switch(), visited, result.redirect_target,
                                    config.services)) {
                    return std::unexpected(final_failure(OnlineError::failed()));
                }
                url = std::move(result.redirect_target);
                ++visited;
                // Continues the outer loop; the break in the next case leaves only this switch and
                // goes on to the fault.
                continue;
            case Kind::Transport:
                break;
        }
        switch (result.fault) {
            case detail::TransportFault::Timeout:
                return std::unexpected(
                    AttemptFailure{.error = OnlineError::timeout(), .retry = RetryClass::Backoff});
            case detail::TransportFault::NotConnected:
                // The first address's service is marked, even when a redirect target failed.
                client.unreachable_until().set(
                    service.name,
                    later_by(client.monotonic_clock().now(), config.unreachable_pause));
                // Not retried: until the pause ends or another attempt succeeds, new calls for
                // this service fail before reaching the network.
                return std::unexpected(final_failure(OnlineError::unreachable()));
            case detail::TransportFault::Other:
                return std::unexpected(final_failure(OnlineError::failed()));
        }
        return std::unexpected(final_failure(OnlineError::failed()));
    }
}

Duration backoff_wait(Duration base, std::uint32_t retries) {
    // Doubles per retry: a 1 s base gives 1, 2 and 4 s for retries 0, 1 and 2. Shifting a 32-bit
    // one by 32 or more is undefined, so the factor stops at its maximum.
    const std::uint32_t factor =
        retries >= 32 ? std::numeric_limits<std::uint32_t>::max() : (std::uint32_t{1} << retries);
    return saturating_mul(base, factor);
}

std::uint64_t saturated_ms(Duration span) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
}

}  // namespace

std::expected<OnlineResponse, SendError> send_online_request(OnlineClient& client,
                                                             const OnlineRequest& request,
                                                             const ProgressFn& progress,
                                                             std::stop_token stop) {
    if (!client.switched_on()) {
        return std::unexpected(OnlineError::disabled());
    }
    auto matched = allowed_service(request.url, client.config().services);
    if (!matched) {
        return std::unexpected(OnlineError::url_rejected(matched.error()));
    }
    const OnlineService& service = *matched;
    const OnlineClientConfig& config = client.config();
    const MonotonicClock& clock = client.monotonic_clock();
    for (std::uint32_t retries = 0;; ++retries) {
        // Looked at again on each round, since the switch or a pause may have changed during the
        // last attempt.
        if (!client.switched_on()) {
            return std::unexpected(OnlineError::disabled());
        }
        if (is_service_paused(client.unreachable_until(), service.name, clock)) {
            return std::unexpected(OnlineError::unreachable());
        }
        if (is_service_paused(client.slowed_until(), service.name, clock)) {
            return std::unexpected(OnlineError::rate_limited());
        }
        // Covers both the ordinary pace and a retry delay set below; false is taken as a stop.
        if (!client.limiter().wait_for_turn(service.name, stop)) {
            return std::unexpected(RequestStopped{});
        }
        // The switch may have been turned off during the wait, and nothing must be sent then.
        if (!client.switched_on()) {
            return std::unexpected(OnlineError::disabled());
        }
        // libcurl checks no header value: anything but visible ASCII, space and tab (a line
        // break among it) is refused before a byte is sent.
        if (request.accept && !detail::is_header_value(*request.accept)) {
            return std::unexpected(OnlineError::failed());
        }
        AttemptResult attempt = run_attempt(client, service, request, progress, stop);
        if (attempt) {
            // An answer proves the service reachable, so its pause is lifted early; a slow-down is
            // left to run out.
            client.unreachable_until().erase(service.name);
            return std::move(*attempt);
        }
        if (std::holds_alternative<RequestStopped>(attempt.error())) {
            return std::unexpected(RequestStopped{});
        }
        const AttemptFailure failure = std::get<AttemptFailure>(attempt.error());
        if (failure.retry == RetryClass::Final) {
            return std::unexpected(failure.error);
        }
        const Duration wait = failure.retry == RetryClass::Explicit
                                  ? failure.explicit_wait
                                  : backoff_wait(config.retry_base_delay, retries);
        // A wait over the limit is not shortened: with a 30 s limit, Retry-After 120 ends the call
        // at once. Retries are counted from 0, so max_retries 3 allows four attempts.
        if (retries < config.max_retries && wait <= config.max_retry_wait) {
            domain::log::debug(
                "zuno_online::client", "online request will be retried",
                {{"service", service.name}, {"attempt", retries}, {"wait_ms", saturated_ms(wait)}});
            // The loop does not sleep; the delay is handed to the limiter and served in the next
            // wait_for_turn.
            client.limiter().defer_service(service.name, wait);
            continue;
        }
        if (failure.error.kind() == OnlineErrorKind::RateLimited) {
            // Keeps the pause between max_retry_wait and an hour: with a 30 s limit, 5 s becomes
            // 30 s, 120 s stays and 7200 s becomes 3600 s. The inner max keeps the upper bound
            // from falling below the lower, which std::clamp requires.
            const Duration window = std::clamp(wait, config.max_retry_wait,
                                               std::max(config.max_retry_wait, kLongestSlowDown));
            client.slowed_until().set(service.name, later_by(clock.now(), window));
        }
        return std::unexpected(failure.error);
    }
}

}  // namespace zuno::online
