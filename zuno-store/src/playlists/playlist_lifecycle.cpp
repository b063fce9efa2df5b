// A playlist's life beyond its entries: the soft delete and its undo (one statement each), the
// copy under a new name (one transaction, the limits checked first), and the purge of playlists
// deleted long enough ago.
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_items.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kLifecycleWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

// A second delete matches no row, so the first deletion time stays, and that is the time the purge
// compares with its cutoff. The entries are not touched, which lets a restore bring the playlist
// back whole.
constexpr std::string_view kSoftDelete =
    "UPDATE playlists SET deleted_at = ?2 WHERE id = ?1 AND deleted_at IS NULL";
// A playlist that is not deleted matches no row, so its `updated_at` is not moved.
constexpr std::string_view kRestore =
    "UPDATE playlists SET deleted_at = NULL, updated_at = ?2 WHERE id = ?1 AND deleted_at IS "
    "NOT NULL";
constexpr std::string_view kSmartSource =
    "SELECT 1 FROM playlists WHERE id = ?1 AND kind = 'smart' AND deleted_at IS NULL";
// The copy goes one past the highest position of all playlists, soft-deleted ones included: 12
// gives 13. A missing or deleted source selects no row, so nothing is inserted.
constexpr std::string_view kCopyPlaylist =
    "INSERT INTO playlists (name, description, folder_id, cover_hash, kind, rules_json, "
    "sort_json, position, created_at, updated_at) SELECT ?2, description, folder_id, cover_hash, "
    "kind, rules_json, sort_json, (SELECT COALESCE(MAX(position), 0) + 1 FROM playlists), ?3, ?3 "
    "FROM playlists WHERE id = ?1 AND deleted_at IS NULL";
// Positions are copied as they are, gaps included. The order matters where two entries share a
// position: the new ids rise in the same order, so the tie is broken as in the source.
constexpr std::string_view kCopyItems =
    "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) SELECT ?2, track_id, "
    "position, ?3 FROM playlist_items WHERE playlist_id = ?1 ORDER BY position, id";
// The comparison is strict: with a cutoff of 5000, a playlist deleted at 4999 goes and one deleted
// at 5000 stays.
constexpr std::string_view kPurge =
    "DELETE FROM playlists WHERE deleted_at IS NOT NULL AND deleted_at < ?1";

// One statement on the writer; the number of rows it changed.
template <class... Args>
std::expected<std::int64_t, StoreError> change_rows(const Store& store, std::string_view sql,
                                                    const Args&... args) {
    return ops::write(
        store, kLifecycleWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            if (auto ran = connection.run(sql, args...); !ran)
                return std::unexpected(ran.error());
            // Read in the same callback, straight after the statement, before another write on
            // this connection can replace the count.
            return connection.changes();
        });
}

// False means that no row qualified: the id is unknown, or the playlist was already in the state
// asked for.
std::expected<bool, StoreError> changed_one(std::expected<std::int64_t, StoreError> changed) {
    if (!changed)
        return std::unexpected(std::move(changed.error()));
    return *changed > 0;
}

}  // namespace

std::expected<bool, StoreError> soft_delete_playlist(const Store& store, std::int64_t playlist_id,
                                                     std::int64_t now_ms) {
    return changed_one(change_rows(store, kSoftDelete, playlist_id, now_ms));
}

std::expected<bool, StoreError> restore_playlist(const Store& store, std::int64_t playlist_id,
                                                 std::int64_t now_ms) {
    return changed_one(change_rows(store, kRestore, playlist_id, now_ms));
}

// A reached limit and a missing source are outcomes, not errors. The total is checked before the
// source is looked up, so at the limit an unknown id also answers `PlaylistLimitReached`.
std::expected<DuplicatePlaylistOutcome, StoreError> duplicate_playlist(const Store& store,
                                                                       std::int64_t playlist_id,
                                                                       std::string_view name,
                                                                       std::int64_t now_ms) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, lease.error()));
    PlaylistTransaction& connection = **lease;
    // Dropped without a commit on every early return: no partial copy stays.
    auto transaction = sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, transaction.error()));
    auto count = count_playlists(connection);
    if (!count)
        return std::unexpected(std::move(count.error()));
    // The count takes in soft-deleted playlists, which therefore use up room until they are
    // purged.
    if (*count >= kMaxPlaylists)
        return PlaylistLimitReached{};
    // No row here can also mean a missing source; that case is left to the copy below, which then
    // inserts nothing.
    auto smart = sqlite::optional_row(connection, kSmartSource, sqlite::column<std::int64_t>(0),
                                      playlist_id);
    if (!smart)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, smart.error()));
    // Only a copy of a smart playlist adds to the smart ones, so a manual source skips this second
    // limit.
    if (smart->has_value()) {
        auto smart_count = count_smart_playlists(connection);
        if (!smart_count)
            return std::unexpected(std::move(smart_count.error()));
        if (*smart_count >= kMaxSmartPlaylists)
            return PlaylistLimitReached{};
    }
    if (auto copied = connection.run(kCopyPlaylist, playlist_id, name, now_ms); !copied)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, copied.error()));
    // Nothing inserted means the source is missing or deleted. This has to be settled before the
    // rowid is read, which would otherwise belong to some earlier insert.
    if (connection.changes() == 0)
        return MissingPlaylist{};
    // Taken before the entries are copied, since each inserted entry replaces the last rowid.
    const std::int64_t copy_id = connection.last_insert_rowid();
    // A source without entries copies none and still succeeds. No entry limit is needed, as the
    // copy holds exactly as many as its source.
    if (auto items = connection.run(kCopyItems, playlist_id, copy_id, now_ms); !items)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, items.error()));
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(ops::failed(kLifecycleWriteFailed, committed.error()));
    return PlaylistCreated{copy_id, std::nullopt};
}

std::expected<std::uint64_t, StoreError> purge_deleted_playlists(const Store& store,
                                                                 std::int64_t cutoff_ms) {
    auto purged = change_rows(store, kPurge, cutoff_ms);
    if (!purged)
        return std::unexpected(std::move(purged.error()));
    return static_cast<std::uint64_t>(*purged);
}

}  // namespace zuno::store
