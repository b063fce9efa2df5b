// The folder creation under its limit and depth, the two single-statement folder changes, and
// the pin of a playlist.
#include "folder_transaction.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::store {
namespace {

// Creating a folder needs several checks and an insert that see the same tree, so it runs in
// `folder_transaction`; renaming, collapsing and pinning are one UPDATE each and go through
// `change_tree_row`. Creation reports a refusal as a value of its outcome, and only
// `FolderCreated` is committed. For the other three, false means that no row matched, which is not
// an error.
constexpr std::string_view kFolderWritesFailed = "DB_PLAYLISTS_WRITE_FAILED";

constexpr std::string_view kCountFolders = "SELECT COUNT(*) FROM playlist_folders";
// The new folder goes last among its siblings: positions 0, 1, 4 give 5, and the first child gets
// 0. `IS` makes this work at the top level too, where ?2 is null.
constexpr std::string_view kInsertFolder =
    "INSERT INTO playlist_folders (name, parent_id, position) VALUES (?1, ?2, "
    "(SELECT COALESCE(MAX(position) + 1, 0) FROM playlist_folders WHERE parent_id IS ?2))";
constexpr std::string_view kRenameFolder = "UPDATE playlist_folders SET name = ?2 WHERE id = ?1";
constexpr std::string_view kCollapseFolder =
    "UPDATE playlist_folders SET collapsed = ?2 WHERE id = ?1";
// A playlist marked as deleted doesn't match, so pinning one returns false and changes nothing.
constexpr std::string_view kPinPlaylist =
    "UPDATE playlists SET pinned = ?2 WHERE id = ?1 AND deleted_at IS NULL";

// One statement on the writer, outside any explicit transaction; true when it matched a row.
template <class... Args>
std::expected<bool, StoreError> change_tree_row(const Store& store, std::string_view sql,
                                                const Args&... args) {
    return ops::write(store, kFolderWritesFailed,
                      [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                          if (auto ran = connection.run(sql, args...); !ran)
                              return std::unexpected(ran.error());
                          // SQLite counts matched rows, even if the value stays the same, so
                          // renaming a folder to its present name still returns true. The count
                          // belongs to the latest change on this connection and must be read
                          // before another one runs.
                          return connection.changes() > 0;
                      });
}

}  // namespace

// The limit is tested before the parent, so a full tree answers `LimitReached` even for a parent
// that doesn't exist.
std::expected<CreateFolderOutcome, StoreError> PlaylistFoldersRepo::create(
    std::string_view name, std::optional<std::int64_t> parent_id) {
    return folders::folder_transaction(
        store_,
        [&](PlaylistTransaction& transaction) -> std::expected<CreateFolderOutcome, StoreError> {
            auto count =
                sqlite::one_value<std::int64_t>(transaction, kCountFolders, "folder count");
            if (!count)
                return std::unexpected(ops::failed(kFolderWritesFailed, count.error()));
            // The count covers the whole tree, not one parent. With one folder fewer than
            // `kMaxFolders` the insert still goes through and reaches the limit exactly.
            if (*count >= kMaxFolders)
                return FolderCreateRefusal::LimitReached;
            // A top-level folder has depth 1 and no parent to look up, so both checks are skipped.
            if (parent_id) {
                auto exists = folder_exists(transaction, *parent_id);
                if (!exists)
                    return std::unexpected(std::move(exists.error()));
                if (!*exists)
                    return FolderCreateRefusal::ParentNotFound;
                auto depth = folder_depth(transaction, *parent_id);
                if (!depth)
                    return std::unexpected(std::move(depth.error()));
                // The new folder lands one level below its parent, hence `>=`: a parent already at
                // the limit is refused, while one a level higher may still take a child.
                if (*depth >= kMaxFolderDepth)
                    return FolderCreateRefusal::TooDeep;
            }
            if (auto inserted = transaction.run(kInsertFolder, name, parent_id); !inserted)
                return std::unexpected(ops::failed(kFolderWritesFailed, inserted.error()));
            // The rowid is that of the latest insert on this connection, so it has to be read
            // before anything else is inserted.
            return FolderCreated{transaction.last_insert_rowid()};
        },
        [](const CreateFolderOutcome& outcome) {
            return std::holds_alternative<FolderCreated>(outcome);
        });
}

std::expected<bool, StoreError> PlaylistFoldersRepo::rename(std::int64_t folder_id,
                                                            std::string_view name) {
    return change_tree_row(store_, kRenameFolder, folder_id, name);
}

// The flag is bound as 1 or 0, like the pin below. Only this folder's row changes, not those of
// its subfolders.
std::expected<bool, StoreError> PlaylistFoldersRepo::set_collapsed(std::int64_t folder_id,
                                                                   bool collapsed) {
    return change_tree_row(store_, kCollapseFolder, folder_id, std::int64_t{collapsed ? 1 : 0});
}

std::expected<bool, StoreError> PlaylistFoldersRepo::set_pinned(std::int64_t playlist_id,
                                                                bool pinned) {
    return change_tree_row(store_, kPinPlaylist, playlist_id, std::int64_t{pinned ? 1 : 0});
}

}  // namespace zuno::store
