// The sidebar's rows: every live playlist with the counts of its stored items. The counts are
// summed here from narrow reads in one snapshot instead of joining every item to its wide track
// row: the durations of the present tracks from their duration index, then every item in track
// order, merged with them by id; only an item whose track is not present (missing, offline or
// gone) reads its track row; while the catalogue index is current, the present tracks are its
// own instead of a read. The answer is that of the playlist query (`playlist_rows_sql` over
// every playlist), row for row.
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_row_decode.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::store {
namespace {

// The live rows in sidebar order, their counts still 0.
constexpr std::string_view kLivePlaylistRows =
    "SELECT p.id AS id, p.name AS name, p.description AS description, "
    "p.kind = 'smart' AS smart, p.rules_json AS rules_json, p.sort_json AS sort_json, "
    "p.folder_id AS folder_id, p.pinned AS pinned, 0 AS track_count, "
    "0 AS unavailable_count, 0 AS duration_ms, "
    "p.created_at AS created_at, p.updated_at AS updated_at "
    "FROM playlists p WHERE p.deleted_at IS NULL ORDER BY p.position, p.id";

// Present tracks: the test is that of the present-rows indexes, so the planner reads the
// duration one alone (it holds both columns).
constexpr std::string_view kPresentTrackDurations =
    "SELECT t.id, t.duration_ms FROM tracks t "
    "WHERE +t.missing_since IS NULL AND +t.root_offline = 0";

// Any other track, by id.
constexpr std::string_view kOtherTrackDuration =
    "SELECT duration_ms, missing_since IS NOT NULL OR root_offline = 1 FROM tracks WHERE id = ?1";

constexpr std::string_view kItemsByTrack =
    "SELECT track_id, playlist_id FROM playlist_items INDEXED BY idx_playlist_items_track "
    "ORDER BY track_id";

struct TrackDuration {
    std::int64_t id = 0;
    std::int64_t duration_ms = 0;
    bool unavailable = false;
};

// The present tracks as the catalogue index holds them (ascending ids, the same test of
// presence).
std::vector<TrackDuration> indexed_durations(const index::SmartFacts& facts) {
    std::vector<TrackDuration> tracks;
    tracks.reserve(facts.ids.size());
    for (std::size_t i = 0; i < facts.ids.size(); ++i)
        tracks.push_back({facts.ids[i], facts.duration_ms[i], false});
    return tracks;
}

std::expected<std::vector<TrackDuration>, sqlite::Error> present_durations(
    sqlite::Connection& connection) {
    std::vector<TrackDuration> tracks;
    auto visited = sqlite::visit_rows(
        connection, kPresentTrackDurations,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            tracks.push_back({std::get<0>(*values), std::get<1>(*values), false});
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    std::ranges::sort(tracks, {}, &TrackDuration::id);
    return tracks;
}

// The track an item names, found among the present ones or else read by id; none when there is
// no such row.
class ItemTracks {
  public:
    ItemTracks(sqlite::Statement other, std::vector<TrackDuration> present)
        : other_(std::move(other)), present_(std::move(present)), next_(present_.begin()) {}

    // Ids are asked for in ascending order.
    std::expected<const TrackDuration*, sqlite::Error> find(std::int64_t id) {
        while (next_ != present_.end() && next_->id < id)
            ++next_;
        if (next_ != present_.end() && next_->id == id)
            return &*next_;
        if (last_other_ && last_other_->id == id)
            return &*last_other_;
        other_.reset();
        if (auto bound = other_.bind_all(id); !bound)
            return std::unexpected(bound.error());
        auto row = sqlite::optional_row(other_, sqlite::columns<std::int64_t, std::int64_t>());
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return nullptr;
        last_other_ = TrackDuration{id, std::get<0>(**row), std::get<1>(**row) != 0};
        return &*last_other_;
    }

  private:
    sqlite::Statement other_;
    std::vector<TrackDuration> present_;
    std::vector<TrackDuration>::const_iterator next_;
    std::optional<TrackDuration> last_other_;
};

// SUM's own refusal when a total leaves the 64-bit range.
std::expected<void, sqlite::Error> add_checked(std::int64_t& total, std::int64_t value) {
    if (__builtin_add_overflow(total, value, &total))
        return std::unexpected(sqlite::Error{SQLITE_ERROR, SQLITE_ERROR, "integer overflow"});
    return {};
}

// `facts`: the present tracks from the catalogue index, else (null) read here.
std::expected<std::vector<PlaylistRow>, sqlite::Error> rows_with_totals(
    sqlite::Connection& connection, const index::SmartFacts* facts) {
    auto statement = connection.prepare(kLivePlaylistRows);
    if (!statement)
        return std::unexpected(statement.error());
    auto rows = playlists::collect_playlist_rows(*statement);
    if (!rows)
        return std::unexpected(rows.error());
    std::unordered_map<std::int64_t, PlaylistRow*> by_id;
    for (auto& row : *rows)
        by_id.emplace(row.id, &row);

    auto present =
        facts ? std::expected<std::vector<TrackDuration>, sqlite::Error>(indexed_durations(*facts))
              : present_durations(connection);
    if (!present)
        return std::unexpected(present.error());
    auto other = connection.prepare(kOtherTrackDuration);
    if (!other)
        return std::unexpected(other.error());
    ItemTracks tracks(std::move(*other), std::move(*present));

    auto visited = sqlite::visit_rows(
        connection, kItemsByTrack,
        [&](const sqlite::Statement& item) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(item);
            if (!values)
                return std::unexpected(values.error());
            const auto [track_id, playlist_id] = *values;
            auto track = tracks.find(track_id);
            if (!track)
                return std::unexpected(track.error());
            if (*track == nullptr)
                return {};  // no such track: the item is not counted
            const auto found = by_id.find(playlist_id);
            if (found == by_id.end())
                return {};  // an item of a soft-deleted playlist
            PlaylistRow& row = *found->second;
            ++row.track_count;
            row.unavailable_count += (*track)->unavailable ? 1 : 0;
            return add_checked(row.duration_ms, (*track)->duration_ms);
        });
    if (!visited)
        return std::unexpected(visited.error());
    return rows;
}

}  // namespace

std::expected<std::vector<PlaylistRow>, StoreError> list_playlist_rows(const Store& store) {
    // The present tracks come from the catalogue index while it is current: they are those of
    // this read's state only when no commit landed before its end, else they are read here.
    const auto snapshot = index::current_snapshot(store);
    return ops::read(store, playlists::kPlaylistRowsReadFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<PlaylistRow>, sqlite::Error> {
                         // One snapshot for the rows, the tracks and the items.
                         auto transaction = sqlite::Transaction::begin(connection);
                         if (!transaction)
                             return std::unexpected(transaction.error());
                         auto rows = rows_with_totals(connection,
                                                      snapshot ? &snapshot->smart_facts : nullptr);
                         if (rows && snapshot && index::current_snapshot(store) != snapshot)
                             rows = rows_with_totals(connection, nullptr);
                         if (!rows)
                             return rows;
                         if (auto ended = transaction->commit(); !ended)
                             return std::unexpected(ended.error());
                         return rows;
                     });
}

}  // namespace zuno::store
