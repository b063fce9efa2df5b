// The folder delete: everything in the folder moves up to its parent before the row goes, so the
// schema's cascade to subfolders and set-null of playlists never fire. A fixed sequence of
// statements in one transaction, both lists read before any write.
#include "folder_transaction.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::store {
namespace {

// Removes a folder but keeps its content: its subfolders take over the place it held among its
// siblings, and its playlists go after those of the parent. `delete_folder` looks up the parent,
// lets `read_hoisted_order` work out both final orders, re-parents the content, deletes the row
// and then writes the new positions. A missing folder gives false rather than an error, and
// `folder_transaction` commits only on true.
constexpr std::string_view kDeleteFailed = "DB_PLAYLISTS_WRITE_FAILED";

constexpr std::string_view kFolderParent = "SELECT parent_id FROM playlist_folders WHERE id = ?1";
// Both hoists take the old container as ?1 and the new one as ?2, which lets one loop run them
// with the same arguments. A null ?2 moves the content to the top level.
constexpr std::string_view kHoistFolders =
    "UPDATE playlist_folders SET parent_id = ?2 WHERE parent_id = ?1";
// Playlists marked as deleted move too, as there is no filter on `deleted_at`; otherwise they
// would still refer to the folder when its row goes.
constexpr std::string_view kHoistPlaylists =
    "UPDATE playlists SET folder_id = ?2 WHERE folder_id = ?1";
constexpr std::string_view kDeleteFolder = "DELETE FROM playlist_folders WHERE id = ?1";

// The two orders of the parent after the delete.
struct HoistedOrder {
    std::vector<std::int64_t> folders;
    std::vector<std::int64_t> playlists;
};

// Only reads, so any failure leaves nothing to undo. `parent` is the container that receives the
// content, with null for the top level.
std::expected<HoistedOrder, StoreError> read_hoisted_order(PlaylistTransaction& transaction,
                                                           std::int64_t folder_id,
                                                           std::optional<std::int64_t> parent) {
    auto siblings = child_folder_ids(transaction, parent);
    if (!siblings)
        return std::unexpected(std::move(siblings.error()));
    auto children = child_folder_ids(transaction, folder_id);
    if (!children)
        return std::unexpected(std::move(children.error()));
    HoistedOrder order{splice_children(*siblings, folder_id, *children), {}};
    // Passing false includes playlists marked as deleted, matching what the hoist moves. With 4
    // and 7 in the parent and 2 and 9 in the folder, the order becomes 4, 7, 2, 9.
    auto own = folder_playlist_ids(transaction, parent, false);
    if (!own)
        return std::unexpected(std::move(own.error()));
    auto hoisted = folder_playlist_ids(transaction, folder_id, false);
    if (!hoisted)
        return std::unexpected(std::move(hoisted.error()));
    order.playlists = std::move(*own);
    order.playlists.insert(order.playlists.end(), hoisted->begin(), hoisted->end());
    return order;
}

}  // namespace

// Swaps one id for a list, keeping the order on both sides. For parent children 1, 5, 8, folder 5
// and children 20, 21 the result is 1, 20, 21, 8. With no children the folder's id simply drops
// out.
std::vector<std::int64_t> splice_children(std::span<const std::int64_t> parent_children,
                                          std::int64_t folder_id,
                                          std::span<const std::int64_t> children) {
    std::vector<std::int64_t> spliced;
    spliced.reserve(parent_children.size() + children.size());
    for (const auto id : parent_children) {
        if (id == folder_id)
            spliced.insert(spliced.end(), children.begin(), children.end());
        else
            spliced.push_back(id);
    }
    return spliced;
}

std::expected<bool, StoreError> PlaylistFoldersRepo::delete_folder(std::int64_t folder_id) {
    return folders::folder_transaction(
        store_,
        [&](PlaylistTransaction& transaction) -> std::expected<bool, StoreError> {
            // Two levels of optional: the outer one is empty when the folder doesn't exist, the
            // inner one when it exists at the top level.
            auto parent =
                sqlite::optional_row(transaction, kFolderParent,
                                     sqlite::column<std::optional<std::int64_t>>(0), folder_id);
            if (!parent)
                return std::unexpected(ops::failed(kDeleteFailed, parent.error()));
            if (!parent->has_value())
                return false;
            // A folder planted as its own parent hoists to the top level: hoisting into itself
            // would leave its content pointing at the deleted row, for the cascade to take.
            std::optional<std::int64_t> parent_id = **parent;
            if (parent_id == folder_id)
                parent_id.reset();
            // This has to come before the hoists. Afterwards both groups sit in one container with
            // positions from two separate sequences, and nothing tells them apart any more.
            auto order = read_hoisted_order(transaction, folder_id, parent_id);
            if (!order)
                return std::unexpected(std::move(order.error()));
            for (const auto sql : {kHoistFolders, kHoistPlaylists}) {
                if (auto hoisted = transaction.run(sql, folder_id, parent_id); !hoisted)
                    return std::unexpected(ops::failed(kDeleteFailed, hoisted.error()));
            }
            if (auto deleted = transaction.run(kDeleteFolder, folder_id); !deleted)
                return std::unexpected(ops::failed(kDeleteFailed, deleted.error()));
            // Hoisted rows still carry positions from their old container, which can equal those
            // of their new siblings. For the order 1, 20, 21, 8 the folders get positions 0, 1, 2
            // and 3.
            if (auto renumbered =
                    renumber_positions(transaction, PositionTable::PlaylistFolders, order->folders);
                !renumbered)
                return std::unexpected(std::move(renumbered.error()));
            if (auto renumbered =
                    renumber_positions(transaction, PositionTable::Playlists, order->playlists);
                !renumbered)
                return std::unexpected(std::move(renumbered.error()));
            return true;
        },
        [](bool deleted) { return deleted; });
}

}  // namespace zuno::store
