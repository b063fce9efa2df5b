#pragma once
// The albums of the catalogue: the albums screen's page and total (`list_albums`, which Home
// also calls with its own values) and the four reads of one album's page: its card, its facts
// (like, plays, the technical summary), its songs and more albums by its album artist. Album
// cards count present tracks only (not missing, root online). Every read blocks on the reader
// pool.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/album_rows.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/screen_list.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

using AlbumQuery = ScreenListQuery<domain::AlbumSortDto, domain::AlbumSortDto::Artist>;
using AlbumListPage = ScreenListPage<AlbumRow>;

struct AlbumFacts {
    bool liked = false;           // the album itself, not its songs
    std::int64_t play_count = 0;  // counted plays of every song, present or not
    std::optional<std::int32_t> max_sample_rate_hz;
    std::optional<std::int32_t> max_bit_depth;
    bool lossless = false;  // every present song with a codec has a lossless one, and one has
    bool hi_res = false;    // a present lossless song above 48,000 Hz or 16 bits

    bool operator==(const AlbumFacts&) const = default;
};

// The page (limit clamped to 1..500, a negative offset taken as 0) and the total of the albums
// that match, whatever the window. The text matches title or album artist (LIKE, ASCII case
// folded); genre and years must hold for one present track. "DB_LIST_ALBUMS_FAILED".
std::expected<AlbumListPage, StoreError> list_albums(const Store& store, const AlbumQuery& query);
// The row and count statement texts for a sort, a direction and the liked flag (?1 pattern,
// ?2 limit, ?3 offset, ?4 genre, ?5 and ?6 years).
std::string albums_page_sql(domain::AlbumSortDto sort, domain::SortDirDto dir, bool liked);
std::string albums_count_sql(bool liked);

// The album's card; nothing when no album of that id has a present track.
// "DB_LIST_ALBUMS_FAILED".
std::expected<std::optional<AlbumRow>, StoreError> fetch_album_row(const Store& store,
                                                                   std::int64_t album_id);
// Always one row, also for an album without present tracks. "DB_LIST_ALBUMS_FAILED".
std::expected<AlbumFacts, StoreError> load_album_facts(const Store& store, std::int64_t album_id);
// Every song of the album, missing ones included, by disc (none: 1), track number (none: 0),
// title ignoring ASCII case and id; at most `limit` rows. "DB_FIND_TRACKS_FAILED".
std::expected<std::vector<TrackListRow>, StoreError> load_album_tracks(const Store& store,
                                                                       std::int64_t album_id,
                                                                       std::int64_t limit);
// The other albums of the album artist with a present track: year descending (none counts as
// 0), title ignoring ASCII case, id; at most `limit`. "DB_LIST_ALBUMS_FAILED".
std::expected<std::vector<AlbumRow>, StoreError> list_more_by_artist(const Store& store,
                                                                     std::int64_t artist_id,
                                                                     std::int64_t album_id,
                                                                     std::int64_t limit);

// The statement texts of the four reads, in that order.
std::string fetch_album_row_sql();
std::string album_facts_sql();
std::string album_tracks_sql();
std::string more_by_artist_sql();

}  // namespace zuno::store
