/*
 * Adds tracks to one playlist inside a transaction the caller owns: nothing here commits or rolls
 * back, so after an error the caller must discard what was written. Each step narrows or uses the
 * result of the one before, and the entry count is read ahead of the insert because both the room
 * and the default place come from it. The playlist's stamp is touched last, and only when entries
 * were added.
 */
#pragma once
// The addition of tracks to a playlist as the store first made it, kept as the reference for the
// one-statement append: the candidates read first (request order, existing tracks only, under
// the duplicate policy), cut to the room left, numbered by `gap_positions` and inserted.
#include <algorithm>
#include <unordered_set>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::testing {

inline std::expected<AddedItems, StoreError> plain_add_playlist_items(
    PlaylistTransaction& transaction, std::int64_t playlist_id,
    std::span<const std::int64_t> track_ids, std::optional<std::uint64_t> insert_at,
    domain::OnDuplicateDto policy, std::int64_t now_ms) {
    constexpr std::string_view kFailed = "DB_PLAYLISTS_WRITE_FAILED";
    if (track_ids.empty())
        return AddedItems{};
    const auto requested = static_cast<std::int64_t>(track_ids.size());
    const auto read = sqlite::column<std::int64_t>(0);
    auto found =
        policy == domain::OnDuplicateDto::Add
            ? sqlite::collect_rows(transaction,
                                   "SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 "
                                   "FROM tracks t WHERE t.id = j.value) ORDER BY j.key",
                                   read, ids_json_array(track_ids))
            : sqlite::collect_rows(
                  transaction,
                  "SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 FROM tracks t "
                  "WHERE t.id = j.value) AND NOT EXISTS (SELECT 1 FROM playlist_items i WHERE "
                  "i.playlist_id = ?2 AND i.track_id = j.value) ORDER BY j.key",
                  read, ids_json_array(track_ids), playlist_id);
    if (!found)
        return std::unexpected(ops::failed(kFailed, found.error()));
    // The query compares with stored entries only, so an id repeated within the request is still
    // there twice; [4, 4, 9] becomes [4, 9].
    if (policy == domain::OnDuplicateDto::Skip) {
        std::unordered_set<std::int64_t> seen;
        std::erase_if(*found, [&seen](std::int64_t id) { return !seen.insert(id).second; });
    }
    auto count = sqlite::one_value<std::int64_t>(
        transaction, "SELECT COUNT(*) FROM playlist_items WHERE playlist_id = ?1", "the count",
        playlist_id);
    if (!count)
        return std::unexpected(ops::failed(kFailed, count.error()));
    // Clamped at 0 so that a playlist over the limit cannot give a negative size to the resize.
    // With room for five, ten found ids give 5 added and 5 skipped.
    const std::int64_t room = std::max<std::int64_t>(kMaxPlaylistItems - *count, 0);
    const std::int64_t added =
        std::min<std::int64_t>(static_cast<std::int64_t>(found->size()), room);
    if (added == 0)
        return AddedItems{0, requested};
    found->resize(static_cast<std::size_t>(added));
    // The default is the end. With five entries, a place of 2 stays 2 and 1000 becomes 5;
    // comparing unsigned keeps a huge place from turning negative.
    std::int64_t index = *count;
    if (insert_at && *insert_at < static_cast<std::uint64_t>(*count))
        index = static_cast<std::int64_t>(*insert_at);
    auto run =
        gap_positions(transaction, "[]", playlist_id, index, static_cast<std::uint64_t>(added));
    if (!run)
        return std::unexpected(std::move(run.error()));
    // Keys start at 0, so the first entry lies one step after `start`: start 2 and step 0.25 give
    // 2.25, 2.5 and so on.
    if (auto inserted = transaction.run(
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) SELECT ?1, "
            "j.value, ?2 + ?3 * (j.key + 1), ?4 FROM json_each(?5) j ORDER BY j.key",
            playlist_id, run->start, run->step, now_ms, ids_json_array(*found));
        !inserted)
        return std::unexpected(ops::failed(kFailed, inserted.error()));
    if (auto touched = touch_playlist(transaction, playlist_id, now_ms); !touched)
        return std::unexpected(std::move(touched.error()));
    // Unknown ids, duplicates left out and ids beyond the room all count as skipped.
    return AddedItems{added, requested - added};
}

}  // namespace zuno::store::testing
