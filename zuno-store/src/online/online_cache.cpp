/*
 * Keeps blobs by key in the table `online_cache`, each with its fetch time in milliseconds and its
 * lifetime in seconds. A put replaces what the key held, and a get hands out a value only within
 * its lifetime but does not delete an expired one. Removing rows is left to separate calls, which
 * go by expiry, by a byte budget, by key, or take everything. The clock is not read here: callers
 * pass the time, and should use the same time base throughout.
 */
#include "zuno/store/online_cache.hpp"

#include <cstddef>
#include <span>
#include <vector>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {
namespace {

// Prepares `sql`, binds the named values and runs `use` on the bound statement.
template <class Use, class... Ts>
auto with_named_statement(sqlite::Connection& connection, std::string_view sql, Use&& use,
                          const sqlite::Named<Ts>&... params)
    -> std::invoke_result_t<Use&, sqlite::Statement&> {
    // The statement lives only until this function returns, so `use` must return values of its own
    // and no references into the statement. Its result must be an expected that can carry a
    // sqlite::Error, since prepare and bind errors are returned through the same type.
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_named(params...); !bound)
        return std::unexpected(bound.error());
    return use(*statement);
}

// Built from pointer and length, so zero bytes inside the value are kept.
std::string blob_text(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Runs a delete or upsert bound by name and gives the rows it changed.
template <class... Ts>
std::expected<std::int64_t, sqlite::Error> changed_rows(sqlite::Connection& connection,
                                                        std::string_view sql,
                                                        const sqlite::Named<Ts>&... params) {
    if (auto done = connection.run_named(sql, params...); !done)
        return std::unexpected(done.error());
    // Must be read straight after the statement on the same connection, because the next change
    // would replace the count.
    return connection.changes();
}

}  // namespace

std::expected<std::optional<std::string>, StoreError> online_cache_get(const Store& store,
                                                                       std::string_view key,
                                                                       std::int64_t now_ms,
                                                                       std::int64_t ahead_ms) {
    return ops::read(
        store, kOnlineCacheReadFailed,
        [&](sqlite::Connection& connection)
            -> std::expected<std::optional<std::string>, sqlite::Error> {
            // A row expires at fetched_at + ttl_s * 1000: fetched at 10000 with a lifetime of 5
            // seconds, it is returned at 14999 and no longer at 15000. The second condition
            // refuses rows dated too far ahead, as after a clock was set back: with now 10000 and
            // ahead 1000, a fetch time of 11000 passes and 11001 does not.
            auto row = with_named_statement(
                connection,
                R"sql(SELECT value FROM online_cache WHERE key = :key AND fetched_at + ttl_s * 1000 > :now AND fetched_at <= :now + :ahead)sql",
                [](sqlite::Statement& statement) {
                    return sqlite::optional_row(statement,
                                                sqlite::column<std::vector<std::byte>>(0));
                },
                sqlite::named("key", key), sqlite::named("now", now_ms),
                sqlite::named("ahead", ahead_ms));
            if (!row)
                return std::unexpected(row.error());
            // A missing key, an expired row and one dated too far ahead all look the same to the
            // caller: no value and no error.
            if (!*row)
                return std::optional<std::string>{};
            return std::optional<std::string>(blob_text(**row));
        });
}

std::expected<void, StoreError> online_cache_put(const Store& store, std::string_view key,
                                                 std::string_view blob, std::int64_t fetched_at_ms,
                                                 std::int64_t ttl_s) {
    // Bound as a blob and not as text, because SQLite's LENGTH counts bytes for a blob but
    // characters for text, and the trim and size queries add up those lengths. This is a view of
    // the caller's buffer and not a copy.
    const sqlite::Blob bytes{std::as_bytes(std::span(blob.data(), blob.size()))};
    return ops::write(
        store, kOnlineCacheWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            // The time and lifetime are replaced along with the value, so a second put starts a
            // new lifetime.
            return connection.run_named(
                R"sql(INSERT INTO online_cache (key, value, fetched_at, ttl_s) VALUES (:key, :value, :fetched_at, :ttl_s) ON CONFLICT(key) DO UPDATE SET value = excluded.value, fetched_at = excluded.fetched_at, ttl_s = excluded.ttl_s)sql",
                sqlite::named("key", key), sqlite::named("value", bytes),
                sqlite::named("fetched_at", fetched_at_ms), sqlite::named("ttl_s", ttl_s));
        });
}

// Forgetting a key that is not stored succeeds too, and the caller is not told the difference.
std::expected<void, StoreError> online_cache_forget(const Store& store, std::string_view key) {
    return ops::write(store, kOnlineCacheWriteFailed,
                      [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
                          return connection.run_named(
                              R"sql(DELETE FROM online_cache WHERE key = :key)sql",
                              sqlite::named("key", key));
                      });
}

std::expected<std::int64_t, StoreError> online_cache_purge(const Store& store,
                                                           std::int64_t now_ms) {
    // The exact opposite of the expiry test in the get, so a row goes from the very millisecond at
    // which it is no longer returned. Rows dated ahead stay until their own lifetime has passed.
    return ops::write(store, kOnlineCacheWriteFailed, [&](sqlite::Connection& connection) {
        return changed_rows(
            connection, R"sql(DELETE FROM online_cache WHERE fetched_at + ttl_s * 1000 <= :now)sql",
            sqlite::named("now", now_ms));
    });
}

std::expected<std::int64_t, StoreError> online_cache_trim(const Store& store,
                                                          std::int64_t budget_bytes) {
    // Adds up the sizes from the newest row to the oldest and deletes the rows whose running sum
    // is over the budget. With sizes 40, 50 and 30 and a budget of 100 the sums are 40, 90 and
    // 120, so only the oldest goes. A newest row larger than the budget is deleted together with
    // all older ones. The key breaks ties between equal times, so each row has its own sum.
    return ops::write(store, kOnlineCacheWriteFailed, [&](sqlite::Connection& connection) {
        return changed_rows(
            connection,
            R"sql(DELETE FROM online_cache WHERE key IN (SELECT key FROM (SELECT key, SUM(LENGTH(value)) OVER (ORDER BY fetched_at DESC, key) AS running FROM online_cache) WHERE running > :budget))sql",
            sqlite::named("budget", budget_bytes));
    });
}

std::expected<OnlineCacheSize, StoreError> online_cache_size(const Store& store) {
    return ops::read(
        store, kOnlineCacheReadFailed,
        [](sqlite::Connection& connection) -> std::expected<OnlineCacheSize, sqlite::Error> {
            // SUM over no rows is NULL, so COALESCE is needed for an empty cache to read as 0
            // bytes. Only the values are measured, not the keys or the table's overhead.
            auto row = sqlite::one_row(
                connection,
                R"sql(SELECT COUNT(*), COALESCE(SUM(LENGTH(value)), 0) FROM online_cache)sql",
                "no count row", sqlite::columns<std::int64_t, std::int64_t>());
            if (!row)
                return std::unexpected(row.error());
            return OnlineCacheSize{std::get<0>(*row), std::get<1>(*row)};
        });
}

std::expected<std::int64_t, StoreError> online_cache_clear(const Store& store) {
    return ops::write(
        store, kOnlineCacheWriteFailed,
        [](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            if (auto done = connection.run(R"sql(DELETE FROM online_cache)sql"); !done)
                return std::unexpected(done.error());
            // SQLite counts the deleted rows for a DELETE without a WHERE as well, so this is the
            // number of entries the cache held.
            return connection.changes();
        });
}

}  // namespace zuno::store
