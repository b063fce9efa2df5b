/*
 * Decodes artist, album and top-track rows, matching result columns to struct members by name
 * rather than by position. Two tables pair each member with its column name, and both the
 * single-row functions and the collecting ones build a row decoder from them. The single-row
 * functions look the columns up on each call, while the collecting ones keep one decoder for the
 * whole statement. A top-track row is the shared track list row plus one more column. Errors go
 * back to the caller as they came, without a partly filled row.
 */
#include "artists/artist_row_decode.hpp"

#include <optional>

#include "lib/sqlite/rows.hpp"
#include "tracks/column_lookup.hpp"
#include "tracks/row_columns.hpp"
#include "tracks/track_row_decode.hpp"

namespace zuno::store::artists {
namespace {

using tracks::column;
using tracks::RowColumn;

using A = ArtistRow;
// Lookup is by name, so the order here need not follow the SELECT, but each name has to match an
// alias in the statement.
const std::array<RowColumn<A>, 8> kArtistColumns = {
    column<&A::artist_id>("artist_id"),
    column<&A::artist>("artist"),
    column<&A::sort_name>("sort_name"),
    column<&A::cover_hash>("cover_hash"),
    column<&A::track_count>("track_count"),
    column<&A::album_count>("album_count"),
    column<&A::appears_on_count>("appears_on_count"),
    column<&A::duration_ms>("duration_ms"),
};

using B = AlbumRow;
const std::array<RowColumn<B>, 9> kAlbumColumns = {
    column<&B::album_id>("album_id"),       column<&B::album>("album"),
    column<&B::artist>("artist"),           column<&B::artist_id>("artist_id"),
    column<&B::cover_hash>("cover_hash"),   column<&B::year>("year"),
    column<&B::track_count>("track_count"), column<&B::duration_ms>("duration_ms"),
    column<&B::folder>("folder"),
};

// The decoder is made inside the row callback, from the first row, and reused for the later ones.
// A statement without rows therefore looks up no columns, and a missing column goes unreported
// there.
template <class Row, std::size_t N>
std::expected<std::vector<Row>, sqlite::Error> collect_by_name(
    sqlite::Statement& statement, const std::array<RowColumn<Row>, N>& columns) {
    std::optional<tracks::RowDecoder<Row, N>> decoder;
    return sqlite::collect_rows(
        statement, [&](const sqlite::Statement& row) -> std::expected<Row, sqlite::Error> {
            if (!decoder) {
                auto made = tracks::RowDecoder<Row, N>::of(row, columns);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            return decoder->decode(row);
        });
}

// Expects the statement to stand on a row already. The column lookup is repeated per call, so many
// rows are cheaper through `collect_by_name`.
template <class Row, std::size_t N>
std::expected<Row, sqlite::Error> decode_one(const sqlite::Statement& statement,
                                             const std::array<RowColumn<Row>, N>& columns) {
    auto decoder = tracks::RowDecoder<Row, N>::of(statement, columns);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(statement);
}

}  // namespace

std::expected<ArtistRow, sqlite::Error> artist_row_from_db(const sqlite::Statement& statement) {
    return decode_one(statement, kArtistColumns);
}

std::expected<AlbumRow, sqlite::Error> album_row_from_db(const sqlite::Statement& statement) {
    return decode_one(statement, kAlbumColumns);
}

std::expected<ArtistTopTrackRow, sqlite::Error> artist_top_track_row_from_db(
    const sqlite::Statement& statement) {
    auto track = tracks::track_list_row_from_db(statement);
    if (!track)
        return std::unexpected(track.error());
    // Looked up by name too, so `plays` may stand anywhere among the track's columns.
    auto index = tracks::column_index(statement, "plays");
    if (!index)
        return std::unexpected(index.error());
    auto plays = statement.int64_at(*index);
    if (!plays)
        return std::unexpected(plays.error());
    return ArtistTopTrackRow{std::move(*track), *plays};
}

std::expected<std::vector<ArtistRow>, sqlite::Error> collect_artist_rows(
    sqlite::Statement& statement) {
    return collect_by_name(statement, kArtistColumns);
}

std::expected<std::vector<AlbumRow>, sqlite::Error> collect_album_rows(
    sqlite::Statement& statement) {
    return collect_by_name(statement, kAlbumColumns);
}

}  // namespace zuno::store::artists
