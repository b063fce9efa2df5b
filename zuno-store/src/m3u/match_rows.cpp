/*
 * Reads the tracks table in ascending id, either as decoded MatchTrackRow values or straight into
 * a TrackMatchIndexBuilder. On the second path the rows are counted, the builder is sized and its
 * builds are started before the first row is fed, so indexing overlaps the query. The index is
 * taken from the builder only after the read has succeeded.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "m3u/track_match_index_builder.hpp"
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

// The builder needs this order: on a repeated path the later row wins, and its id lists keep the
// order of arrival. add_index_row reads the columns by position, so the select list and its
// numbers 0 to 5 must change together.
constexpr std::string_view kMatchRowsSql =
    "SELECT id, file_key, path, title, artist_text, duration_ms FROM tracks ORDER BY id";

constexpr std::string_view kTrackCountSql = "SELECT count(*) FROM tracks";

// One row of kMatchRowsSql into the index: the texts read in place, a NULL key as an empty one.
std::expected<void, sqlite::Error> add_index_row(TrackMatchIndexBuilder& builder,
                                                 const sqlite::Statement& row) {
    auto id = row.int64_at(0);
    if (!id)
        return std::unexpected(id.error());
    std::string_view file_key;
    // The key build leaves out empty keys, so a track with a NULL key gets no entry there but is
    // still found by path, tail and title.
    if (!row.is_null(1)) {
        auto text = row.text_view_at(1);
        if (!text)
            return std::unexpected(text.error());
        file_key = *text;
    }
    auto path = row.text_view_at(2);
    if (!path)
        return std::unexpected(path.error());
    auto title = row.text_view_at(3);
    if (!title)
        return std::unexpected(title.error());
    auto artist = row.text_view_at(4);
    if (!artist)
        return std::unexpected(artist.error());
    auto duration_ms = row.int64_at(5);
    if (!duration_ms)
        return std::unexpected(duration_ms.error());
    // The views point into the statement's current row and die when it steps on; add copies the
    // texts before it returns.
    builder.add(*id, file_key, *path, *title, *artist, *duration_ms);
    return {};
}

}  // namespace

std::expected<std::vector<MatchTrackRow>, StoreError> load_match_track_rows(const Store& store) {
    return ops::read(store, "DB_PLAYLISTS_READ_FAILED", [&](sqlite::Connection& connection) {
        // The decoder needs a row to look its columns up by name, so the first row makes it and
        // the later ones reuse it.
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

std::expected<TrackMatchIndex, StoreError> load_track_match_index(const Store& store,
                                                                  const PostTask& post) {
    // The builds follow the rows from the first one; should the read fail, the builder stops
    // them and waits for them as it goes.
    std::optional<TrackMatchIndexBuilder> builder;
    // The builder is declared outside the lambda so that it outlives the transaction. A successful
    // read has always filled the optional, even when the table is empty, so finish can be called
    // on it.
    auto read = ops::read(
        store, "DB_PLAYLISTS_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            // One snapshot, so that the count sizing the rows and the tables is the rows' own.
            auto transaction = sqlite::Transaction::begin(connection);
            if (!transaction)
                return std::unexpected(transaction.error());
            auto count = sqlite::one_value<std::int64_t>(connection, kTrackCountSql, "no count");
            if (!count)
                return std::unexpected(count.error());
            // The clamp keeps a negative count from becoming an enormous size_t and with it an
            // impossible reservation.
            builder.emplace(static_cast<std::size_t>(std::max<std::int64_t>(*count, 0)));
            builder->start(post);
            auto rows = sqlite::visit_rows(
                connection, kMatchRowsSql,
                [&builder](const sqlite::Statement& row) { return add_index_row(*builder, row); });
            if (!rows)
                return std::unexpected(rows.error());
            return transaction->commit();
        });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return builder->finish();
}

}  // namespace zuno::store
