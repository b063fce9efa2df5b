/*
 * Reads the full details of one track, and the sources of its lyrics. The SELECT joins the shared
 * record columns with the extra ones, and the row function decodes the two groups separately
 * before merging them into one row. An unknown id is not an error: the details come back as an
 * empty optional and the sources as an empty list. Both queries report failures under the same
 * code.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/track_details.hpp"

namespace zuno::store {

namespace {

using DetailsRow = TrackDetailsRow;
// The columns beyond the shared record, decoded by name after it.
const std::array<tracks::RowColumn<DetailsRow>, 16> kDetailsExtraColumns = {
    tracks::column<&DetailsRow::date_text>("date_text"),
    tracks::column<&DetailsRow::bpm>("bpm"),
    tracks::column<&DetailsRow::compilation>("compilation"),
    tracks::column<&DetailsRow::container>("container"),
    tracks::column<&DetailsRow::codec>("codec"),
    tracks::column<&DetailsRow::bitrate_kbps>("bitrate_kbps"),
    tracks::column<&DetailsRow::sample_rate_hz>("sample_rate_hz"),
    tracks::column<&DetailsRow::bit_depth>("bit_depth"),
    tracks::column<&DetailsRow::channels>("channels"),
    tracks::column<&DetailsRow::rg_track_gain_db>("rg_track_gain_db"),
    tracks::column<&DetailsRow::rg_track_peak>("rg_track_peak"),
    tracks::column<&DetailsRow::rg_album_gain_db>("rg_album_gain_db"),
    tracks::column<&DetailsRow::rg_album_peak>("rg_album_peak"),
    tracks::column<&DetailsRow::isrc>("isrc"),
    tracks::column<&DetailsRow::mb_recording_id>("mb_recording_id"),
    tracks::column<&DetailsRow::unavailable>("unavailable"),
};

// Decodes the same row twice, once for the shared record and once for the extra columns. The first
// error from either ends the read, so a half-filled row is never returned.
std::expected<TrackDetailsRow, sqlite::Error> track_details_row_from_db(
    const sqlite::Statement& row) {
    auto record = tracks::track_row_from_db(row);
    if (!record)
        return std::unexpected(record.error());
    // The 16 must equal the size of `kDetailsExtraColumns`. An added column needs an entry there,
    // the new count in both places and an alias in the SELECT below.
    auto extras = tracks::RowDecoder<DetailsRow, 16>::of(row, kDetailsExtraColumns);
    if (!extras)
        return std::unexpected(extras.error());
    auto details = extras->decode(row);
    if (!details)
        return std::unexpected(details.error());
    // The extra columns do not include the record, so it is moved in once both decodes have
    // succeeded.
    details->record = std::move(*record);
    return std::move(*details);
}

}  // namespace

std::expected<std::optional<TrackDetailsRow>, StoreError> find_track_details(const Store& store,
                                                                             std::int64_t id) {
    // Built on the first call and reused; C++ guarantees that only one thread initialises it. The
    // AS names must match those in `kDetailsExtraColumns`, because the columns are found by name.
    // The left joins keep a track that has no album, or whose album has no artist. `unavailable`
    // is 1 when the file is marked missing or its root is offline, so a null `missing_since` with
    // `root_offline` at 1 still gives 1.
    static const std::string sql =
        "SELECT " + std::string(kTrackRecordColumns) +
        ",\n t.date_text AS date_text, t.bpm AS bpm, t.compilation AS compilation,\n"
        " t.container AS container, t.codec AS codec, t.bitrate_kbps AS bitrate_kbps,\n"
        " t.sample_rate_hz AS sample_rate_hz, t.bit_depth AS bit_depth, t.channels AS channels,\n"
        " t.rg_track_gain_db AS rg_track_gain_db, t.rg_track_peak AS rg_track_peak,\n"
        " t.rg_album_gain_db AS rg_album_gain_db, t.rg_album_peak AS rg_album_peak,\n"
        " t.isrc AS isrc, t.mb_recording_id AS mb_recording_id,\n"
        " (t.missing_since IS NOT NULL OR t.root_offline = 1) AS unavailable\n"
        " FROM tracks t\n"
        " LEFT JOIN albums al ON al.id = t.album_id\n"
        " LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
        " WHERE t.id = ?1 LIMIT 1";
    return ops::read(store, "DB_FIND_TRACK_BY_ID_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<TrackDetailsRow>, sqlite::Error> {
                         return sqlite::optional_row(connection, sql, track_details_row_from_db,
                                                     id);
                     });
}

std::expected<std::vector<std::string>, StoreError> track_lyrics_sources(const Store& store,
                                                                         std::int64_t id) {
    // A track without lyrics and an id that does not exist give the same empty list. The sort
    // fixes the order, which SQLite otherwise leaves open.
    return ops::read(store, "DB_FIND_TRACK_BY_ID_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<std::string>, sqlite::Error> {
                         return sqlite::collect_rows(
                             connection,
                             "SELECT source FROM lyrics WHERE track_id = ?1 ORDER BY "
                             "source",
                             sqlite::column<std::string>(0), id);
                     });
}

}  // namespace zuno::store
