#pragma once
// The playlist folder tree: folders nested at most three levels deep, the playlists in them, and
// the order of both inside each container (the folders of one parent, the playlists of one
// folder; none is the top level), always read by (position, id).
//
// The building blocks run on the connection of the caller's open transaction and fail with
// "DB_PLAYLISTS_WRITE_FAILED"; `list_folders` reads on the writer by itself and fails with
// "DB_PLAYLISTS_READ_FAILED". Every statement runs on the writer, so that a command's reads see
// every write before them. `PlaylistFoldersRepo` carries each command's whole store work; a
// refused or failed operation keeps nothing of itself. Nothing here emits an event.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

// Folders in the whole library.
inline constexpr std::int64_t kMaxFolders = 200;
// The deepest a folder may sit: a top-level folder has depth 1.
inline constexpr std::uint64_t kMaxFolderDepth = 3;
// The levels either recursive walk follows at most, so that a parent link that loops ends.
inline constexpr std::int64_t kDepthWalkCap = 64;

// One row of `playlist_folders`.
struct FolderRow {
    std::int64_t id = 0;
    std::string name;                       // as stored
    std::optional<std::int64_t> parent_id;  // none: the top level
    bool collapsed = false;
    bool operator==(const FolderRow&) const = default;
};

// A folder of a subtree and its level in it (the folder itself is level 1).
struct SubtreeFolder {
    std::int64_t id = 0;
    std::uint64_t level = 0;
    bool operator==(const SubtreeFolder&) const = default;
};

// What a move ends with before it becomes a reply.
enum class MoveOutcome {
    Moved,       // written and committed
    NotFound,    // the item or the target container does not exist (a deleted playlist neither)
    TooDeep,     // folders would nest deeper than kMaxFolderDepth
    IntoItself,  // the target parent is the moved folder or lies inside it
};

// The two tables whose rows have positions in a container; each has its own fixed statement.
enum class PositionTable { Playlists, PlaylistFolders };

// Whether a folder has that id.
std::expected<bool, StoreError> folder_exists(PlaylistTransaction& transaction,
                                              std::int64_t folder_id);

// The folders of a parent (none: the top level) in (position, id) order.
std::expected<std::vector<std::int64_t>, StoreError> child_folder_ids(
    PlaylistTransaction& transaction, std::optional<std::int64_t> parent_id);

// The playlists of a folder (none: the top level) in (position, id) order; with `live_only`
// without the soft-deleted ones.
std::expected<std::vector<std::int64_t>, StoreError> folder_playlist_ids(
    PlaylistTransaction& transaction, std::optional<std::int64_t> folder_id, bool live_only);

// Each listed row gets its 0-based place in `ids` as its position, in one statement; rows not
// listed keep theirs. An empty list runs no statement.
std::expected<void, StoreError> renumber_positions(PlaylistTransaction& transaction,
                                                   PositionTable table,
                                                   std::span<const std::int64_t> ids);

// The folders from this one up to the top level, itself included: 0 when there is no such
// folder, never more than kDepthWalkCap.
std::expected<std::uint64_t, StoreError> folder_depth(PlaylistTransaction& transaction,
                                                      std::int64_t folder_id);

// The folder at level 1 and every folder below it with its level, down to kDepthWalkCap levels;
// empty when there is no such folder.
std::expected<std::vector<SubtreeFolder>, StoreError> folder_subtree(
    PlaylistTransaction& transaction, std::int64_t folder_id);

// The largest level of a subtree (0 for an empty one).
std::uint64_t subtree_height(std::span<const SubtreeFolder> subtree);

// The parent's folders with `folder_id` replaced, in its place, by `children` in their order:
// the folder list a folder delete leaves in the parent.
std::vector<std::int64_t> splice_children(std::span<const std::int64_t> parent_children,
                                          std::int64_t folder_id,
                                          std::span<const std::int64_t> children);

// Every folder: the top level first, then the folders of each parent by the parent's id
// ascending, each group by (position, id).
std::expected<std::vector<FolderRow>, StoreError> list_folders(const Store& store);

// What a folder creation ends with.
struct FolderCreated {
    std::int64_t id = 0;
    bool operator==(const FolderCreated&) const = default;
};
enum class FolderCreateRefusal { LimitReached, ParentNotFound, TooDeep };
using CreateFolderOutcome = std::variant<FolderCreated, FolderCreateRefusal>;

class PlaylistFoldersRepo {
  public:
    explicit PlaylistFoldersRepo(const Store& store) : store_(store) {}

    // A folder named `name` (stored as given) after the last folder of `parent_id`, open, in one
    // transaction whose checks run in this order: the kMaxFolders limit, the parent's existence,
    // the parent's depth (the new folder may not sit deeper than kMaxFolderDepth).
    std::expected<CreateFolderOutcome, StoreError> create(std::string_view name,
                                                          std::optional<std::int64_t> parent_id);
    // One statement each; false when no folder has that id. The same value again is a change.
    std::expected<bool, StoreError> rename(std::int64_t folder_id, std::string_view name);
    std::expected<bool, StoreError> set_collapsed(std::int64_t folder_id, bool collapsed);

    // Deletes the folder after moving its subfolders (in its place among the parent's folders)
    // and its playlists (after the parent's own, deleted ones included) up to its parent, whose
    // two containers are then numbered 0, 1, 2, ...; false when no folder has that id. The
    // schema's cascade and set-null never fire: nothing refers to the row when it goes.
    std::expected<bool, StoreError> delete_folder(std::int64_t folder_id);

    // One statement; false when no live playlist has that id. The same value again is a change.
    std::expected<bool, StoreError> set_pinned(std::int64_t playlist_id, bool pinned);

    // Puts a live playlist into `folder_id` (none: the top level) at `index` among that folder's
    // live playlists (clamped: past the end appends) and numbers them 0, 1, 2, ...
    std::expected<MoveOutcome, StoreError> move_playlist(std::int64_t playlist_id,
                                                         std::optional<std::int64_t> folder_id,
                                                         std::uint32_t index);

    // Puts a folder with everything below it under `parent_id` (none: the top level) at `index`
    // among that parent's folders and numbers them 0, 1, 2, ... Checked in this order: both
    // exist, the parent is not in the folder's subtree, the parent's depth plus the subtree's
    // height is at most kMaxFolderDepth (a move to the top level is never refused for either).
    std::expected<MoveOutcome, StoreError> move_folder(std::int64_t folder_id,
                                                       std::optional<std::int64_t> parent_id,
                                                       std::uint32_t index);

  private:
    const Store& store_;
};

}  // namespace zuno::store
