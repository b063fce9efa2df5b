#include "zuno/store/ratings.hpp"

#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

// One statement: the ids expand through json_each and join `tracks`, so ids without a track
// give no row. "WHERE true" makes SQLite read the conflict clause as an upsert rather than as
// part of the join; an equal value is not written and not counted.
constexpr std::string_view kSetRatings =
    "INSERT INTO ratings (track_id, stars, updated_at) "
    "SELECT t.id, ?1, ?2 FROM json_each(?3) j JOIN tracks t ON t.id = j.value WHERE true "
    "ON CONFLICT (track_id) DO UPDATE SET stars = excluded.stars, updated_at = excluded.updated_at "
    "WHERE ratings.stars <> excluded.stars";

}  // namespace

std::expected<std::uint64_t, StoreError> set_ratings(const Store& store,
                                                     std::span<const std::int64_t> ids,
                                                     std::uint8_t half_stars) {
    const std::int64_t now_ms = ops::now_unix_ms();
    const std::string ids_json = ids_json_array(ids);
    return ops::write(
        store, "DB_RATINGS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            if (auto ran = connection.run(kSetRatings, std::int64_t{half_stars}, now_ms, ids_json);
                !ran)
                return std::unexpected(ran.error());
            return static_cast<std::uint64_t>(connection.changes());
        });
}

}  // namespace zuno::store
