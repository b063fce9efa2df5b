// The three edits of a manual playlist's entries, each in one transaction on the writer: the
// playlist is checked first, then the entries are added, removed or moved, and the playlist is
// stamped. A failing step drops the transaction, so nothing of the edit stays.
#include <algorithm>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_commit.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kEditReadFailed = "DB_PLAYLISTS_READ_FAILED";
constexpr std::string_view kEditWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

// A smart playlist, a soft-deleted one and an unknown id all give no row, so the edits treat the
// three alike.
constexpr std::string_view kManualExists =
    "SELECT 1 FROM playlists WHERE id = ?1 AND deleted_at IS NULL AND kind = 'manual'";
// The playlist condition keeps an id that belongs to another playlist from deleting anything
// there.
constexpr std::string_view kRemoveItems =
    "DELETE FROM playlist_items WHERE playlist_id = ?1 AND id IN (SELECT value FROM "
    "json_each(?2))";
// The moved entries come back in playlist order, whatever the order of the request, and a repeated
// id comes back once. With entries 5, 8, 3 stored in that order, a request for [3, 5, 3] yields 5,
// 3.
constexpr std::string_view kItemsToMove =
    "SELECT id FROM playlist_items WHERE playlist_id = ?1 AND id IN (SELECT value FROM "
    "json_each(?2)) ORDER BY position, id";
// The number of entries that stay put, which is also the highest index the moved ones can be
// placed at.
constexpr std::string_view kItemsNotMoved =
    "SELECT COUNT(*) FROM playlist_items WHERE playlist_id = ?1 AND id NOT IN (SELECT value "
    "FROM json_each(?2))";
// `j.key` is the zero-based place in the array, so a start of 4 and a step of 0.5 put the first
// two ids at 4.5 and 5.0. There is no playlist condition here: the ids must already have been
// narrowed to one playlist, as `kItemsToMove` does.
constexpr std::string_view kPlaceMoved =
    "UPDATE playlist_items SET position = ?2 + ?3 * (j.key + 1) FROM json_each(?1) j "
    "WHERE playlist_items.id = j.value";

using Edited = std::optional<std::int64_t>;

// The writer with a transaction begun on it, or the failure to get either.
struct EditTransaction {
    // Declared before the transaction because members are destroyed in reverse order: the
    // transaction ends while the connection is still leased.
    ConnectionPool::Lease lease;
    sqlite::Transaction transaction;
};

std::expected<EditTransaction, StoreError> begin_edit(const Store& store) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kEditWriteFailed, lease.error()));
    // Immediate takes SQLite's write lock at the start, so what the playlist check reads cannot be
    // changed by another writer before the edit commits.
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kEditWriteFailed, transaction.error()));
    return EditTransaction{std::move(*lease), std::move(*transaction)};
}

// The edits write only the playlist tables.
std::expected<void, StoreError> commit_edit(const Store& store, EditTransaction& edit) {
    // The index is carried over as still current, so an edit that starts writing a table the index
    // reads can no longer commit through here.
    if (auto committed = playlists::commit_playlist_writes(store, edit.transaction); !committed)
        return std::unexpected(ops::failed(kEditWriteFailed, committed.error()));
    return {};
}

}  // namespace

// Runs on the caller's connection and so inside its open transaction. False is an answer and not a
// failure; the edits turn it into an empty optional.
std::expected<bool, StoreError> manual_playlist_exists(PlaylistTransaction& transaction,
                                                       std::int64_t playlist_id) {
    auto found = sqlite::optional_row(transaction, kManualExists, sqlite::column<std::int64_t>(0),
                                      playlist_id);
    if (!found)
        return std::unexpected(ops::failed(kEditReadFailed, found.error()));
    return found->has_value();
}

// An empty optional means there is no such manual playlist, while an `AddedItems` with nothing
// added means the playlist is there but took none of the tracks.
std::expected<std::optional<AddedItems>, StoreError> add_tracks_to_playlist(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> track_ids,
    std::optional<std::uint64_t> insert_at, domain::OnDuplicateDto policy, std::int64_t now_ms) {
    auto edit = begin_edit(store);
    if (!edit)
        return std::unexpected(std::move(edit.error()));
    auto exists = manual_playlist_exists(*edit->lease, playlist_id);
    if (!exists)
        return std::unexpected(std::move(exists.error()));
    if (!*exists)
        return std::optional<AddedItems>{};
    auto added =
        add_playlist_items(*edit->lease, playlist_id, track_ids, insert_at, policy, now_ms);
    if (!added)
        return std::unexpected(std::move(added.error()));
    if (auto committed = commit_edit(store, *edit); !committed)
        return std::unexpected(std::move(committed.error()));
    return std::optional<AddedItems>(*added);
}

// The result counts the rows really deleted, which can be fewer than the ids given: for [7, 7, 9]
// with 9 in another playlist it is 1.
std::expected<std::optional<std::int64_t>, StoreError> remove_playlist_items(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> item_ids,
    std::int64_t now_ms) {
    auto edit = begin_edit(store);
    if (!edit)
        return std::unexpected(std::move(edit.error()));
    PlaylistTransaction& connection = *edit->lease;
    auto exists = manual_playlist_exists(connection, playlist_id);
    if (!exists)
        return std::unexpected(std::move(exists.error()));
    if (!*exists)
        return Edited{};
    std::int64_t removed = 0;
    if (!item_ids.empty()) {
        if (auto deleted = connection.run(kRemoveItems, playlist_id, ids_json_array(item_ids));
            !deleted)
            return std::unexpected(ops::failed(kEditWriteFailed, deleted.error()));
        // Read before `touch_playlist`, whose own UPDATE would replace this count.
        removed = connection.changes();
    }
    // When no entry went, `updated_at` keeps its value, so a request that matches nothing does not
    // make the playlist look edited.
    if (removed > 0) {
        if (auto touched = touch_playlist(connection, playlist_id, now_ms); !touched)
            return std::unexpected(std::move(touched.error()));
    }
    if (auto committed = commit_edit(store, *edit); !committed)
        return std::unexpected(std::move(committed.error()));
    return Edited(removed);
}

// `to_index` counts among the entries that stay, not among all of them. Moving B and D of A B C D
// E to index 1 leaves A C E and gives A B D C E.
std::expected<std::optional<std::int64_t>, StoreError> move_playlist_items(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> item_ids,
    std::uint64_t to_index, std::int64_t now_ms) {
    auto edit = begin_edit(store);
    if (!edit)
        return std::unexpected(std::move(edit.error()));
    PlaylistTransaction& connection = *edit->lease;
    auto exists = manual_playlist_exists(connection, playlist_id);
    if (!exists)
        return std::unexpected(std::move(exists.error()));
    if (!*exists)
        return Edited{};
    // Nothing to move: the transaction, which wrote nothing, is dropped without a commit.
    if (item_ids.empty())
        return Edited(0);
    auto moved = sqlite::collect_rows(connection, kItemsToMove, sqlite::column<std::int64_t>(0),
                                      playlist_id, ids_json_array(item_ids));
    if (!moved)
        return std::unexpected(ops::failed(kEditWriteFailed, moved.error()));
    // None of the ids is in this playlist: zero is returned before anything is written or stamped.
    if (moved->empty())
        return Edited(0);
    // Built from the rows found and not from the request, so the array keys used by `kPlaceMoved`
    // follow playlist order without gaps from repeated or foreign ids.
    const std::string moved_json = ids_json_array(*moved);
    auto rest = sqlite::one_value<std::int64_t>(connection, kItemsNotMoved, "the entries left",
                                                playlist_id, moved_json);
    if (!rest)
        return std::unexpected(ops::failed(kEditWriteFailed, rest.error()));
    // The minimum is taken unsigned, before the cast, so a huge index cannot turn negative. With
    // 10 entries of which 3 move, an index of 50 becomes 7, the end.
    const auto target = static_cast<std::int64_t>(
        std::min<std::uint64_t>(to_index, static_cast<std::uint64_t>(*rest)));
    // The moved ids are passed along because their old positions must not count as neighbours of
    // the place they go to.
    auto run = gap_positions(connection, moved_json, playlist_id, target, moved->size());
    if (!run)
        return std::unexpected(std::move(run.error()));
    if (auto placed = connection.run(kPlaceMoved, moved_json, run->start, run->step); !placed)
        return std::unexpected(ops::failed(kEditWriteFailed, placed.error()));
    if (auto touched = touch_playlist(connection, playlist_id, now_ms); !touched)
        return std::unexpected(std::move(touched.error()));
    if (auto committed = commit_edit(store, *edit); !committed)
        return std::unexpected(std::move(committed.error()));
    // The number of entries found and placed, even if they ended up where they already were.
    return Edited(static_cast<std::int64_t>(moved->size()));
}

}  // namespace zuno::store
