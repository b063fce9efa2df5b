#pragma once
// The decoders of the two track row shapes. Columns are found by name (extra columns are
// ignored); a missing column, a value of the wrong type or an out-of-range 32-bit integer is a
// decode error naming the column.
#include <expected>

#include "lib/sqlite/statement.hpp"
#include "tracks/row_columns.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::tracks {

using TrackRecordDecoder = RowDecoder<TrackRecordRow, 21>;
using TrackListDecoder = RowDecoder<TrackListRow, 18>;

std::expected<TrackRecordDecoder, sqlite::Error> track_record_decoder(
    const sqlite::Statement& statement);
std::expected<TrackListDecoder, sqlite::Error> track_list_decoder(
    const sqlite::Statement& statement);

// One row, finding the columns for this row alone.
std::expected<TrackRecordRow, sqlite::Error> track_row_from_db(const sqlite::Statement& statement);
std::expected<TrackListRow, sqlite::Error> track_list_row_from_db(
    const sqlite::Statement& statement);

// Step the statement to its end, decoding every list or record row with the columns found on
// the first row; they stop at the first error.
std::expected<std::vector<TrackListRow>, sqlite::Error> collect_track_list_rows(
    sqlite::Statement& statement);
std::expected<std::vector<TrackRecordRow>, sqlite::Error> collect_track_record_rows(
    sqlite::Statement& statement);

}  // namespace zuno::store::tracks
