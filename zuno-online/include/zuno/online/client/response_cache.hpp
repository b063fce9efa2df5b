#pragma once
// Where the online client keeps the answers of the services: an interface of the client's own,
// since this component does not reach the database; the application hands it an adapter over
// the `online_cache` table. The update client is built without one, so nothing it fetches is
// kept. Each operation reports a failure as the store's code text, which the cache's log lines
// carry; none of them fails a lookup.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::online {

class ResponseCacheStore {
  public:
    virtual ~ResponseCacheStore() = default;
    // The stored blob of `key` while it is fresh at `now_ms` and dated at most `ahead_ms` after
    // it; nothing otherwise.
    virtual std::expected<std::optional<std::string>, std::string> get(std::string_view key,
                                                                       std::int64_t now_ms,
                                                                       std::int64_t ahead_ms) = 0;
    // Writes the blob, replacing any earlier entry of the key whole.
    virtual std::expected<void, std::string> put(std::string_view key, std::string_view blob,
                                                 std::int64_t fetched_at_ms,
                                                 std::int64_t ttl_s) = 0;
    virtual std::expected<void, std::string> forget(std::string_view key) = 0;
};

}  // namespace zuno::online
