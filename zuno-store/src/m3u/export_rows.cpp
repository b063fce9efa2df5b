#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The rows of distinct ids, sought in ascending id so that the reads walk the table forwards
// (in playlist order they jump about it); they are put in playlist order afterwards.
constexpr std::string_view kExportRowsSql =
    "SELECT t.id, t.path, t.artist_text, t.title, t.duration_ms FROM tracks t"
    " WHERE t.id IN (SELECT value FROM json_each(?1))";

// The rows found for sorted distinct ids, by the ids' positions.
struct FoundRows {
    std::vector<ExportRow> rows;
    std::vector<bool> found;
};

std::size_t position_of(std::span<const std::int64_t> sorted, std::int64_t id) {
    return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), id) -
                                    sorted.begin());
}

}  // namespace

std::expected<std::vector<ExportRow>, StoreError> load_export_rows(
    const Store& store, std::span<const std::int64_t> ids) {
    if (ids.empty()) {
        return std::vector<ExportRow>{};
    }
    std::vector<std::int64_t> distinct(ids.begin(), ids.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::string array = ids_json_array(distinct);
    auto found = ops::read(
        store, "DB_PLAYLISTS_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<FoundRows, sqlite::Error> {
            auto statement = connection.prepare(kExportRowsSql);
            if (!statement)
                return std::unexpected(statement.error());
            if (auto bound = statement->bind(1, array); !bound)
                return std::unexpected(bound.error());
            FoundRows out{std::vector<ExportRow>(distinct.size()),
                          std::vector<bool>(distinct.size(), false)};
            // The columns are found by name once, on the first row.
            std::optional<tracks::RowDecoder<ExportRow, 4>> decoder;
            auto visited = sqlite::visit_rows(
                *statement,
                [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                    if (!decoder) {
                        auto made = tracks::RowDecoder<ExportRow, 4>::of(row, kExportRowColumns);
                        if (!made)
                            return std::unexpected(made.error());
                        decoder.emplace(std::move(*made));
                    }
                    auto id = row.int64_at(0);
                    if (!id)
                        return std::unexpected(id.error());
                    auto decoded = decoder->decode(row);
                    if (!decoded)
                        return std::unexpected(decoded.error());
                    const std::size_t at = position_of(distinct, *id);
                    out.rows[at] = std::move(*decoded);
                    out.found[at] = true;
                    return {};
                });
            if (!visited)
                return std::unexpected(visited.error());
            return out;
        });
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    // Each row goes where its ids stand; the last of them takes it, the others a copy.
    std::vector<std::uint32_t> uses(distinct.size(), 0);
    for (const std::int64_t id : ids) {
        ++uses[position_of(distinct, id)];
    }
    std::vector<ExportRow> rows;
    rows.reserve(ids.size());
    for (const std::int64_t id : ids) {
        const std::size_t at = position_of(distinct, id);
        if (!found->found[at]) {
            continue;
        }
        if (--uses[at] == 0) {
            rows.push_back(std::move(found->rows[at]));
        } else {
            rows.push_back(found->rows[at]);
        }
    }
    return rows;
}

}  // namespace zuno::store
