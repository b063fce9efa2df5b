#pragma once
// The snapshot of a smart playlist whose rules are not live: the ids of its matches at the
// moment its rules are saved or refreshed, collected in pages before any write, and the stored
// items replaced by them as a whole inside the caller's transaction. Blocking calls.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::playlists {

// The ids one page of the collection asks for, and the most a snapshot keeps.
inline constexpr std::int64_t kSnapshotPageSize = 10'000;
inline constexpr std::int64_t kMaxSnapshotTracks = 100'000;

struct SnapshotBounds {
    std::int64_t page_size = kSnapshotPageSize;
    std::int64_t max_tracks = kMaxSnapshotTracks;
};

// None for live rules. Otherwise the present matches in the rules' order, page after page
// (each page starts where the ids so far end) until a page comes back short or the cap is
// reached, cut to the cap. Every page is matched at the one time `clock` gives when the
// collection starts. A failing page fails the whole collection with its error: the rules error
// when the rules fail their check, "DB_PLAYLISTS_READ_FAILED" when a query fails.
std::expected<std::optional<std::vector<std::int64_t>>, store::StoreError>
collect_snapshot_track_ids(const store::Store& store, const domain::SmartRules& rules,
                           const store::SmartClock& clock = {}, SnapshotBounds bounds = {});

// Empties the playlist's stored items, appends `ids` when there are some (positions 1, 2, 3, …,
// each with `added_at` = `now_ms`; ids without a track row are left out) and stamps its
// `updated_at` with `now_ms` in every case. Runs on the caller's transaction.
std::expected<void, store::StoreError> replace_snapshot_items(
    store::PlaylistTransaction& transaction, std::int64_t playlist_id,
    std::optional<std::span<const std::int64_t>> ids, std::int64_t now_ms);

}  // namespace zuno::core::playlists
