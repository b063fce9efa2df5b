#include <array>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::store {
namespace {

using tracks::column;

const std::array<tracks::RowColumn<MatchTrackRow>, 6> kMatchRowColumns = {
    column<&MatchTrackRow::id>("id"),
    column<&MatchTrackRow::file_key>("file_key"),
    column<&MatchTrackRow::path>("path"),
    column<&MatchTrackRow::title>("title"),
    column<&MatchTrackRow::artist_text>("artist_text"),
    column<&MatchTrackRow::duration_ms>("duration_ms"),
};

constexpr std::string_view kMatchRowsSql =
    "SELECT id, file_key, path, title, artist_text, duration_ms FROM tracks ORDER BY id";

}  // namespace

std::expected<std::vector<MatchTrackRow>, StoreError> load_match_track_rows(const Store& store) {
    return ops::read(store, "DB_PLAYLISTS_READ_FAILED", [&](sqlite::Connection& connection) {
        std::optional<tracks::RowDecoder<MatchTrackRow, 6>> decoder;
        return sqlite::collect_rows(
            connection, kMatchRowsSql,
            [&decoder](
                const sqlite::Statement& row) -> std::expected<MatchTrackRow, sqlite::Error> {
                if (!decoder) {
                    auto made = tracks::RowDecoder<MatchTrackRow, 6>::of(row, kMatchRowColumns);
                    if (!made)
                        return std::unexpected(made.error());
                    decoder.emplace(std::move(*made));
                }
                return decoder->decode(row);
            });
    });
}

}  // namespace zuno::store
