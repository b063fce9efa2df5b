// The count of a live smart playlist's matches: the rules' query in its counting form, cut to
// the rules' own limit afterwards.
#include <algorithm>

#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "zuno/store/smart_playlists.hpp"

namespace zuno::store {

std::expected<std::int64_t, StoreError> smart_playlist_count(ConnectionPool& pool,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock) {
    // Rules that fail validation are refused before any SQL is built or a connection is asked for.
    if (auto valid = domain::validate_rules(rules); !valid)
        return std::unexpected(StoreError::rules(valid.error()));
    SqlBuilder sql;
    // The statement carries no LIMIT, because `COUNT(*)` yields a single row and a LIMIT would cut
    // that row, not the matches behind it.
    smart::build_smart_query(sql, "COUNT(*)", rules, clock ? clock() : ops::now_unix_ms(), false);
    auto count = ops::on_pool(
        pool, "DB_PLAYLISTS_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            auto statement = query::prepare_built(connection, sql);
            if (!statement)
                return std::unexpected(statement.error());
            return sqlite::one_value<std::int64_t>(*statement, "the match count");
        });
    if (!count)
        return count;
    // With a limit of 100, 500 matches count as 100 and 40 stay 40. The order is irrelevant, since
    // only the number is returned.
    if (rules.sort.limit)
        return std::min(*count, static_cast<std::int64_t>(*rules.sort.limit));
    return *count;
}

}  // namespace zuno::store
