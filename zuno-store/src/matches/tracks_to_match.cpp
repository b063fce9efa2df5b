// The tracks that still need a lookup, and the counts behind the Library Health card.
#include <algorithm>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

// The ids of the tracks that need a lookup for the cutoff (?1), ascending: the tracks without an
// accepted match that are present and titled, kept (tracks/lookup_lists.hpp) in track order with
// the time of their last lookup, less those looked up after the cutoff. The times are read off
// any index, so the walk stays in track order and stops at the limit.
constexpr std::string_view kToMatchIdsSql =
    "SELECT u.track_id AS id FROM online_match_unsettled u"
    " WHERE u.tried_at IS NULL OR +u.tried_at <= ?1 ORDER BY u.track_id";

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

const std::string& load_tracks_to_match_sql() {
    // The ids first (the merge stops at the limit), then each one's row, outermost in id order.
    static const std::string sql =
        "SELECT t.id, t.path, t.title, COALESCE(("
        " SELECT group_concat(name, ', ') FROM ("
        " SELECT a.name AS name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id"
        " WHERE ta.track_id = t.id AND ta.role = 'main' ORDER BY ta.position, a.id)), ''),"
        " NULLIF(al.title, ''), t.duration_ms, t.track_total, t.year, t.mb_recording_id"
        " FROM (" +
        std::string(kToMatchIdsSql) +
        " LIMIT ?2) w CROSS JOIN tracks t ON t.id = w.id LEFT JOIN albums al ON al.id = t.album_id"
        " ORDER BY w.id";
    return sql;
}

std::expected<std::vector<MatchTrackRow>, StoreError> load_tracks_to_match(const Store& store,
                                                                           std::int64_t limit,
                                                                           std::int64_t cutoff_ms) {
    const std::int64_t clamped = std::clamp<std::int64_t>(limit, 1, kMatchLoadLimitMax);
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, load_tracks_to_match_sql(), &match_track_row,
                                    cutoff_ms, clamped);
    });
}

const std::string& count_tracks_to_match_sql() {
    // All the listed tracks less the range of those looked up after the cutoff: a count of the
    // list's pages and a walk of the recent lookups' times only.
    static const std::string sql =
        "SELECT (SELECT COUNT(*) FROM online_match_unsettled)"
        " - (SELECT COUNT(*) FROM online_match_unsettled WHERE tried_at > ?1)";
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

const std::string& match_counts_sql() {
    // Each count walks a range of the status index in track order, so a track's rows are
    // grouped as they come; the accepted tracks merge the two accepted ranges.
    static const std::string sql =
        "SELECT (SELECT COUNT(*) FROM (SELECT local_id FROM online_matches"
        " WHERE entity = 'track' AND status = 'pending' GROUP BY local_id)),"
        " (SELECT COUNT(*) FROM (SELECT local_id FROM online_matches"
        " WHERE entity = 'track' AND status = 'auto' UNION SELECT local_id FROM online_matches"
        " WHERE entity = 'track' AND status = 'confirmed' ORDER BY 1)),"
        " (SELECT COUNT(*) FROM (SELECT local_id FROM online_matches"
        " WHERE entity = 'track' AND status = 'auto' GROUP BY local_id))";
    return sql;
}

std::expected<MatchCounts, StoreError> match_counts(const Store& store) {
    return ops::read(
        store, kMatchesReadFailed,
        [](sqlite::Connection& connection) -> std::expected<MatchCounts, sqlite::Error> {
            auto row = sqlite::one_row(connection, match_counts_sql(), "no count row",
                                       sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
            if (!row)
                return std::unexpected(row.error());
            return MatchCounts{std::get<0>(*row), std::get<1>(*row), std::get<2>(*row)};
        });
}

}  // namespace zuno::store::matches
