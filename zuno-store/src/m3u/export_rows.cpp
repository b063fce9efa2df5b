#include <array>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

using ExportRow = domain::m3u::TrackExportRow;
using tracks::column;

const std::array<tracks::RowColumn<ExportRow>, 4> kExportRowColumns = {
    column<&ExportRow::path>("path"),
    column<&ExportRow::artist_text>("artist_text"),
    column<&ExportRow::title>("title"),
    column<&ExportRow::duration_ms>("duration_ms"),
};

constexpr std::string_view kExportRowsSql =
    "SELECT t.path, t.artist_text, t.title, t.duration_ms FROM json_each(?1) j"
    " JOIN tracks t ON t.id = j.value ORDER BY j.key";

}  // namespace

std::expected<std::vector<ExportRow>, StoreError> load_export_rows(
    const Store& store, std::span<const std::int64_t> ids) {
    if (ids.empty()) {
        return std::vector<ExportRow>{};
    }
    const std::string array = ids_json_array(ids);
    return ops::read(store, "DB_PLAYLISTS_READ_FAILED", [&](sqlite::Connection& connection) {
        // The columns are found by name once, on the first row.
        std::optional<tracks::RowDecoder<ExportRow, 4>> decoder;
        return sqlite::collect_rows(
            connection, kExportRowsSql,
            [&decoder](const sqlite::Statement& row) -> std::expected<ExportRow, sqlite::Error> {
                if (!decoder) {
                    auto made = tracks::RowDecoder<ExportRow, 4>::of(row, kExportRowColumns);
                    if (!made)
                        return std::unexpected(made.error());
                    decoder.emplace(std::move(*made));
                }
                return decoder->decode(row);
            },
            array);
    });
}

}  // namespace zuno::store
