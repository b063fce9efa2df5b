/*
 * Moves the row of a missing track to a new path in two calls: one reads the data to compare a
 * found file with, the other writes the new place. The two calls share no transaction, so the
 * update checks again that the track is still missing and its root online, and reports false when
 * that no longer holds.
 */
#include "zuno/store/relink_track.hpp"

#include <string_view>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/lookup_lists.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kRelinkReadFailed = "DB_HEALTH_READ_FAILED";
constexpr std::string_view kRelinkWriteFailed = "DB_HEALTH_WRITE_FAILED";

constexpr std::string_view kRelinkCandidate =
    "SELECT id, COALESCE(file_key, '') AS file_key, size_bytes, path\n"
    "FROM tracks WHERE id = ?1 AND missing_since IS NOT NULL AND root_offline = 0";

// SQLite's rtrim strips trailing characters found in its second argument, here every character of
// the path but the separators, so it stops at the last separator. '/music/a/b.mp3' gives
// '/music/a/', and a path without a separator gives ''. No row may already hold the new path, or
// nothing is updated.
constexpr std::string_view kApplyRelink =
    "UPDATE tracks SET root_id = ?1, path = ?2, rel_path = ?3, updated_at = ?4,\n"
    "dir = rtrim(?2, replace(replace(?2, '/', ''), '\\', '')),\n"
    "missing_since = NULL, root_offline = 0\n"
    "WHERE id = ?5\n"
    "AND missing_since IS NOT NULL\n"
    "AND root_offline = 0\n"
    "AND NOT EXISTS (SELECT 1 FROM tracks WHERE path = ?2)";

std::expected<RelinkCandidate, sqlite::Error> candidate_row(const sqlite::Statement& statement) {
    auto row = sqlite::columns<std::int64_t, std::string, std::int64_t, std::string>()(statement);
    if (!row) {
        return std::unexpected(row.error());
    }
    auto& [id, file_key, size_bytes, path] = *row;
    return RelinkCandidate{id, std::move(file_key), size_bytes, std::move(path)};
}

}  // namespace

std::expected<std::optional<RelinkCandidate>, StoreError> relink_candidate(const Store& store,
                                                                           std::int64_t id) {
    return ops::read(store, kRelinkReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::optional_row(connection, kRelinkCandidate, &candidate_row, id);
    });
}

std::expected<bool, StoreError> apply_relink(const Store& store, std::int64_t id,
                                             const RelinkTarget& target, std::int64_t updated_at) {
    return ops::write_transaction(
        store, kRelinkWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
            if (auto done = connection.run(kApplyRelink, target.root_id, target.path,
                                           target.rel_path, updated_at, id);
                !done) {
                return std::unexpected(done.error());
            }
            // Read before the refresh below, whose own statements could overwrite the change
            // count. Zero rows is an ordinary refusal, not an error.
            if (connection.changes() != 1)
                return false;
            // The track is present again: the lookup lists come up to date for it.
            const std::int64_t ids[] = {id};
            if (auto kept = tracks::refresh_lookup_lists(connection, tracks::LookupListTracks::Ids,
                                                         ids_json_array(ids));
                !kept)
                return std::unexpected(kept.error());
            return true;
        });
}

}  // namespace zuno::store
