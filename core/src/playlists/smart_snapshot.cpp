#include "zuno/core/playlists/smart_snapshot.hpp"

#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/store/smart_playlist_writes.hpp"

namespace zuno::core::playlists {

std::expected<std::optional<std::vector<std::int64_t>>, store::StoreError>
collect_snapshot_track_ids(const store::Store& store, const domain::SmartRules& rules,
                           const store::SmartClock& clock, SnapshotBounds bounds) {
    using Snapshot = std::optional<std::vector<std::int64_t>>;
    if (rules.sort.live) {
        return Snapshot{};
    }
    // One time for every page, so that a rule relative to today means the same on each.
    const std::int64_t now_ms = clock ? clock() : system_now_ms();
    const store::SmartClock pinned = [now_ms] { return now_ms; };
    std::vector<std::int64_t> ids;
    for (;;) {
        auto page = store::smart_playlist_track_ids(
            store, rules, static_cast<std::int64_t>(ids.size()), bounds.page_size, pinned);
        if (!page) {
            return std::unexpected(std::move(page.error()));
        }
        const auto got = static_cast<std::int64_t>(page->size());
        ids.insert(ids.end(), page->begin(), page->end());
        if (got < bounds.page_size || static_cast<std::int64_t>(ids.size()) >= bounds.max_tracks) {
            break;
        }
    }
    if (static_cast<std::int64_t>(ids.size()) > bounds.max_tracks) {
        ids.resize(static_cast<std::size_t>(bounds.max_tracks));
    }
    return Snapshot(std::move(ids));
}

std::expected<void, store::StoreError> replace_snapshot_items(
    store::PlaylistTransaction& transaction, std::int64_t playlist_id,
    std::optional<std::span<const std::int64_t>> ids, std::int64_t now_ms) {
    // Only what differs from the stored entries is written: a refresh that finds mostly the
    // same tracks leaves most rows and their index entries as they are.
    if (auto replaced = store::replace_playlist_items(
            transaction, playlist_id, ids.value_or(std::span<const std::int64_t>{}), now_ms);
        !replaced) {
        return replaced;
    }
    return store::touch_playlist(transaction, playlist_id, now_ms);
}

}  // namespace zuno::core::playlists
