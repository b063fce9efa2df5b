// An artist's songs by name: present tracks with a main credit of an artist of that name
// (SQLite NOCASE: ASCII letters fold), in year, album, disc, track number and title order.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {

std::expected<std::vector<TrackRecordRow>, StoreError> artist_tracks_ordered(
    const Store& store, const std::string& name) {
    // The credited tracks are found from the artist's credits rather than by testing every
    // present track for one (the same set: a track is in when any main credit names the artist).
    static const std::string sql =
        std::string(kTrackRecordSelect) +
        "\nWHERE t.missing_since IS NULL AND t.root_offline = 0 AND t.id IN (\n"
        " SELECT ta.track_id FROM track_artists ta JOIN artists ar ON ar.id = ta.artist_id\n"
        " WHERE ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE)\n"
        "ORDER BY year, album, disc_no, track_no, title";
    return ops::read(store, "DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<TrackRecordRow>, sqlite::Error> {
                         auto statement = connection.prepare(sql);
                         if (!statement)
                             return std::unexpected(statement.error());
                         if (auto bound = statement->bind(1, name); !bound)
                             return std::unexpected(bound.error());
                         return tracks::collect_track_record_rows(*statement);
                     });
}

}  // namespace zuno::store
