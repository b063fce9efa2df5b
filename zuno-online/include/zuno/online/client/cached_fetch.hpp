#pragma once
// The response cache over the client's store, and the cached fetch every service client uses.
//
// A stored entry is a blob whose first byte says what it is: 1 and the answer's body byte for
// byte, or the single byte 0 for a service's 404. Any other first byte, or an empty blob, is
// treated as absent. Times are the client's wall clock; an entry is served while fresh and
// dated at most a day ahead of the clock. Answers longer than 2 MiB are handed back but never
// stored. A failing cache is logged (target `zuno_online::client`, field `code`) and never
// fails a lookup: it counts as a miss, and a failed write is ignored.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_request.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

inline constexpr std::uint64_t kLargestCachedAnswer = 2'097'152;
inline constexpr std::int64_t kCacheDayAheadMs = 86'400'000;
inline constexpr std::string_view kOnlineClientLogTarget = "zuno_online::client";

// What a read of the cache found.
struct CachedAnswer {
    enum class Kind { Answer, NotFound };
    Kind kind = Kind::Answer;
    std::string body;  // the answer's body; empty for a not-found
};

// The entry of `key`, or nothing usable (no store, no fresh entry, a broken blob, a failed read).
std::optional<CachedAnswer> cache_get(const OnlineClient& client, std::string_view key);
// Stores the body, or a not-found when `body` is null, for `lifetime` (whole seconds kept).
void cache_put(const OnlineClient& client, std::string_view key, const std::string* body,
               Duration lifetime);
void cache_forget(const OnlineClient& client, std::string_view key);

// The whole seconds of a lifetime, the fraction dropped; never below zero.
std::int64_t cache_lifetime_seconds(Duration lifetime) noexcept;

// Whether an answer's body is usable; a stored body that is not is deleted and fetched again,
// and a fresh one that is not gives `Unreadable`.
using AnswerCheck = std::function<bool(std::string_view body)>;

// A stored usable answer or not-found without a request; otherwise the request (blocking: call
// it on a blocking pool's thread), whose 404 is stored as a not-found for `not_found_lifetime`
// and whose usable answer is stored for `answer_lifetime`. Gives the body, nothing for not
// found, or the request's `OnlineError`. It does not look at the switch itself: a stored answer
// is served while online access is off.
std::expected<std::optional<std::string>, OnlineError> fetch_json_cached(
    OnlineClient& client, const OnlineRequest& request, std::string_view key,
    Duration answer_lifetime, Duration not_found_lifetime, const AnswerCheck& check);

// The same for pictures, checked by `looks_like_image`.
std::expected<std::optional<std::string>, OnlineError> fetch_bytes_cached(
    OnlineClient& client, const OnlineRequest& request, std::string_view key,
    Duration answer_lifetime, Duration not_found_lifetime);

// True for bytes that begin with a JPEG, PNG or WebP signature.
bool looks_like_image(std::string_view bytes) noexcept;

// True when the bytes are one JSON object (only white space after it) that has the member
// `name` and no member "error".
bool json_has_member(std::string_view bytes, std::string_view name);

}  // namespace zuno::online
