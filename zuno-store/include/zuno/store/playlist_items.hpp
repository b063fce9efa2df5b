#pragma once
// A playlist's entries and the changes to them: the window of stored entries with the count,
// which tracks a manual playlist holds, adding, removing and moving entries, soft delete and
// restore, the copy of a playlist, and the purge of long-deleted ones.
//
// Reads run on the reader pool and fail with "DB_PLAYLISTS_READ_FAILED". Every edit runs in one
// transaction on the writer and keeps nothing of itself when any statement or the commit fails
// ("DB_PLAYLISTS_WRITE_FAILED"; "DB_PLAYLISTS_READ_FAILED" when the check of the playlist itself
// fails). An edit of a playlist that is not a live manual one writes nothing and answers none.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "zuno/domain/playlist_add.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

// The largest window of entries one read answers.
inline constexpr std::int64_t kMaxItemsPage = 500;

// One stored entry: its own id, its track and when it entered the playlist.
struct StoredItem {
    std::int64_t item_id = 0;
    std::int64_t track_id = 0;
    std::int64_t added_at = 0;
    bool operator==(const StoredItem&) const = default;
};

// The entries of a window in playlist order (position, then id); the limit is taken as 1 to 500
// and a negative offset as 0.
std::expected<std::vector<StoredItem>, StoreError> playlist_item_window(const Store& store,
                                                                        std::int64_t playlist_id,
                                                                        std::int64_t offset,
                                                                        std::int64_t limit);

// Every entry of the playlist, whatever its track's state.
std::expected<std::int64_t, StoreError> count_playlist_items(const Store& store,
                                                             std::int64_t playlist_id);

// Which of the tracks the live manual playlist holds, each once, ascending; none when there is
// no such playlist (a smart one included). An empty request reads only the playlist.
std::expected<std::optional<std::vector<std::int64_t>>, StoreError> playlist_existing_tracks(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> track_ids);

// Whether a live manual playlist has that id, on the caller's transaction.
std::expected<bool, StoreError> manual_playlist_exists(PlaylistTransaction& transaction,
                                                       std::int64_t playlist_id);

// `add_playlist_items` in a transaction of its own, after the playlist check.
std::expected<std::optional<AddedItems>, StoreError> add_tracks_to_playlist(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> track_ids,
    std::optional<std::uint64_t> insert_at, domain::OnDuplicateDto policy, std::int64_t now_ms);

// Takes the entries out by item id (others' entries and unknown ids remove nothing); the number
// removed. `updated_at` becomes `now_ms` when something went.
std::expected<std::optional<std::int64_t>, StoreError> remove_playlist_items(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> item_ids,
    std::int64_t now_ms);

// Moves the entries found among `item_ids`, in their current order, together to `to_index` of
// the playlist without them (past the end: after the last); the number moved. Only the moved
// entries are written, unless the gap is too small and the playlist is renumbered first; a move
// that finds nothing ends without a commit.
std::expected<std::optional<std::int64_t>, StoreError> move_playlist_items(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> item_ids,
    std::uint64_t to_index, std::int64_t now_ms);

// Stamps a live playlist as deleted at `now_ms`; false when none has that id.
std::expected<bool, StoreError> soft_delete_playlist(const Store& store, std::int64_t playlist_id,
                                                     std::int64_t now_ms);
// Clears the stamp of a deleted playlist, with `updated_at` = `now_ms`; false when none has
// that id.
std::expected<bool, StoreError> restore_playlist(const Store& store, std::int64_t playlist_id,
                                                 std::int64_t now_ms);

// A copy of a live playlist under `name`: its description, folder, cover, kind and rules, after
// every position, unpinned, created now, with every stored entry at the same position and added
// now. The limits are checked before the source is looked for.
using DuplicatePlaylistOutcome =
    std::variant<PlaylistCreated, PlaylistLimitReached, MissingPlaylist>;
std::expected<DuplicatePlaylistOutcome, StoreError> duplicate_playlist(const Store& store,
                                                                       std::int64_t playlist_id,
                                                                       std::string_view name,
                                                                       std::int64_t now_ms);

// Deletes every playlist deleted before `cutoff_ms`, with its entries; the number deleted.
std::expected<std::uint64_t, StoreError> purge_deleted_playlists(const Store& store,
                                                                 std::int64_t cutoff_ms);

}  // namespace zuno::store
