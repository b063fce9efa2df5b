/*
 * Turns the rows of a running statement into typed record and list rows. Two tables pair a result
 * column's name with the field it fills; a decoder made from a table and a statement finds the
 * columns, then decodes rows. The single-row functions make a decoder for each call, while the
 * collecting ones make it once and keep it for the rest of the result.
 */
#include "tracks/track_row_decode.hpp"

#include <optional>
#include <type_traits>

#include "lib/sqlite/rows.hpp"

namespace zuno::store::tracks {

namespace {

using R = TrackRecordRow;
// The names are the aliases that `kTrackRecordColumns` gives its expressions, such as
// `added_at_ms` for `t.added_at`. An alias changed on one side only still compiles and fails when
// a decoder is made or used. The array's size has to match the one in `TrackRecordDecoder`.
const std::array<RowColumn<R>, 21> kRecordColumns = {
    column<&R::id>("id"),
    column<&R::path>("path"),
    column<&R::title>("title"),
    column<&R::artist>("artist"),
    column<&R::album>("album"),
    column<&R::album_artist>("album_artist"),
    column<&R::composer>("composer"),
    column<&R::genre>("genre"),
    column<&R::year>("year"),
    column<&R::track_no>("track_no"),
    column<&R::track_total>("track_total"),
    column<&R::disc_no>("disc_no"),
    column<&R::disc_total>("disc_total"),
    column<&R::comment>("comment"),
    column<&R::duration_ms>("duration_ms"),
    column<&R::cover_hash>("cover_hash"),
    column<&R::added_at_ms>("added_at_ms"),
    column<&R::mtime_ms>("mtime_ms"),
    column<&R::size_bytes>("size_bytes"),
    column<&R::missing_since_ms>("missing_since_ms"),
    column<&R::file_key>("file_key"),
};

using L = TrackListRow;
// Matches the aliases of `kTrackListColumns`. `lossless`, `liked` and `unavailable` are worked out
// by that query and are not plain columns of the track.
const std::array<RowColumn<L>, 18> kListColumns = {
    column<&L::id>("id"),
    column<&L::title>("title"),
    column<&L::artist>("artist"),
    column<&L::album>("album"),
    column<&L::album_artist>("album_artist"),
    column<&L::genre>("genre"),
    column<&L::year>("year"),
    column<&L::track_no>("track_no"),
    column<&L::track_total>("track_total"),
    column<&L::disc_no>("disc_no"),
    column<&L::duration_ms>("duration_ms"),
    column<&L::cover_hash>("cover_hash"),
    column<&L::codec>("codec"),
    column<&L::lossless>("lossless"),
    column<&L::liked>("liked"),
    column<&L::rating>("rating"),
    column<&L::added_at_ms>("added_at_ms"),
    column<&L::unavailable>("unavailable"),
};

}  // namespace

std::expected<TrackRecordDecoder, sqlite::Error> track_record_decoder(
    const sqlite::Statement& statement) {
    return TrackRecordDecoder::of(statement, kRecordColumns);
}

std::expected<TrackListDecoder, sqlite::Error> track_list_decoder(
    const sqlite::Statement& statement) {
    return TrackListDecoder::of(statement, kListColumns);
}

// Looks the columns up again on every call, so a loop over many rows is better served by
// `collect_track_record_rows`.
std::expected<TrackRecordRow, sqlite::Error> track_row_from_db(const sqlite::Statement& statement) {
    auto decoder = track_record_decoder(statement);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(statement);
}

std::expected<TrackListRow, sqlite::Error> track_list_row_from_db(
    const sqlite::Statement& statement) {
    auto decoder = track_list_decoder(statement);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(statement);
}

namespace {

// `Row` cannot be deduced from the arguments, so callers name it; the decoder's type follows from
// what `make_decoder` returns.
template <typename Row, typename MakeDecoder>
std::expected<std::vector<Row>, sqlite::Error> collect_decoded(sqlite::Statement& statement,
                                                               MakeDecoder make_decoder) {
    using Decoder =
        typename std::invoke_result_t<MakeDecoder, const sqlite::Statement&>::value_type;
    // Starts empty because the decoder is made from the first row. A result without rows never
    // makes one, so a missing column goes unreported there.
    std::optional<Decoder> decoder;
    return sqlite::collect_rows(
        statement, [&](const sqlite::Statement& row) -> std::expected<Row, sqlite::Error> {
            // The decoder lives outside the lambda and is captured by reference: 1000 rows cost
            // one column lookup and 1000 decodes. A failed lookup is returned as that row's error.
            if (!decoder) {
                auto made = make_decoder(row);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            return decoder->decode(row);
        });
}

}  // namespace

std::expected<std::vector<TrackListRow>, sqlite::Error> collect_track_list_rows(
    sqlite::Statement& statement) {
    return collect_decoded<TrackListRow>(statement, &track_list_decoder);
}

std::expected<std::vector<TrackRecordRow>, sqlite::Error> collect_track_record_rows(
    sqlite::Statement& statement) {
    return collect_decoded<TrackRecordRow>(statement, &track_record_decoder);
}

}  // namespace zuno::store::tracks
