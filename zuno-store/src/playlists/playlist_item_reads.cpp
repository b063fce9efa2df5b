// The reading half of a playlist page: a window of stored entries, their count, and which of a
// list of tracks a manual playlist already holds. Each is one statement on the reader pool,
// apart from the membership's check of the playlist.
#include <algorithm>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kItemReadFailed = "DB_PLAYLISTS_READ_FAILED";

// Every entry has its track row (`playlist_items.track_id` refuses the deletion of a held track),
// so the window needs no join with `tracks`: without it the offset walks the order index alone
// instead of looking up the entry and its track for every skipped row (about 30 times faster
// near the end of 100,000 entries). The rows are those of the joined form (see the test).
constexpr std::string_view kItemWindow =
    "SELECT i.id, i.track_id, i.added_at FROM playlist_items i WHERE i.playlist_id = ?1 "
    "ORDER BY i.position, i.id LIMIT ?2 OFFSET ?3";
constexpr std::string_view kItemTotal =
    "SELECT COUNT(*) FROM playlist_items WHERE playlist_id = ?1";
constexpr std::string_view kLiveManual =
    "SELECT 1 FROM playlists WHERE id = ?1 AND deleted_at IS NULL AND kind = 'manual'";
constexpr std::string_view kHeldTracks =
    "SELECT DISTINCT track_id FROM playlist_items WHERE playlist_id = ?1 AND track_id IN "
    "(SELECT value FROM json_each(?2)) ORDER BY track_id";

}  // namespace

std::expected<std::vector<StoredItem>, StoreError> playlist_item_window(const Store& store,
                                                                        std::int64_t playlist_id,
                                                                        std::int64_t offset,
                                                                        std::int64_t limit) {
    const std::int64_t window = std::clamp<std::int64_t>(limit, 1, kMaxItemsPage);
    const std::int64_t from = std::max<std::int64_t>(offset, 0);
    return ops::read(store, kItemReadFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<StoredItem>, sqlite::Error> {
                         auto rows = sqlite::collect_rows(
                             connection, kItemWindow,
                             sqlite::columns<std::int64_t, std::int64_t, std::int64_t>(),
                             playlist_id, window, from);
                         if (!rows)
                             return std::unexpected(rows.error());
                         std::vector<StoredItem> items;
                         items.reserve(rows->size());
                         for (const auto& [item, track, added] : *rows)
                             items.push_back(StoredItem{item, track, added});
                         return items;
                     });
}

std::expected<std::int64_t, StoreError> count_playlist_items(const Store& store,
                                                             std::int64_t playlist_id) {
    return ops::read(store, kItemReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::one_value<std::int64_t>(connection, kItemTotal, "the item count",
                                               playlist_id);
    });
}

std::expected<std::optional<std::vector<std::int64_t>>, StoreError> playlist_existing_tracks(
    const Store& store, std::int64_t playlist_id, std::span<const std::int64_t> track_ids) {
    using Held = std::optional<std::vector<std::int64_t>>;
    return ops::read(store, kItemReadFailed,
                     [&](sqlite::Connection& connection) -> std::expected<Held, sqlite::Error> {
                         auto found = sqlite::optional_row(
                             connection, kLiveManual, sqlite::column<std::int64_t>(0), playlist_id);
                         if (!found)
                             return std::unexpected(found.error());
                         if (!*found)
                             return Held{};
                         if (track_ids.empty())
                             return Held(std::vector<std::int64_t>{});
                         auto held = sqlite::collect_rows(connection, kHeldTracks,
                                                          sqlite::column<std::int64_t>(0),
                                                          playlist_id, ids_json_array(track_ids));
                         if (!held)
                             return std::unexpected(held.error());
                         return Held(std::move(*held));
                     });
}

}  // namespace zuno::store
