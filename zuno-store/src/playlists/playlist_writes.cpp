// The playlist writes of their own transaction: the transaction lent to callers, the creation of
// a manual playlist under the limit, and the two text changes.
#include "lib/sqlite/foreign_keys_off.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_commit.hpp"
#include "playlists/stored_row_read.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kPlaylistWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

constexpr std::string_view kInsertPlaylist =
    "INSERT INTO playlists (name, description, kind, position, created_at, updated_at) "
    "VALUES (?1, ?2, 'manual', (SELECT COALESCE(MAX(position), 0) + 1 FROM playlists), ?3, ?3)";
constexpr std::string_view kRenamePlaylist =
    "UPDATE playlists SET name = ?2, updated_at = ?3 WHERE id = ?1 AND deleted_at IS NULL";
constexpr std::string_view kDescribePlaylist =
    "UPDATE playlists SET description = ?2, updated_at = ?3 WHERE id = ?1 AND deleted_at IS NULL";

// One statement on the writer; true when it changed a row.
template <class... Args>
std::expected<bool, StoreError> change_one_row(const Store& store, std::string_view sql,
                                               const Args&... args) {
    return ops::write(store, kPlaylistWriteFailed,
                      [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                          if (auto ran = connection.run(sql, args...); !ran)
                              return std::unexpected(ran.error());
                          return connection.changes() > 0;
                      });
}

}  // namespace

std::expected<void, StoreError> in_playlist_transaction(
    const Store& store,
    const std::function<std::expected<void, StoreError>(PlaylistTransaction&)>& body) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, lease.error()));
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, transaction.error()));
    if (auto done = body(**lease); !done)
        return done;
    if (auto committed = playlists::commit_playlist_writes(store, *transaction); !committed)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, committed.error()));
    return {};
}

std::expected<CreatePlaylistOutcome, StoreError> create_playlist(
    const Store& store, std::string_view name, std::optional<std::string_view> description,
    std::span<const std::int64_t> track_ids, std::int64_t now_ms) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, lease.error()));
    PlaylistTransaction& connection = **lease;
    // The transaction proves its references itself: the new row has no folder, and the append
    // inserts only the ids it finds in `tracks`, in the same statement, under a playlist made
    // just before. The engine's checks would look every track up a second time.
    auto checks_off = sqlite::ForeignKeysOff::begin(connection);
    if (!checks_off)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, checks_off.error()));
    // Dropped without a commit on every early return: nothing of it stays.
    auto transaction = sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, transaction.error()));
    auto count = count_playlists(connection);
    if (!count)
        return std::unexpected(std::move(count.error()));
    if (*count >= kMaxPlaylists)
        return PlaylistLimitReached{};
    if (auto inserted = connection.run(kInsertPlaylist, name, description, now_ms); !inserted)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, inserted.error()));
    const std::int64_t id = connection.last_insert_rowid();
    auto added = add_playlist_items(connection, id, track_ids, std::nullopt,
                                    domain::OnDuplicateDto::Add, now_ms);
    if (!added)
        return std::unexpected(std::move(added.error()));
    if (auto committed = playlists::commit_playlist_writes(store, *transaction); !committed)
        return std::unexpected(ops::failed(kPlaylistWriteFailed, committed.error()));
    // Read back while the writer is still held, so no other commit comes between: what this one
    // left, with the track pages the append has just looked up at hand (a reader would map
    // them again after the commit). A failed read leaves the caller to read it.
    auto row = playlists::stored_playlist_row_on(connection, id);
    return PlaylistCreated{id, row ? std::move(*row) : std::nullopt};
}

std::expected<bool, StoreError> rename_playlist(const Store& store, std::int64_t playlist_id,
                                                std::string_view name, std::int64_t now_ms) {
    return change_one_row(store, kRenamePlaylist, playlist_id, name, now_ms);
}

std::expected<bool, StoreError> set_playlist_description(
    const Store& store, std::int64_t playlist_id, std::optional<std::string_view> description,
    std::int64_t now_ms) {
    return change_one_row(store, kDescribePlaylist, playlist_id, description, now_ms);
}

}  // namespace zuno::store
