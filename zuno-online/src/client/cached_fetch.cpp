/*
 * Answers a request from the client's response cache when it can, and otherwise sends it and
 * remembers the outcome. fetch_json_cached looks up the key, then calls send_online_request, and
 * stores either the body or a note that the service answered 404. The caller gets a body, an empty
 * optional for not found, or an error. A null cache turns reads into misses and writes into
 * nothing, and store failures are only logged, so cache trouble costs a request but does not fail
 * the fetch.
 */
#include "zuno/online/client/cached_fetch.hpp"

#include <chrono>
#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

#include "zuno/domain/log.hpp"
#include "zuno/online/client/send_online_request.hpp"

namespace zuno::online {
namespace {

// The first byte of a stored blob tells an answer from a remembered 404, so even an empty body is
// stored as one byte. Changing either value makes entries already stored read wrongly.
constexpr char kAnswerMark = 1;
constexpr char kNotFoundMark = 0;

void log_cache_failure(std::string_view message, const std::string& code) {
    domain::log::warn(kOnlineClientLogTarget, std::string(message), {{"code", code}});
}

// The stored body, or a miss; a stored body that fails the check is forgotten first.
std::optional<CachedAnswer> usable_entry(const OnlineClient& client, std::string_view key,
                                         const AnswerCheck& check) {
    auto entry = cache_get(client, key);
    if (entry && entry->kind == CachedAnswer::Kind::Answer && !check(entry->body)) {
        cache_forget(client, key);
        return std::nullopt;
    }
    return entry;
}

}  // namespace

// Rounds down to whole seconds: 1500 ms gives 1, while 999 ms or a negative lifetime gives 0.
std::int64_t cache_lifetime_seconds(Duration lifetime) noexcept {
    if (lifetime <= Duration::zero()) {
        return 0;
    }
    // Duration's range (nanoseconds in 64 bits) keeps the seconds well inside int64.
    return std::chrono::duration_cast<std::chrono::seconds>(lifetime).count();
}

std::optional<CachedAnswer> cache_get(const OnlineClient& client, std::string_view key) {
    ResponseCacheStore* cache = client.cache();
    if (cache == nullptr) {
        return std::nullopt;
    }
    auto blob = cache->get(key, client.clock().now_ms(), kCacheDayAheadMs);
    if (!blob) {
        log_cache_failure("online cache read failed", blob.error());
        return std::nullopt;
    }
    // The outer result says whether the read worked, the inner optional whether the key was there.
    // An empty blob has no mark, and front() below needs at least one byte.
    if (!*blob || (*blob)->empty()) {
        return std::nullopt;
    }
    const std::string& bytes = **blob;
    if (bytes.front() == kAnswerMark) {
        return CachedAnswer{CachedAnswer::Kind::Answer, bytes.substr(1)};
    }
    if (bytes.front() == kNotFoundMark) {
        return CachedAnswer{CachedAnswer::Kind::NotFound, {}};
    }
    // An unknown mark counts as a miss, so the caller fetches afresh.
    return std::nullopt;
}

void cache_put(const OnlineClient& client, std::string_view key, const std::string* body,
               Duration lifetime) {
    ResponseCacheStore* cache = client.cache();
    if (cache == nullptr) {
        return;
    }
    std::string blob;
    if (body != nullptr) {
        blob.reserve(body->size() + 1);
        blob.push_back(kAnswerMark);
        blob.append(*body);
    } else {
        blob.push_back(kNotFoundMark);
    }
    auto stored = cache->put(key, blob, client.clock().now_ms(), cache_lifetime_seconds(lifetime));
    if (!stored) {
        log_cache_failure("online cache write failed", stored.error());
    }
}

void cache_forget(const OnlineClient& client, std::string_view key) {
    ResponseCacheStore* cache = client.cache();
    if (cache == nullptr) {
        return;
    }
    if (auto forgotten = cache->forget(key); !forgotten) {
        log_cache_failure("online cache write failed", forgotten.error());
    }
}

std::expected<std::optional<std::string>, OnlineError> fetch_json_cached(
    OnlineClient& client, const OnlineRequest& request, std::string_view key,
    Duration answer_lifetime, Duration not_found_lifetime, const AnswerCheck& check) {
    if (auto entry = usable_entry(client, key, check)) {
        if (entry->kind == CachedAnswer::Kind::NotFound) {
            return std::optional<std::string>{};
        }
        return std::optional<std::string>(std::move(entry->body));
    }
    auto sent = send_online_request(client, request, [](std::uint64_t) {});
    if (!sent) {
        const auto* error = std::get_if<OnlineError>(&sent.error());
        if (error == nullptr) {
            // No stop token was given, so a stop cannot end the call; counted as a failure.
            return std::unexpected(OnlineError::failed());
        }
        // Only a 404 is remembered; other errors are returned uncached, so the next call tries the
        // service again.
        if (error->status_code() == std::uint16_t{404}) {
            cache_put(client, key, nullptr, not_found_lifetime);
            return std::optional<std::string>{};
        }
        return std::unexpected(*error);
    }
    // The same check guards fresh and cached bodies, so a body that fails is neither stored nor
    // returned.
    if (!check(sent->body)) {
        return std::unexpected(OnlineError::unreadable());
    }
    // A larger answer is still returned, just not kept. The store must come before the move below
    // empties the body.
    if (sent->body.size() <= kLargestCachedAnswer) {
        cache_put(client, key, &sent->body, answer_lifetime);
    }
    return std::optional<std::string>(std::move(sent->body));
}

std::expected<std::optional<std::string>, OnlineError> fetch_bytes_cached(
    OnlineClient& client, const OnlineRequest& request, std::string_view key,
    Duration answer_lifetime, Duration not_found_lifetime) {
    return fetch_json_cached(client, request, key, answer_lifetime, not_found_lifetime,
                             [](std::string_view body) { return looks_like_image(body); });
}

bool looks_like_image(std::string_view bytes) noexcept {
    constexpr std::string_view jpeg("\xFF\xD8\xFF", 3);
    constexpr std::string_view png("\x89PNG\r\n\x1A\n", 8);
    if (bytes.starts_with(jpeg) || bytes.starts_with(png)) {
        return true;
    }
    // A WebP file has RIFF in bytes 0-3, a length in 4-7 and WEBP in 8-11; 13 asks for at least
    // one byte after that header.
    return bytes.size() >= 13 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

bool json_has_member(std::string_view bytes, std::string_view name) {
    // Strict parse: only white space may follow the value; a failure is no exception here.
    const auto value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return false;
    }
    // A top-level error member rejects the object whatever its value, so {"error":null,"id":1}
    // gives false even when asked for id.
    if (value.contains("error")) {
        return false;
    }
    return value.contains(std::string(name));
}

}  // namespace zuno::online
