#include "zuno/store/ledger.hpp"

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/unmapped_read.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

namespace {

using sqlite::named;

// Every keyed track ranked within its key (a present track first, then the lowest id); the
// winners go into the ledger. A row is rewritten only when one of its eight values differs, so
// the statement's change count holds the inserted and the really changed rows. Main artists are
// ordered by position and then by id, so two credits at one position always give the same text.
constexpr std::string_view kUpsertFromCatalogue =
    "INSERT INTO library_ledger (file_key, last_path, title, artists, album, album_artist,\n"
    "  year, duration_ms, first_seen_at, last_seen_at, status)\n"
    " SELECT r.file_key, t.path, t.title,\n"
    "  (SELECT group_concat(a.name, '; ' ORDER BY ta.position, ta.artist_id)\n"
    "    FROM track_artists ta JOIN artists a ON a.id = ta.artist_id\n"
    "    WHERE ta.track_id = t.id AND ta.role = 'main'),\n"
    "  NULLIF(al.title, ''), aa.name, t.year, t.duration_ms, :now, :now,\n"
    "  CASE WHEN t.missing_since IS NULL THEN 'present' ELSE 'missing' END\n"
    " FROM (SELECT t.id, t.file_key, ROW_NUMBER() OVER (\n"
    "         PARTITION BY t.file_key ORDER BY (t.missing_since IS NOT NULL), t.id) AS rank\n"
    "       FROM tracks t WHERE t.file_key IS NOT NULL AND t.file_key <> '') r\n"
    "  JOIN tracks t ON t.id = r.id\n"
    "  LEFT JOIN albums al ON al.id = t.album_id\n"
    "  LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
    " WHERE r.rank = 1\n"
    " ON CONFLICT (file_key) DO UPDATE SET\n"
    "  last_path = excluded.last_path, title = excluded.title, artists = excluded.artists,\n"
    "  album = excluded.album, album_artist = excluded.album_artist, year = excluded.year,\n"
    "  duration_ms = excluded.duration_ms, status = excluded.status\n"
    " WHERE library_ledger.last_path IS NOT excluded.last_path\n"
    "  OR library_ledger.title IS NOT excluded.title\n"
    "  OR library_ledger.artists IS NOT excluded.artists\n"
    "  OR library_ledger.album IS NOT excluded.album\n"
    "  OR library_ledger.album_artist IS NOT excluded.album_artist\n"
    "  OR library_ledger.year IS NOT excluded.year\n"
    "  OR library_ledger.duration_ms IS NOT excluded.duration_ms\n"
    "  OR library_ledger.status IS NOT excluded.status";

constexpr std::string_view kForgetUnlisted =
    "UPDATE library_ledger SET status = 'forgotten'\n"
    " WHERE status <> 'forgotten'\n"
    "  AND NOT EXISTS (SELECT 1 FROM tracks t WHERE t.file_key = library_ledger.file_key)";

constexpr std::string_view kTouchPresent =
    "UPDATE library_ledger SET last_seen_at = :now\n"
    " WHERE status = 'present' AND last_seen_at < :now\n"
    "  AND EXISTS (SELECT 1 FROM tracks t WHERE t.file_key = library_ledger.file_key\n"
    "              AND t.missing_since IS NULL AND t.root_offline = 0)";

// A keyed track whose latest of updated_at, missing_since (0 when unset) and added_at is after
// the ledger's newest sighting. The latest of the three is after it exactly when one of them
// is; three comparisons cost less per row than the function call, and the check reads every
// track.
constexpr std::string_view kStaleTrackExists =
    "SELECT EXISTS (SELECT 1 FROM tracks t,\n"
    "  (SELECT COALESCE(MAX(last_seen_at), 0) AS seen FROM library_ledger) l\n"
    " WHERE (t.updated_at > l.seen OR t.added_at > l.seen\n"
    "        OR COALESCE(t.missing_since, 0) > l.seen)\n"
    "  AND t.file_key IS NOT NULL AND t.file_key <> '')";

}  // namespace

std::expected<std::uint64_t, StoreError> sync_library_ledger(const Store& store) {
    return sync_library_ledger_at(store, ops::now_unix_ms());
}

std::expected<std::uint64_t, StoreError> sync_library_ledger_at(const Store& store,
                                                                std::int64_t now_ms) {
    return ops::write_transaction(
        store, "DB_LEDGER_SYNC_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            if (auto upserted = connection.run_named(kUpsertFromCatalogue, named("now", now_ms));
                !upserted)
                return std::unexpected(upserted.error());
            const auto changed = static_cast<std::uint64_t>(connection.changes());
            if (auto forgot = connection.run(kForgetUnlisted); !forgot)
                return std::unexpected(forgot.error());
            const auto forgotten = static_cast<std::uint64_t>(connection.changes());
            if (auto touched = connection.run_named(kTouchPresent, named("now", now_ms)); !touched)
                return std::unexpected(touched.error());
            return changed + forgotten;
        });
}

std::expected<bool, StoreError> ledger_needs_sync(const Store& store) {
    return ops::read(store, "DB_LEDGER_READ_FAILED",
                     [](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                         // The check reads every track once: not through the map (see
                         // UnmappedRead).
                         const sqlite::UnmappedRead unmapped(connection);
                         auto found = sqlite::one_value<std::int64_t>(connection, kStaleTrackExists,
                                                                      "no answer");
                         if (!found)
                             return std::unexpected(found.error());
                         return *found != 0;
                     });
}

}  // namespace zuno::store
