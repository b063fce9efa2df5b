/*
 * Reads the record rows for a list of track ids with one query, in the order of the ids. The ids
 * are bound as one JSON array, so the SQL text is the same for any number of them and is built
 * only once.
 */
#include "zuno/store/search_track_records.hpp"

#include <fmt/format.h>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/track_row_decode.hpp"

namespace zuno::store {

// The result can be shorter than `ids`, because an id without a track gives no row, while a
// repeated id gives its row again. A track without an album or album artist is kept, thanks to the
// left joins.
std::expected<std::vector<TrackRecordRow>, StoreError> search_track_records(
    const Store& store, std::span<const std::int64_t> ids) {
    if (ids.empty())
        return std::vector<TrackRecordRow>{};
    // `j.key` is the position in the array: the rows keep the ids' order without a sort.
    static const std::string sql = fmt::format(
        "SELECT {} FROM json_each(?1) j JOIN tracks t ON t.id = j.value"
        " LEFT JOIN albums al ON al.id = t.album_id"
        " LEFT JOIN artists aa ON aa.id = al.album_artist_id ORDER BY j.key",
        kTrackRecordColumns);
    const std::string array = ids_json_array(ids);
    return ops::read(store, "DB_SEARCH_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<TrackRecordRow>, sqlite::Error> {
                         auto statement = connection.prepare(sql);
                         if (!statement)
                             return std::unexpected(statement.error());
                         if (auto bound = statement->bind(1, array); !bound)
                             return std::unexpected(bound.error());
                         // The columns are looked up once, on the first row.
                         std::optional<tracks::TrackRecordDecoder> decoder;
                         return sqlite::collect_rows(
                             *statement,
                             [&decoder](const sqlite::Statement& row)
                                 -> std::expected<TrackRecordRow, sqlite::Error> {
                                 // Making the decoder needs a row to look at, so it waits for the
                                 // first one; with no rows none is made. It lives outside the
                                 // callback so that later rows reuse it.
                                 if (!decoder) {
                                     auto made = tracks::track_record_decoder(row);
                                     if (!made)
                                         return std::unexpected(made.error());
                                     decoder.emplace(std::move(*made));
                                 }
                                 return decoder->decode(row);
                             });
                     });
}

}  // namespace zuno::store
