/*
 * Marks missing tracks as forgotten, or takes the mark back, with one UPDATE over a JSON array of
 * ids, and returns how many rows changed. The WHERE clauses decide which ids take effect, so
 * unknown ids and tracks that are not missing are passed over without an error.
 */
#include "zuno/store/forget_missing.hpp"

#include <string>

#include "ops/operation.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kHealthWriteFailed = "DB_HEALTH_WRITE_FAILED";

// A mark older than missing_since no longer counts: with missing_since 200, a forgotten_at of 100
// is set anew and one of 300 is left alone.
constexpr std::string_view kForgetMissing =
    "UPDATE tracks SET forgotten_at = ?1\n"
    "WHERE missing_since IS NOT NULL\n"
    "AND (forgotten_at IS NULL OR forgotten_at < missing_since)\n"
    "AND id IN (SELECT value FROM json_each(?2))";

// Clears only a mark that still counts, so an older one stays and adds nothing to the result.
constexpr std::string_view kUnforgetMissing =
    "UPDATE tracks SET forgotten_at = NULL\n"
    "WHERE missing_since IS NOT NULL\n"
    "AND forgotten_at IS NOT NULL\n"
    "AND forgotten_at >= missing_since\n"
    "AND id IN (SELECT value FROM json_each(?1))";

template <class... Args>
std::expected<std::uint64_t, StoreError> changed_rows(const Store& store, std::string_view sql,
                                                      const Args&... args) {
    return ops::write(
        store, kHealthWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            if (auto done = connection.run(sql, args...); !done) {
                return std::unexpected(done.error());
            }
            // Read straight after the statement, as SQLite's count is that of the connection's
            // latest change.
            return static_cast<std::uint64_t>(connection.changes());
        });
}

}  // namespace

std::expected<std::uint64_t, StoreError> forget_missing_tracks(const Store& store,
                                                               std::span<const std::int64_t> ids,
                                                               std::int64_t now_ms) {
    return changed_rows(store, kForgetMissing, now_ms, ids_json_array(ids));
}

std::expected<std::uint64_t, StoreError> unforget_missing_tracks(
    const Store& store, std::span<const std::int64_t> ids) {
    return changed_rows(store, kUnforgetMissing, ids_json_array(ids));
}

}  // namespace zuno::store
