// The Home screen's own reads. The source kinds are a fixed text of the statement; only the
// limit, the cutoff and the current time are bound.
#include <algorithm>

#include "artists/artist_row_decode.hpp"
#include "catalog/album_row_sql.hpp"
#include "catalog/whole_list_reads.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/home_store.hpp"

namespace zuno::store {
namespace {

// Zero and negative limits become 1. This matters in SQL, where SQLite reads a negative LIMIT as
// no limit at all.
std::int64_t clamp_home_limit(std::int64_t limit) {
    return std::clamp<std::int64_t>(limit, 1, 500);
}

// Runs one of the album statements and collects its rows. The args fill ?1, ?2 and so on in the
// order given, so a caller has to list them as the statement numbers them.
template <class... Args>
std::expected<std::vector<AlbumRow>, StoreError> read_home_albums(const Store& store,
                                                                  const std::string& sql,
                                                                  const Args&... args) {
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::with_statement(
            connection, sql,
            [](sqlite::Statement& statement) { return artists::collect_album_rows(statement); },
            args...);
    });
}

}  // namespace

// The innermost query takes only the newest ?1 * 16 events with a usable source, so grouping works
// on a bounded slice: a limit of 10 looks at 160 events. When a few sources fill that slice, the
// result can hold fewer rows than the limit. The outer layers keep the latest start of each source
// and sort by it, with kind and id settling ties.
std::string recent_play_sources_sql() {
    return "SELECT source_kind, source_id FROM (\n"
           "SELECT source_kind, source_id, MAX(started_at) AS last_at FROM (\n"
           "SELECT source_kind, source_id, started_at FROM play_events\n"
           "WHERE source_kind IN ('album', 'artist', 'playlist') AND source_id IS NOT NULL\n"
           "ORDER BY started_at DESC LIMIT ?1 * 16\n"
           ")\n"
           "GROUP BY source_kind, source_id\n"
           ")\n"
           "ORDER BY last_at DESC, source_kind, source_id\n"
           "LIMIT ?1";
}

// An album needs at least ?1 plays over its joined tracks and a latest play strictly before ?2.
// Tracks without a statistics row drop out through the inner join. COALESCE makes an album with no
// recorded play time count as last played at 0, since a null would fail the comparison.
std::string rediscover_albums_sql() {
    return std::string(catalog::kAlbumRowColumns) + "FROM albums al\n" +
           std::string(catalog::kAlbumArtistJoin) + std::string(catalog::kPresentTracksJoin) +
           "JOIN track_play_stats s ON s.track_id = t.id\n"
           "GROUP BY al.id\n"
           "HAVING SUM(s.play_count) >= ?1 AND COALESCE(MAX(s.last_played_at), 0) < ?2\n"
           "ORDER BY SUM(s.play_count) DESC, MAX(s.last_played_at) ASC, al.id\n"
           "LIMIT ?3";
}

// Times are in milliseconds and unixepoch takes seconds, hence the division by 1000. Month and day
// have to be equal and the year lower, both in local time: a play on this date a year ago counts,
// one from this morning does not. Grouping inside days leaves one row per album, so the later join
// to tracks is not multiplied by the number of plays.
std::string on_this_day_albums_sql() {
    return "WITH days AS (\n"
           "SELECT pt.album_id AS album_id, MAX(pe.started_at) AS last_at\n"
           "FROM play_events pe JOIN tracks pt ON pt.id = pe.track_id\n"
           "WHERE pe.counted = 1 AND pt.album_id IS NOT NULL\n"
           "AND strftime('%m-%d', pe.started_at / 1000, 'unixepoch', 'localtime') =\n"
           "strftime('%m-%d', ?1 / 1000, 'unixepoch', 'localtime')\n"
           "AND strftime('%Y', pe.started_at / 1000, 'unixepoch', 'localtime') <\n"
           "strftime('%Y', ?1 / 1000, 'unixepoch', 'localtime')\n"
           "GROUP BY pt.album_id\n"
           ")\n" +
           std::string(catalog::kAlbumRowColumns) +
           "FROM days d JOIN albums al ON al.id = d.album_id\n" +
           std::string(catalog::kAlbumArtistJoin) + std::string(catalog::kPresentTracksJoin) +
           "GROUP BY al.id\n"
           "ORDER BY d.last_at DESC, al.id\n"
           "LIMIT ?2";
}

// The left join keeps tracks without an album in the track count and duration, while
// COUNT(DISTINCT) skips their null album and artist. SUM over no rows is null, so COALESCE lets an
// empty library report 0.
std::string library_totals_sql() {
    return "SELECT COUNT(*), COUNT(DISTINCT t.album_id), COUNT(DISTINCT al.album_artist_id),\n"
           "CAST(COALESCE(SUM(t.duration_ms), 0) AS INTEGER)\n"
           "FROM tracks t LEFT JOIN albums al ON al.id = t.album_id\n"
           "WHERE t.missing_since IS NULL AND t.root_offline = 0";
}

std::expected<std::vector<PlaySourceRef>, StoreError> recent_play_sources(const Store& store,
                                                                          std::int64_t limit) {
    static const std::string sql = recent_play_sources_sql();
    // The clamped value is bound once as ?1 and serves both the inner slice and the final limit.
    const std::int64_t clamped = clamp_home_limit(limit);
    return ops::read(store, "DB_HISTORY_READ_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(
            connection, sql,
            [](const sqlite::Statement& row) -> std::expected<PlaySourceRef, sqlite::Error> {
                auto values = sqlite::columns<std::string, std::int64_t>()(row);
                if (!values)
                    return std::unexpected(values.error());
                // The text is moved out of the tuple, which is local to this call and not read
                // again.
                return PlaySourceRef{std::move(std::get<0>(*values)), std::get<1>(*values)};
            },
            clamped);
    });
}

std::expected<std::vector<AlbumRow>, StoreError> rediscover_albums(const Store& store,
                                                                   std::int64_t cutoff_ms,
                                                                   std::int64_t limit) {
    // The snapshot and the statement get the same minimum, cutoff and clamped limit. A change to
    // the selection rule has to be made on both paths, or the result would depend on whether a
    // snapshot exists.
    if (const auto snapshot = index::current_snapshot(store))
        return index::rediscover_from(*snapshot, kRediscoverMinPlays, cutoff_ms,
                                      clamp_home_limit(limit));
    static const std::string sql = rediscover_albums_sql();
    return read_home_albums(store, sql, kRediscoverMinPlays, cutoff_ms, clamp_home_limit(limit));
}

std::expected<std::vector<AlbumRow>, StoreError> on_this_day_albums(const Store& store,
                                                                    std::int64_t now_ms,
                                                                    std::int64_t limit) {
    // A snapshot alone is not enough: without plays_by_day the statement below answers instead.
    if (const auto snapshot = index::current_snapshot(store); snapshot && snapshot->plays_by_day) {
        // Today's local date as the statement takes it, then the index's plays of that day.
        using Date = std::tuple<std::optional<std::string>, std::optional<std::string>>;
        // Letting SQLite work out the date keeps one local-time rule for both paths. The columns
        // are optional because strftime gives null for a time it cannot represent.
        auto today = ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
            return sqlite::one_row(
                connection,
                "SELECT strftime('%m-%d', ?1 / 1000, 'unixepoch', 'localtime'),\n"
                "strftime('%Y', ?1 / 1000, 'unixepoch', 'localtime')",
                "no date row",
                sqlite::columns<std::optional<std::string>, std::optional<std::string>>(), now_ms);
        });
        if (!today)
            return std::unexpected(today.error());
        const Date& date = *today;
        return index::on_this_day_from(*snapshot, std::get<0>(date), std::get<1>(date),
                                       clamp_home_limit(limit));
    }
    static const std::string sql = on_this_day_albums_sql();
    return read_home_albums(store, sql, now_ms, clamp_home_limit(limit));
}

namespace catalog {

// An aggregate without GROUP BY yields one row even when no track matches, so a missing row is
// treated as an error. The four values are passed on in SELECT order: tracks, albums, album
// artists, duration.
std::expected<LibraryTotals, sqlite::Error> read_library_totals(sqlite::Connection& connection) {
    static const std::string sql = library_totals_sql();
    auto values =
        sqlite::one_row(connection, sql, "no library totals row",
                        sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t>());
    if (!values)
        return std::unexpected(values.error());
    return LibraryTotals{std::get<0>(*values), std::get<1>(*values), std::get<2>(*values),
                         std::get<3>(*values)};
}

}  // namespace catalog

std::expected<LibraryTotals, StoreError> library_totals(const Store& store) {
    if (const auto snapshot = index::current_snapshot(store))
        return snapshot->totals;
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", &catalog::read_library_totals);
}

}  // namespace zuno::store
