#pragma once
// The reads that belong to the Home screen alone: the newest play sources, the albums to
// rediscover, those played on this day in earlier years, and the library's totals. Each blocks
// on the reader pool; a `limit` is clamped to 1..500.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "zuno/store/album_rows.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

struct PlaySourceRef {
    std::string kind;  // "album", "artist" or "playlist"
    std::int64_t id = 0;

    bool operator==(const PlaySourceRef&) const = default;
};

struct LibraryTotals {
    std::int64_t track_count = 0;
    std::int64_t album_count = 0;
    std::int64_t artist_count = 0;  // album artists of the present tracks' albums
    std::int64_t duration_ms = 0;

    bool operator==(const LibraryTotals&) const = default;
};

// The least counted plays an album needs to be rediscovered.
inline constexpr std::int64_t kRediscoverMinPlays = 3;

// The distinct album, artist and playlist sources among the newest `limit` * 16 play events of
// those kinds with a source id, skipped and partial plays included: newest last play first,
// ties by kind, then id. "DB_HISTORY_READ_FAILED".
std::expected<std::vector<PlaySourceRef>, StoreError> recent_play_sources(const Store& store,
                                                                          std::int64_t limit);
// Albums whose present tracks with statistics have at least `kRediscoverMinPlays` counted plays
// and were last played before `cutoff_ms`: most plays first, then the longest unplayed, then
// id. The card counts only those tracks. "DB_LIST_ALBUMS_FAILED".
std::expected<std::vector<AlbumRow>, StoreError> rediscover_albums(const Store& store,
                                                                   std::int64_t cutoff_ms,
                                                                   std::int64_t limit);
// Albums with a present track and a counted play whose local month and day are those of
// `now_ms` in an earlier local year: newest such play first, then id. Local means the C
// library's time zone (TZ). "DB_LIST_ALBUMS_FAILED".
std::expected<std::vector<AlbumRow>, StoreError> on_this_day_albums(const Store& store,
                                                                    std::int64_t now_ms,
                                                                    std::int64_t limit);
// Present tracks, their albums, their albums' artists and their summed duration.
// "DB_LIST_ALBUMS_FAILED".
std::expected<LibraryTotals, StoreError> library_totals(const Store& store);

// The statement texts, in the order above.
std::string recent_play_sources_sql();
std::string rediscover_albums_sql();
std::string on_this_day_albums_sql();
std::string library_totals_sql();

}  // namespace zuno::store
