// The reading half of the playlist store: one playlist's completed row, a playlist's
// kind and stored rules, and its track ids in playlist order.
#include <algorithm>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_row_decode.hpp"
#include "playlists/playlist_rows_sql.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kSourceOfPlaylist =
    "SELECT kind, rules_json, sort_json FROM playlists WHERE id = ?1 AND deleted_at IS NULL";

constexpr std::string_view kNameOfPlaylist =
    "SELECT name FROM playlists WHERE id = ?1 AND deleted_at IS NULL";

// Deleted playlists are not filtered here; `load_playlist_source` has ruled them out before this
// runs. The id breaks ties between equal positions, so that consecutive pages neither repeat nor
// drop an entry of an unchanged playlist.
constexpr std::string_view kStoredTrackIds =
    "SELECT track_id FROM playlist_items WHERE playlist_id = ?1 ORDER BY position, id "
    "LIMIT ?2 OFFSET ?3";

}  // namespace

// Reads the stored row first, then lets `playlist_summary` complete it with reads of its own once
// that read has ended. An empty optional means that the playlist is missing or soft-deleted; a
// failed read or summary is an error instead.
std::expected<std::optional<PlaylistSummary>, StoreError> fetch_playlist_row(
    const Store& store, std::int64_t playlist_id, const SmartClock& clock) {
    const std::string sql = playlists::playlist_rows_sql(playlists::PlaylistRowsScope::One);
    auto row =
        ops::read(store, playlists::kPlaylistRowsReadFailed, [&](sqlite::Connection& connection) {
            return sqlite::optional_row(connection, sql, &playlists::playlist_row_from_db,
                                        playlist_id);
        });
    if (!row)
        return std::unexpected(std::move(row.error()));
    if (!*row)
        return std::optional<PlaylistSummary>{};
    auto summary = playlist_summary(store, **row, clock);
    if (!summary)
        return std::unexpected(std::move(summary.error()));
    return std::optional<PlaylistSummary>(std::move(*summary));
}

std::expected<std::optional<std::string>, StoreError> fetch_playlist_name(
    const Store& store, std::int64_t playlist_id) {
    return ops::read(store, playlists::kPlaylistRowsReadFailed,
                     [&](sqlite::Connection& connection) {
                         return sqlite::optional_row(connection, kNameOfPlaylist,
                                                     sqlite::column<std::string>(0), playlist_id);
                     });
}

// Sorts a playlist into one of three outcomes: missing (or soft-deleted), manual, or smart with
// its parsed rules and their two original texts. Unlike the summary, which falls back to the
// stored items when the rules do not read, this returns the reader's error.
std::expected<PlaylistItemsSource, StoreError> load_playlist_source(const Store& store,
                                                                    std::int64_t playlist_id) {
    auto row =
        ops::read(store, playlists::kPlaylistRowsReadFailed, [&](sqlite::Connection& connection) {
            return sqlite::optional_row(connection, kSourceOfPlaylist,
                                        sqlite::columns<std::string, std::optional<std::string>,
                                                        std::optional<std::string>>(),
                                        playlist_id);
        });
    if (!row)
        return std::unexpected(std::move(row.error()));
    if (!*row)
        return MissingPlaylist{};
    auto& [kind, rules_json, sort_json] = **row;
    // Any kind other than 'smart' counts as manual, and its rule texts are not looked at.
    if (kind != "smart")
        return ManualPlaylist{};
    // A NULL text is passed on as the empty text, which the reader refuses.
    SmartPlaylistSource source{.rules = {},
                               .rules_json = rules_json.value_or(std::string()),
                               .sort_json = sort_json.value_or(std::string())};
    auto rules = deserialize_stored_rules(source.rules_json, source.sort_json);
    if (!rules)
        return std::unexpected(std::move(rules.error()));
    source.rules = std::move(*rules);
    return source;
}

// Resolves the source first, because it decides where the ids come from: a live smart playlist is
// evaluated now, while a manual one or a smart one that is not live is read from its stored items.
// A missing playlist gives an empty optional, an existing one without entries an empty vector.
std::expected<std::optional<std::vector<std::int64_t>>, StoreError> load_playlist_track_ids(
    const Store& store, std::int64_t playlist_id, std::int64_t offset, std::int64_t limit,
    const SmartClock& clock) {
    using Ids = std::optional<std::vector<std::int64_t>>;
    auto source = load_playlist_source(store, playlist_id);
    if (!source)
        return std::unexpected(std::move(source.error()));
    if (std::holds_alternative<MissingPlaylist>(*source))
        return Ids{};
    // The requested window goes to the smart query as given; the bounds below apply to stored
    // items alone.
    if (const auto* smart = std::get_if<SmartPlaylistSource>(&*source);
        smart && smart->rules.sort.live) {
        auto ids = smart_playlist_track_ids(store, smart->rules, offset, limit, clock);
        if (!ids)
            return std::unexpected(std::move(ids.error()));
        return Ids(std::move(*ids));
    }
    // SQLite takes a negative LIMIT as no limit, so the window is held between 1 and the page
    // maximum. A limit of 0 with offset -5 reads one id from the start.
    const std::int64_t window = std::clamp<std::int64_t>(limit, 1, kMaxTrackIdsPage);
    const std::int64_t from = std::max<std::int64_t>(offset, 0);
    auto ids =
        ops::read(store, playlists::kPlaylistRowsReadFailed, [&](sqlite::Connection& connection) {
            return sqlite::collect_rows(connection, kStoredTrackIds,
                                        sqlite::column<std::int64_t>(0), playlist_id, window, from);
        });
    if (!ids)
        return std::unexpected(std::move(ids.error()));
    return Ids(std::move(*ids));
}

}  // namespace zuno::store
