// The tracks that still need a lookup, and the counts behind the Library Health card.
#include <algorithm>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

// Present, with a title that is not blank. A title that starts above a space is not blank, so
// only the rare one that starts with a space or below it is trimmed (titles compare by bytes).
constexpr std::string_view kLookupCandidate =
    " t.missing_since IS NULL AND t.root_offline = 0"
    " AND (t.title >= '!' OR TRIM(t.title) <> '')";

// Of a candidate: no accepted match and no lookup after the cutoff (?1), asked track by track.
constexpr std::string_view kNotYetLookedUp =
    " AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'"
    " AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'))"
    " AND NOT EXISTS (SELECT 1 FROM online_match_tried mt WHERE mt.track_id = t.id"
    " AND mt.tried_at > ?1)";

const std::string& load_sql() {
    static const std::string sql =
        "SELECT t.id, t.path, t.title, COALESCE(("
        " SELECT group_concat(name, ', ') FROM ("
        " SELECT a.name AS name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id"
        " WHERE ta.track_id = t.id AND ta.role = 'main' ORDER BY ta.position, a.id)), ''),"
        " NULLIF(al.title, ''), t.duration_ms, t.track_total, t.year, t.mb_recording_id"
        " FROM tracks t LEFT JOIN albums al ON al.id = t.album_id WHERE" +
        std::string(kLookupCandidate) + std::string(kNotYetLookedUp) + " ORDER BY t.id LIMIT ?2";
    return sql;
}

std::expected<MatchTrackRow, sqlite::Error> match_track_row(const sqlite::Statement& statement) {
    auto row =
        sqlite::columns<std::int64_t, std::string, std::string, std::string,
                        std::optional<std::string>, std::int64_t, std::optional<std::int64_t>,
                        std::optional<std::int64_t>, std::optional<std::string>>()(statement);
    if (!row)
        return std::unexpected(row.error());
    auto& [id, path, title, artist, album, duration_ms, track_total, year, recording] = *row;
    return MatchTrackRow{id,
                         std::move(path),
                         std::move(title),
                         std::move(artist),
                         std::move(album),
                         duration_ms,
                         track_total,
                         year,
                         std::move(recording)};
}

}  // namespace

std::expected<std::vector<MatchTrackRow>, StoreError> load_tracks_to_match(const Store& store,
                                                                           std::int64_t limit,
                                                                           std::int64_t cutoff_ms) {
    const std::int64_t clamped = std::clamp<std::int64_t>(limit, 1, kMatchLoadLimitMax);
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, load_sql(), &match_track_row, cutoff_ms, clamped);
    });
}

const std::string& count_tracks_to_match_sql() {
    // The tracks that could need a lookup, less those an accepted match or a recent try takes
    // out, as ordered merges of the present-track index with the match tables in track order:
    // no track is probed (the try's time is kept off any index, so the tries come in key order).
    static const std::string sql =
        "SELECT COUNT(*) FROM (SELECT t.id FROM tracks t WHERE" + std::string(kLookupCandidate) +
        " EXCEPT SELECT m.local_id FROM online_matches m WHERE m.entity = 'track'"
        " AND m.status IN ('auto', 'confirmed')"
        " EXCEPT SELECT mt.track_id FROM online_match_tried mt WHERE +mt.tried_at > ?1"
        " ORDER BY 1)";
    return sql;
}

std::expected<std::int64_t, StoreError> count_tracks_to_match(const Store& store,
                                                              std::int64_t cutoff_ms) {
    const std::string& sql = count_tracks_to_match_sql();
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::one_row(connection, sql, "no count row", sqlite::column<std::int64_t>(0),
                               cutoff_ms);
    });
}

std::expected<MatchCounts, StoreError> match_counts(const Store& store) {
    return ops::read(
        store, kMatchesReadFailed,
        [](sqlite::Connection& connection) -> std::expected<MatchCounts, sqlite::Error> {
            auto row = sqlite::one_row(
                connection,
                // Each count a range of the status index, which holds the track ids too.
                "SELECT (SELECT COUNT(DISTINCT local_id) FROM online_matches WHERE entity ="
                " 'track' AND status = 'pending'), (SELECT COUNT(DISTINCT local_id) FROM"
                " online_matches WHERE entity = 'track' AND status IN ('auto', 'confirmed')),"
                " (SELECT COUNT(DISTINCT local_id) FROM online_matches WHERE entity = 'track'"
                " AND status = 'auto')",
                "no count row", sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
            if (!row)
                return std::unexpected(row.error());
            return MatchCounts{std::get<0>(*row), std::get<1>(*row), std::get<2>(*row)};
        });
}

}  // namespace zuno::store::matches
