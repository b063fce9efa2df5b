#pragma once
// One GET as callers describe it, and what a successful one gives back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

inline constexpr std::uint64_t kDefaultMaxBytes = 1'048'576;

struct OnlineRequest {
    // The whole address, as the address builder wrote it.
    std::string url;
    // Replaces the client's request_timeout for this request's whole exchange.
    std::optional<Duration> timeout;
    // The largest body accepted.
    std::uint64_t max_bytes = kDefaultMaxBytes;
    // Room made for the body once, at its first piece (at most `max_bytes`): a caller that
    // knows the size spares the copies of a growing buffer. 0 lets the buffer grow.
    std::uint64_t reserve_bytes = 0;
    // The Accept header's value; absent, libcurl's "*/*" is sent.
    std::optional<std::string> accept;
};

struct OnlineResponse {
    // The whole body, never longer than the request's max_bytes.
    std::string body;
    // The Content-Type cut to 200 characters; absent when the header is missing or holds a byte
    // outside 0x20-0x7E other than tab.
    std::optional<std::string> content_type;
    // Always 200-299.
    std::uint16_t status = 0;
};

// Called after each body chunk is appended, with the total of body bytes in this attempt.
using ProgressFn = std::function<void(std::uint64_t)>;

// The caller's stop token ended the call; no pause entry was written.
struct RequestStopped {
    friend constexpr bool operator==(RequestStopped, RequestStopped) = default;
};

using SendError = std::variant<OnlineError, RequestStopped>;

}  // namespace zuno::online
