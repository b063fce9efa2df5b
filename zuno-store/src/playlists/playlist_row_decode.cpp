/*
 * Turns rows of the playlist query into `PlaylistRow` values by matching column names to fields
 * through one fixed table. A decoder is first resolved against a statement's columns and then
 * applied to a row; the single-row function does both on each call, while the collecting one keeps
 * its decoder for the rows that follow. Both the aggregate query and the sidebar's plain query
 * must therefore yield these names.
 */
#include "playlists/playlist_row_decode.hpp"

#include <array>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "tracks/row_columns.hpp"

namespace zuno::store::playlists {
namespace {

using P = PlaylistRow;
using tracks::column;
const std::array<tracks::RowColumn<P>, 13> kPlaylistRowColumns = {
    column<&P::id>("id"),
    column<&P::name>("name"),
    column<&P::description>("description"),
    column<&P::smart>("smart"),
    column<&P::rules_json>("rules_json"),
    column<&P::sort_json>("sort_json"),
    column<&P::folder_id>("folder_id"),
    column<&P::pinned>("pinned"),
    column<&P::track_count>("track_count"),
    column<&P::unavailable_count>("unavailable_count"),
    column<&P::duration_ms>("duration_ms"),
    column<&P::created_at>("created_at"),
    column<&P::updated_at>("updated_at"),
};

using PlaylistRowDecoder = tracks::RowDecoder<PlaylistRow, 13>;

}  // namespace

std::expected<PlaylistRow, sqlite::Error> playlist_row_from_db(const sqlite::Statement& statement) {
    auto decoder = PlaylistRowDecoder::of(statement, kPlaylistRowColumns);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(statement);
}

std::expected<std::vector<PlaylistRow>, sqlite::Error> collect_playlist_rows(
    sqlite::Statement& statement) {
    // The columns are looked up once, on the first row.
    std::optional<PlaylistRowDecoder> decoder;
    return sqlite::collect_rows(
        statement,
        [&decoder](const sqlite::Statement& row) -> std::expected<PlaylistRow, sqlite::Error> {
            // Made inside the callback, so a statement without rows never resolves its columns and
            // yields an empty list even if a column is missing.
            if (!decoder) {
                auto made = PlaylistRowDecoder::of(row, kPlaylistRowColumns);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            return decoder->decode(row);
        });
}

}  // namespace zuno::store::playlists
