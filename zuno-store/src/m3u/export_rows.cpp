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

// The rows of distinct ids given in ascending order, so that the reads walk the table forwards
// (in playlist order they jump about it); they are put in playlist order afterwards.
constexpr std::string_view kExportRowsSql =
    "SELECT t.id, t.path, t.artist_text, t.title, t.duration_ms FROM json_each(?1) j"
    " JOIN tracks t ON t.id = j.value";

// The distinct ids in ascending order, and for each given id the index of its own.
struct DistinctIds {
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> index_of;  // by position in the ids given
};

DistinctIds distinct_ids(std::span<const std::int64_t> ids) {
    std::vector<std::pair<std::int64_t, std::uint32_t>> by_id;
    by_id.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        by_id.emplace_back(ids[i], static_cast<std::uint32_t>(i));
    }
    std::sort(by_id.begin(), by_id.end());
    DistinctIds out;
    out.index_of.resize(ids.size());
    for (const auto& [id, position] : by_id) {
        if (out.ids.empty() || out.ids.back() != id) {
            out.ids.push_back(id);
        }
        out.index_of[position] = static_cast<std::uint32_t>(out.ids.size() - 1);
    }
    return out;
}

// The rows found for the distinct ids, by the ids' indexes.
struct FoundRows {
    std::vector<ExportRow> rows;
    std::vector<bool> found;
};

}  // namespace

std::expected<std::vector<ExportRow>, StoreError> load_export_rows(
    const Store& store, std::span<const std::int64_t> ids) {
    if (ids.empty()) {
        return std::vector<ExportRow>{};
    }
    const DistinctIds distinct = distinct_ids(ids);
    const std::string array = ids_json_array(distinct.ids);
    auto found = ops::read(
        store, "DB_PLAYLISTS_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<FoundRows, sqlite::Error> {
            auto statement = connection.prepare(kExportRowsSql);
            if (!statement)
                return std::unexpected(statement.error());
            if (auto bound = statement->bind(1, array); !bound)
                return std::unexpected(bound.error());
            FoundRows out{std::vector<ExportRow>(distinct.ids.size()),
                          std::vector<bool>(distinct.ids.size(), false)};
            // The columns are found by name once, on the first row.
            std::optional<tracks::RowDecoder<ExportRow, 4>> decoder;
            std::size_t next = 0;  // the rows come in the array's order: each is the next id's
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
                    while (next < distinct.ids.size() && distinct.ids[next] < *id) {
                        ++next;  // an id without a track
                    }
                    std::size_t at = next;
                    if (at == distinct.ids.size() || distinct.ids[at] != *id) {
                        // Out of the array's order after all: found by its value.
                        at = static_cast<std::size_t>(
                            std::lower_bound(distinct.ids.begin(), distinct.ids.end(), *id) -
                            distinct.ids.begin());
                        if (at == distinct.ids.size() || distinct.ids[at] != *id)
                            return {};  // not one of the ids asked for
                    } else {
                        ++next;
                    }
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
    std::vector<std::uint32_t> uses(distinct.ids.size(), 0);
    for (const std::uint32_t at : distinct.index_of) {
        ++uses[at];
    }
    std::vector<ExportRow> rows;
    rows.reserve(ids.size());
    for (const std::uint32_t at : distinct.index_of) {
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
