// Adding tracks to a playlist on the caller's transaction: the candidates in request order, the
// room left under the entry limit, the positions of the new entries and the stamp of the change.
// The ids reach the database as one JSON array text, so the statements are few whatever their
// number. Appending every candidate (the "add" policy at the end: a creation, a snapshot, the
// usual addition) takes positions that do not depend on how many there are, so the candidates
// are found and inserted by one statement; any other addition reads the candidates first.
#include <algorithm>
#include <unordered_set>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kItemsWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

constexpr std::string_view kCandidatesAdd =
    "SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 FROM tracks t WHERE t.id = "
    "j.value) ORDER BY j.key";
constexpr std::string_view kCandidatesSkip =
    "SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 FROM tracks t WHERE t.id = "
    "j.value) AND NOT EXISTS (SELECT 1 FROM playlist_items i WHERE i.playlist_id = ?2 AND "
    "i.track_id = j.value) ORDER BY j.key";
constexpr std::string_view kItemCount =
    "SELECT COUNT(*) FROM playlist_items WHERE playlist_id = ?1";
constexpr std::string_view kInsertItems =
    "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
    "SELECT ?1, j.value, ?2 + ?3 * (j.key + 1), ?4 FROM json_each(?5) j ORDER BY j.key";
// The candidates of the "add" policy inserted as found, numbered among themselves in request
// order: the same rows, in the same order and with the same positions, as `kCandidatesAdd`
// followed by `kInsertItems`.
constexpr std::string_view kAppendCandidates =
    "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
    "SELECT ?1, j.value, ?2 + ?3 * ROW_NUMBER() OVER (ORDER BY j.key), ?4 FROM json_each(?5) j "
    "WHERE EXISTS (SELECT 1 FROM tracks t WHERE t.id = j.value) ORDER BY j.key LIMIT ?6";

std::expected<std::vector<std::int64_t>, StoreError> candidate_tracks(
    PlaylistTransaction& transaction, std::int64_t playlist_id, const std::string& ids_json,
    domain::OnDuplicateDto policy) {
    const auto read = sqlite::column<std::int64_t>(0);
    auto found =
        policy == domain::OnDuplicateDto::Add
            ? sqlite::collect_rows(transaction, kCandidatesAdd, read, ids_json)
            : sqlite::collect_rows(transaction, kCandidatesSkip, read, ids_json, playlist_id);
    if (!found)
        return std::unexpected(ops::failed(kItemsWriteFailed, found.error()));
    if (policy == domain::OnDuplicateDto::Skip) {
        // A repeat inside the request keeps its first occurrence.
        std::unordered_set<std::int64_t> seen;
        seen.reserve(found->size());
        std::erase_if(*found, [&seen](std::int64_t id) { return !seen.insert(id).second; });
    }
    return std::move(*found);
}

std::expected<std::int64_t, StoreError> item_count(PlaylistTransaction& transaction,
                                                   std::int64_t playlist_id) {
    auto count =
        sqlite::one_value<std::int64_t>(transaction, kItemCount, "the item count", playlist_id);
    if (!count)
        return std::unexpected(ops::failed(kItemsWriteFailed, count.error()));
    return *count;
}

// The "add" policy's candidates appended in one statement; nothing (and no statement but the
// count) when they go anywhere but the end, where their positions depend on their number.
std::expected<std::optional<AddedItems>, StoreError> append_candidates(
    PlaylistTransaction& transaction, std::int64_t playlist_id,
    std::span<const std::int64_t> track_ids, std::optional<std::uint64_t> insert_at,
    std::int64_t now_ms) {
    const auto requested = static_cast<std::int64_t>(track_ids.size());
    auto count = item_count(transaction, playlist_id);
    if (!count)
        return std::unexpected(std::move(count.error()));
    if (insert_at && *insert_at < static_cast<std::uint64_t>(*count))
        return std::optional<AddedItems>{};
    const std::int64_t room = std::max<std::int64_t>(kMaxPlaylistItems - *count, 0);
    if (room == 0)
        return std::optional<AddedItems>(AddedItems{0, requested});
    // At the end there is no entry after the place, so the run starts after the last entry and
    // steps by 1 whatever the number added, and no renumbering can be needed.
    auto run = gap_positions(transaction, "[]", playlist_id, *count, 1);
    if (!run)
        return std::unexpected(std::move(run.error()));
    if (auto inserted = transaction.run(kAppendCandidates, playlist_id, run->start, run->step,
                                        now_ms, ids_json_array(track_ids), room);
        !inserted)
        return std::unexpected(ops::failed(kItemsWriteFailed, inserted.error()));
    const std::int64_t added = transaction.changes();
    if (added == 0)
        return std::optional<AddedItems>(AddedItems{0, requested});
    if (auto touched = touch_playlist(transaction, playlist_id, now_ms); !touched)
        return std::unexpected(std::move(touched.error()));
    return std::optional<AddedItems>(AddedItems{added, requested - added});
}

}  // namespace

std::expected<std::int64_t, StoreError> count_playlists(PlaylistTransaction& transaction) {
    auto count = sqlite::one_value<std::int64_t>(transaction, "SELECT COUNT(*) FROM playlists",
                                                 "the playlist count");
    if (!count)
        return std::unexpected(ops::failed(kItemsWriteFailed, count.error()));
    return *count;
}

std::expected<std::int64_t, StoreError> count_smart_playlists(PlaylistTransaction& transaction) {
    auto count = sqlite::one_value<std::int64_t>(
        transaction, "SELECT COUNT(*) FROM playlists WHERE kind = 'smart'",
        "the smart playlist count");
    if (!count)
        return std::unexpected(ops::failed(kItemsWriteFailed, count.error()));
    return *count;
}

std::expected<void, StoreError> touch_playlist(PlaylistTransaction& transaction,
                                               std::int64_t playlist_id, std::int64_t now_ms) {
    if (auto touched = transaction.run("UPDATE playlists SET updated_at = ?2 WHERE id = ?1",
                                       playlist_id, now_ms);
        !touched)
        return std::unexpected(ops::failed(kItemsWriteFailed, touched.error()));
    return {};
}

std::expected<AddedItems, StoreError> add_playlist_items(PlaylistTransaction& transaction,
                                                         std::int64_t playlist_id,
                                                         std::span<const std::int64_t> track_ids,
                                                         std::optional<std::uint64_t> insert_at,
                                                         domain::OnDuplicateDto policy,
                                                         std::int64_t now_ms) {
    if (track_ids.empty())
        return AddedItems{};
    const auto requested = static_cast<std::int64_t>(track_ids.size());
    if (policy == domain::OnDuplicateDto::Add) {
        auto appended = append_candidates(transaction, playlist_id, track_ids, insert_at, now_ms);
        if (!appended)
            return std::unexpected(std::move(appended.error()));
        if (*appended)
            return **appended;
    }
    auto candidates = candidate_tracks(transaction, playlist_id, ids_json_array(track_ids), policy);
    if (!candidates)
        return std::unexpected(std::move(candidates.error()));
    auto count =
        sqlite::one_value<std::int64_t>(transaction, kItemCount, "the item count", playlist_id);
    if (!count)
        return std::unexpected(ops::failed(kItemsWriteFailed, count.error()));
    const std::int64_t room = std::max<std::int64_t>(kMaxPlaylistItems - *count, 0);
    const std::int64_t added =
        std::min<std::int64_t>(static_cast<std::int64_t>(candidates->size()), room);
    if (added == 0)
        return AddedItems{0, requested};
    candidates->resize(static_cast<std::size_t>(added));
    std::int64_t index = *count;
    if (insert_at && *insert_at < static_cast<std::uint64_t>(*count))
        index = static_cast<std::int64_t>(*insert_at);
    auto run =
        gap_positions(transaction, "[]", playlist_id, index, static_cast<std::uint64_t>(added));
    if (!run)
        return std::unexpected(std::move(run.error()));
    if (auto inserted = transaction.run(kInsertItems, playlist_id, run->start, run->step, now_ms,
                                        ids_json_array(*candidates));
        !inserted)
        return std::unexpected(ops::failed(kItemsWriteFailed, inserted.error()));
    if (auto touched = touch_playlist(transaction, playlist_id, now_ms); !touched)
        return std::unexpected(std::move(touched.error()));
    return AddedItems{added, requested - added};
}

}  // namespace zuno::store
