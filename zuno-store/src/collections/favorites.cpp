/*
 * Writes and counts likes, which are rows of one favorites table keyed by entity name and entity
 * id. Changes run in a single write transaction over a sorted set of ids and report how many rows
 * really changed. Counts come from the current snapshot if there is one, else from a query that
 * read_favorite_counts runs on the connection it is given.
 */
#include "zuno/store/favorites.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/whole_list_reads.hpp"
#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kWriteFailed = "DB_FAVORITES_WRITE_FAILED";
constexpr std::string_view kReadFailed = "DB_FAVORITES_READ_FAILED";

// Liking selects the id from its kind's table, so an id the library does not hold inserts
// nothing; an existing like keeps its first time.
std::string like_statement(domain::FavoriteKindDto kind) {
    std::string sql =
        "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT ?1, id, ?2 FROM ";
    sql += domain::favorite_table(kind);
    sql += " WHERE id = ?3";
    return sql;
}

constexpr std::string_view kUnlike = "DELETE FROM favorites WHERE entity = ?1 AND entity_id = ?2";

// The joins drop likes whose track, album or artist row no longer exists. Tracks must also be
// present and on an online root, a condition that albums and artists do not have, so a liked track
// can leave the count and come back without its like being touched.
constexpr std::string_view kCounts =
    "SELECT (SELECT COUNT(*) FROM favorites f JOIN tracks t ON t.id = f.entity_id "
    "WHERE f.entity = 'track' AND t.missing_since IS NULL AND t.root_offline = 0), "
    "(SELECT COUNT(*) FROM favorites f JOIN albums a ON a.id = f.entity_id "
    "WHERE f.entity = 'album'), "
    "(SELECT COUNT(*) FROM favorites f JOIN artists a ON a.id = f.entity_id "
    "WHERE f.entity = 'artist')";

}  // namespace

std::expected<std::uint64_t, StoreError> set_favorites(const Store& store,
                                                       domain::FavoriteKindDto kind,
                                                       std::span<const std::int64_t> ids,
                                                       bool liked) {
    if (ids.empty())
        return 0;
    std::vector<std::int64_t> sorted(ids.begin(), ids.end());
    // unique removes only neighbouring duplicates, so the sort has to come first: 7, 3, 7 becomes
    // 3, 7.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const std::string sql = liked ? like_statement(kind) : std::string(kUnlike);
    const std::string_view entity = domain::wire::wire_name(kind);
    // Taken once, so all likes of one call carry the same time.
    const std::int64_t now = ops::now_unix_ms();
    return ops::write_transaction(
        store, kWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            auto statement = connection.prepare(sql);
            if (!statement)
                return std::unexpected(statement.error());
            std::uint64_t total = 0;
            for (const auto id : sorted) {
                // The one compiled statement serves every id, and SQLite refuses new bindings on a
                // statement that has been stepped until it is reset.
                statement->reset();
                // The argument lists differ because the id is ?3 when liking and ?2 when unliking,
                // where no time is bound.
                auto bound =
                    liked ? statement->bind_all(entity, now, id) : statement->bind_all(entity, id);
                if (!bound)
                    return std::unexpected(bound.error());
                if (auto ran = statement->run(); !ran)
                    return std::unexpected(ran.error());
                // Adds 0 for an id that is already in the wanted state. Liking 3, 7 and 99, with 3
                // already liked and 99 not in the library, gives 0 + 1 + 0 = 1.
                total += static_cast<std::uint64_t>(connection.changes());
            }
            return total;
        });
}

namespace catalog {

std::expected<domain::FavoriteCountsDto, sqlite::Error> read_favorite_counts(
    sqlite::Connection& connection) {
    auto row = sqlite::one_row(connection, kCounts, "the like counts",
                               sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
    if (!row)
        return std::unexpected(row.error());
    // Bound by position, so the order must follow the three subqueries of kCounts: tracks, albums,
    // artists.
    auto [tracks, albums, artists] = *row;
    return domain::FavoriteCountsDto{tracks, albums, artists};
}

}  // namespace catalog

std::expected<domain::FavoriteCountsDto, StoreError> favorite_counts(const Store& store) {
    if (const auto snapshot = index::current_snapshot(store))
        return snapshot->favorite_counts;
    return ops::read(store, kReadFailed, &catalog::read_favorite_counts);
}

}  // namespace zuno::store
