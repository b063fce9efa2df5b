#pragma once
// The statements of the `online_cache` table: one row per cache key, the stored entry as a blob
// (its first byte says what it is; the online client reads it), when it was written
// (`fetched_at`, milliseconds since the epoch) and its lifetime in whole seconds (`ttl_s`).
// A failed read is `Failed` with "DB_ONLINE_CACHE_READ_FAILED"; a failed write, delete, purge,
// trim or clear is `Failed` with "DB_ONLINE_CACHE_WRITE_FAILED".
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::string_view kOnlineCacheReadFailed = "DB_ONLINE_CACHE_READ_FAILED";
inline constexpr std::string_view kOnlineCacheWriteFailed = "DB_ONLINE_CACHE_WRITE_FAILED";

// The blob stored under `key` while it is fresh at `now_ms` (fetched_at + ttl_s × 1000 > now)
// and dated at most `ahead_ms` after `now_ms`; nothing otherwise. The blob's bytes are held in
// a string.
std::expected<std::optional<std::string>, StoreError> online_cache_get(const Store& store,
                                                                       std::string_view key,
                                                                       std::int64_t now_ms,
                                                                       std::int64_t ahead_ms);

// Writes the entry, replacing any earlier one of the key whole.
std::expected<void, StoreError> online_cache_put(const Store& store, std::string_view key,
                                                 std::string_view blob, std::int64_t fetched_at_ms,
                                                 std::int64_t ttl_s);

std::expected<void, StoreError> online_cache_forget(const Store& store, std::string_view key);

// Deletes every entry that is no longer fresh at `now_ms`; the number of rows deleted.
std::expected<std::int64_t, StoreError> online_cache_purge(const Store& store, std::int64_t now_ms);

// Keeps the newest entries (by fetched_at, ties by key ascending) while their blob lengths add
// up to at most `budget_bytes`, and deletes the rest; the number of rows deleted.
std::expected<std::int64_t, StoreError> online_cache_trim(const Store& store,
                                                          std::int64_t budget_bytes);

struct OnlineCacheSize {
    std::int64_t entries = 0;
    std::int64_t bytes = 0;  // the blobs' lengths added up; keys and other columns not counted
    bool operator==(const OnlineCacheSize&) const = default;
};

// On the read pool.
std::expected<OnlineCacheSize, StoreError> online_cache_size(const Store& store);

// Deletes every entry on the write pool; the number of rows deleted.
std::expected<std::int64_t, StoreError> online_cache_clear(const Store& store);

}  // namespace zuno::store
