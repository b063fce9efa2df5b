// Moving a playlist into a folder and a folder under another, each in one transaction whose
// checks and writes see one state of the tree; only the target container is renumbered.
#include <algorithm>

#include "folder_transaction.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::store {
namespace {

// Both moves follow one path: check that the ids exist, read the target container's members, let
// `place_in_container` work out the new order, and hand it to `write_move`. A null target means
// the top level and needs no check of its own. Refusals are `MoveOutcome` values rather than
// errors, and `keep_moved` lets only `Moved` commit. The container left behind keeps a gap in its
// positions, which doesn't change the order of what remains.
constexpr std::string_view kMovesFailed = "DB_PLAYLISTS_WRITE_FAILED";

constexpr std::string_view kLivePlaylist =
    "SELECT 1 FROM playlists WHERE id = ?1 AND deleted_at IS NULL";
// This and the statement below both take the item as ?1 and its nullable container as ?2, so
// `write_move` can run either one.
constexpr std::string_view kSetPlaylistFolder = "UPDATE playlists SET folder_id = ?2 WHERE id = ?1";
constexpr std::string_view kSetFolderParent =
    "UPDATE playlist_folders SET parent_id = ?2 WHERE id = ?1";

bool keep_moved(const MoveOutcome& outcome) {
    return outcome == MoveOutcome::Moved;
}

// Writes the item's new container with `set_container`, then the container's order.
std::expected<MoveOutcome, StoreError> write_move(PlaylistTransaction& transaction,
                                                  std::string_view set_container,
                                                  PositionTable table, std::int64_t id,
                                                  std::optional<std::int64_t> container,
                                                  const std::vector<std::int64_t>& order) {
    // An update that matches no row is not a failure here, so the callers must have checked that
    // `id` exists; otherwise a move of nothing would be reported as `Moved`.
    if (auto moved = transaction.run(set_container, id, container); !moved)
        return std::unexpected(ops::failed(kMovesFailed, moved.error()));
    // `order` was computed by the caller before the update and already includes `id`, so the new
    // arrival gets its position along with the others.
    if (auto renumbered = renumber_positions(transaction, table, order); !renumbered)
        return std::unexpected(std::move(renumbered.error()));
    return MoveOutcome::Moved;
}

}  // namespace

// `index` counts the container's live playlists without the moved one. Moving 5 to index 2 in 3,
// 5, 9 first leaves 3, 9 and then gives 3, 9, 5. A larger index also puts it last.
std::expected<MoveOutcome, StoreError> PlaylistFoldersRepo::move_playlist(
    std::int64_t playlist_id, std::optional<std::int64_t> folder_id, std::uint32_t index) {
    return folders::folder_transaction(
        store_,
        [&](PlaylistTransaction& transaction) -> std::expected<MoveOutcome, StoreError> {
            auto live = sqlite::optional_row(transaction, kLivePlaylist,
                                             sqlite::column<std::int64_t>(0), playlist_id);
            if (!live)
                return std::unexpected(ops::failed(kMovesFailed, live.error()));
            if (!live->has_value())
                return MoveOutcome::NotFound;
            if (folder_id) {
                auto exists = folder_exists(transaction, *folder_id);
                if (!exists)
                    return std::unexpected(std::move(exists.error()));
                if (!*exists)
                    return MoveOutcome::NotFound;
            }
            // Playlists marked as deleted are left out, so they neither shift `index` nor get
            // renumbered. Their old positions may equal new ones; reads settle such ties by id.
            auto members = folder_playlist_ids(transaction, folder_id, true);
            if (!members)
                return std::unexpected(std::move(members.error()));
            return write_move(transaction, kSetPlaylistFolder, PositionTable::Playlists,
                              playlist_id, folder_id,
                              folders::place_in_container(std::move(*members), playlist_id, index));
        },
        keep_moved);
}

// The checks run from existence through containment to depth, and the first that fails decides the
// outcome. Moving within the same parent takes the same path and just reorders the siblings.
std::expected<MoveOutcome, StoreError> PlaylistFoldersRepo::move_folder(
    std::int64_t folder_id, std::optional<std::int64_t> parent_id, std::uint32_t index) {
    return folders::folder_transaction(
        store_,
        [&](PlaylistTransaction& transaction) -> std::expected<MoveOutcome, StoreError> {
            auto exists = folder_exists(transaction, folder_id);
            if (!exists)
                return std::unexpected(std::move(exists.error()));
            if (!*exists)
                return MoveOutcome::NotFound;
            // A move to the top level can't put a folder inside itself or make its subtree any
            // deeper, so these checks are needed only for a real parent.
            if (parent_id) {
                auto parent_exists = folder_exists(transaction, *parent_id);
                if (!parent_exists)
                    return std::unexpected(std::move(parent_exists.error()));
                if (!*parent_exists)
                    return MoveOutcome::NotFound;
                // The subtree includes the folder itself, so choosing it as its own parent is
                // caught along with choosing a descendant. If 2 lies under 1, moving 1 under 2
                // gives `IntoItself`; allowing it would cut both off from the top level in a loop.
                auto subtree = folder_subtree(transaction, folder_id);
                if (!subtree)
                    return std::unexpected(std::move(subtree.error()));
                if (std::ranges::any_of(*subtree, [&](const SubtreeFolder& folder) {
                        return folder.id == *parent_id;
                    }))
                    return MoveOutcome::IntoItself;
                auto depth = folder_depth(transaction, *parent_id);
                if (!depth)
                    return std::unexpected(std::move(depth.error()));
                // Depth counts the parent and height counts the moved folder, so the sum is the
                // level of the deepest folder after the move. A parent at depth 2 and a folder
                // with one level of children give 2 + 2 = 4. A sum equal to the limit is allowed.
                if (*depth + subtree_height(*subtree) > kMaxFolderDepth)
                    return MoveOutcome::TooDeep;
            }
            // On a move within the same parent this list already holds the folder;
            // `place_in_container` takes it out before inserting, so it never appears twice.
            auto siblings = child_folder_ids(transaction, parent_id);
            if (!siblings)
                return std::unexpected(std::move(siblings.error()));
            return write_move(transaction, kSetFolderParent, PositionTable::PlaylistFolders,
                              folder_id, parent_id,
                              folders::place_in_container(std::move(*siblings), folder_id, index));
        },
        keep_moved);
}

}  // namespace zuno::store
