// An artist's songs by name: present tracks with a main credit of an artist of that name
// (SQLite NOCASE: ASCII letters fold), in year, album, disc, track number and title order.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {

std::expected<std::vector<TrackRecordRow>, StoreError> artist_tracks_ordered(
    const Store& store, const std::string& name) {
    static const std::string sql =
        std::string(kTrackRecordSelect) +
        "\nWHERE t.missing_since IS NULL AND t.root_offline = 0 AND EXISTS (\n"
        " SELECT 1 FROM track_artists ta JOIN artists ar ON ar.id = ta.artist_id\n"
        " WHERE ta.track_id = t.id AND ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE)\n"
        "ORDER BY year, album, disc_no, track_no, title";
    return ops::read(
        store, "DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED", [&](sqlite::Connection& connection) {
            return sqlite::collect_rows(connection, sql, &tracks::track_row_from_db, name);
        });
}

}  // namespace zuno::store
