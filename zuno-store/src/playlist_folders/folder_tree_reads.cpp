// The folder tree's building blocks: existence, the members of a container in order, the two
// recursive walks (capped, so a looping parent link ends), the renumbering of a container in one
// statement, and the whole folder list.
#include <algorithm>
#include <array>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"
#include "zuno/store/playlist_folders.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

// Provides the reads and the renumbering that the folder operations combine inside their own
// transaction, plus a list that runs on the store by itself. The container reads go through
// `tree_ids`, where a null container stands for the top level. Both walks count levels from 1, one
// upwards from a folder and one downwards, so their results can be added to test a depth limit.
// Helpers given a transaction report failures with the write code, even for reads, because they
// serve a write; `list_folders` uses the read code.
constexpr std::string_view kTreeWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";
constexpr std::string_view kTreeReadFailed = "DB_PLAYLISTS_READ_FAILED";

constexpr std::string_view kFolderExists = "SELECT 1 FROM playlist_folders WHERE id = ?1";
// `IS` matches a null ?1 against null parents, where `=` would find no top-level folder at all.
// The id breaks ties between equal positions, so the order is fixed.
constexpr std::string_view kChildFolders =
    "SELECT id FROM playlist_folders WHERE parent_id IS ?1 ORDER BY position, id";
// With ?2 at 0 the deleted playlists are included; with any other number only live ones pass.
constexpr std::string_view kFolderPlaylists =
    "SELECT id FROM playlists WHERE folder_id IS ?1 AND (?2 = 0 OR deleted_at IS NULL) "
    "ORDER BY position, id";
// The key of a JSON array element is its index, so 7, 3, 9 gives playlist 7 position 0, playlist 3
// position 1 and playlist 9 position 2. Rows not in the array keep their position, and ids without
// a row are ignored.
constexpr std::string_view kRenumberPlaylists =
    "UPDATE playlists SET position = j.key FROM json_each(?1) j WHERE playlists.id = j.value";
constexpr std::string_view kRenumberFolders =
    "UPDATE playlist_folders SET position = j.key FROM json_each(?1) j "
    "WHERE playlist_folders.id = j.value";
// Starts at the folder and climbs one parent per step. For C in B in A the rows are C 1, B 2, A 3,
// and the maximum is 3. A missing folder gives no rows, hence 0. `UNION ALL` doesn't drop repeats,
// so the bound on `d` is what ends a loop.
constexpr std::string_view kFolderDepth =
    "WITH RECURSIVE up(id, parent_id, d) AS ("
    "SELECT id, parent_id, 1 FROM playlist_folders WHERE id = ?1 "
    "UNION ALL "
    "SELECT f.id, f.parent_id, up.d + 1 FROM playlist_folders f JOIN up ON f.id = up.parent_id "
    "WHERE up.d < ?2) "
    "SELECT COALESCE(MAX(d), 0) FROM up";
// Levels are relative to the starting folder, which is 1 wherever it sits in the tree. In a loop
// the same id can come back at several levels until the cap.
constexpr std::string_view kFolderSubtree =
    "WITH RECURSIVE down(id, d) AS ("
    "SELECT id, 1 FROM playlist_folders WHERE id = ?1 "
    "UNION ALL "
    "SELECT f.id, down.d + 1 FROM playlist_folders f JOIN down ON f.parent_id = down.id "
    "WHERE down.d < ?2) "
    "SELECT id, d FROM down";
// Rows are grouped by parent id, not by depth. If folder 5 lies under folder 9, the children of 5
// are listed before 5 itself, so a reader can't count on seeing a parent first.
constexpr std::string_view kListFolders =
    "SELECT id, name, parent_id, collapsed FROM playlist_folders "
    "ORDER BY COALESCE(parent_id, 0), position, id";

using F = FolderRow;
// These names match the select list of `kListFolders`. A new column has to be added to the query,
// to this table and to both sizes of 4.
const std::array<tracks::RowColumn<F>, 4> kFolderRowColumns = {
    tracks::column<&F::id>("id"),
    tracks::column<&F::name>("name"),
    tracks::column<&F::parent_id>("parent_id"),
    tracks::column<&F::collapsed>("collapsed"),
};
using FolderRowDecoder = tracks::RowDecoder<FolderRow, 4>;

// `flag` is bound only when given, because `kChildFolders` has no ?2 and SQLite rejects binding a
// parameter that the statement lacks.
std::expected<std::vector<std::int64_t>, StoreError> tree_ids(
    PlaylistTransaction& transaction, std::string_view sql,
    const std::optional<std::int64_t>& container, std::optional<std::int64_t> flag = {}) {
    auto read =
        flag ? sqlite::collect_rows(transaction, sql, sqlite::column<std::int64_t>(0), container,
                                    *flag)
             : sqlite::collect_rows(transaction, sql, sqlite::column<std::int64_t>(0), container);
    if (!read)
        return std::unexpected(ops::failed(kTreeWriteFailed, read.error()));
    return std::move(*read);
}

}  // namespace

std::expected<bool, StoreError> folder_exists(PlaylistTransaction& transaction,
                                              std::int64_t folder_id) {
    auto row = sqlite::optional_row(transaction, kFolderExists, sqlite::column<std::int64_t>(0),
                                    folder_id);
    if (!row)
        return std::unexpected(ops::failed(kTreeWriteFailed, row.error()));
    return row->has_value();
}

// An unknown parent and an empty one both give an empty list; callers that need the difference ask
// `folder_exists` first.
std::expected<std::vector<std::int64_t>, StoreError> child_folder_ids(
    PlaylistTransaction& transaction, std::optional<std::int64_t> parent_id) {
    return tree_ids(transaction, kChildFolders, parent_id);
}

std::expected<std::vector<std::int64_t>, StoreError> folder_playlist_ids(
    PlaylistTransaction& transaction, std::optional<std::int64_t> folder_id, bool live_only) {
    return tree_ids(transaction, kFolderPlaylists, folder_id, std::int64_t{live_only ? 1 : 0});
}

// Numbers the rows from 0 in the order of `ids`. Each id should occur once, since with a duplicate
// SQLite doesn't define which index wins.
std::expected<void, StoreError> renumber_positions(PlaylistTransaction& transaction,
                                                   PositionTable table,
                                                   std::span<const std::int64_t> ids) {
    if (ids.empty())
        return {};
    const std::string_view sql =
        table == PositionTable::Playlists ? kRenumberPlaylists : kRenumberFolders;
    if (auto ran = transaction.run(sql, ids_json_array(ids)); !ran)
        return std::unexpected(ops::failed(kTreeWriteFailed, ran.error()));
    return {};
}

// A top-level folder has depth 1 and a missing one 0. A looping parent link gives the cap, not an
// endless walk.
std::expected<std::uint64_t, StoreError> folder_depth(PlaylistTransaction& transaction,
                                                      std::int64_t folder_id) {
    auto depth = sqlite::one_value<std::int64_t>(transaction, kFolderDepth, "folder depth",
                                                 folder_id, kDepthWalkCap);
    if (!depth)
        return std::unexpected(ops::failed(kTreeWriteFailed, depth.error()));
    // Clamping comes before the cast, as a negative number would turn into a huge unsigned depth.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(*depth, 0));
}

// The folder itself comes back at level 1, and an unknown folder gives an empty list. The query
// sets no order, so callers shouldn't rely on one.
std::expected<std::vector<SubtreeFolder>, StoreError> folder_subtree(
    PlaylistTransaction& transaction, std::int64_t folder_id) {
    auto rows = sqlite::collect_rows(
        transaction, kFolderSubtree,
        [](const sqlite::Statement& row) -> std::expected<SubtreeFolder, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            auto level = row.int64_at(1);
            if (!level)
                return std::unexpected(level.error());
            return SubtreeFolder{*id,
                                 static_cast<std::uint64_t>(std::max<std::int64_t>(*level, 0))};
        },
        folder_id, kDepthWalkCap);
    if (!rows)
        return std::unexpected(ops::failed(kTreeWriteFailed, rows.error()));
    return std::move(*rows);
}

// Levels 1, 2, 2, 3 give 3, and an empty subtree gives 0.
std::uint64_t subtree_height(std::span<const SubtreeFolder> subtree) {
    std::uint64_t height = 0;
    for (const auto& folder : subtree)
        height = std::max(height, folder.level);
    return height;
}

std::expected<std::vector<FolderRow>, StoreError> list_folders(const Store& store) {
    // On the writer like every other statement of the folder commands: a read right after a
    // command's commit sees that commit.
    return ops::write(
        store, kTreeReadFailed,
        [](sqlite::Connection& connection) -> std::expected<std::vector<FolderRow>, sqlite::Error> {
            // The decoder is built from the first row, since it needs a running statement, and is
            // then reused for the later ones. It lives outside the row callback for that reason;
            // an empty table never builds it.
            std::optional<FolderRowDecoder> decoder;
            return sqlite::collect_rows(
                connection, kListFolders,
                [&decoder](
                    const sqlite::Statement& row) -> std::expected<FolderRow, sqlite::Error> {
                    if (!decoder) {
                        auto made = FolderRowDecoder::of(row, kFolderRowColumns);
                        if (!made)
                            return std::unexpected(made.error());
                        decoder.emplace(std::move(*made));
                    }
                    return decoder->decode(row);
                });
        });
}

}  // namespace zuno::store
