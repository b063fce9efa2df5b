#pragma once
// The artists of the catalogue: the artists screen's page (`list_artists`), one artist's page
// by id (its row, like and plays, top songs, albums, appearances and discography ids) and an
// artist's main-credit songs by name (`artist_tracks_ordered`). An artist's songs are the tracks
// crediting it as main or feat plus every track of the albums it is the album artist of; only
// present tracks count, except in the play count. Every operation reads on the reader pool and
// blocks.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/domain/artist_rows.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/screen_list.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

struct ArtistRow {
    std::int64_t artist_id = 0;
    std::string artist;
    std::optional<std::string> sort_name;
    std::string cover_hash;  // empty when there is no picture
    std::int32_t track_count = 0;
    std::int32_t album_count = 0;
    std::int32_t appears_on_count = 0;
    std::int64_t duration_ms = 0;

    bool operator==(const ArtistRow&) const = default;
};

using ArtistQuery = ScreenListQuery<domain::ArtistSortDto, domain::ArtistSortDto::Name>;
using ArtistListPage = ScreenListPage<ArtistRow>;

struct ArtistTopTrackRow {
    TrackListRow track;
    std::int64_t plays = 0;

    bool operator==(const ArtistTopTrackRow&) const = default;
};

struct ArtistLikeAndPlays {
    bool liked = false;
    std::int64_t play_count = 0;
};

// The page and the total of the artists screen; limit clamped to 1..500, offset to 0 or more.
// Fails with "DB_LIST_ARTISTS_FAILED" (no partial page when the count fails).
std::expected<ArtistListPage, StoreError> list_artists(const Store& store,
                                                       const ArtistQuery& query);
// The page and count statement texts for a query's sort, direction and liked flag.
std::string artists_page_sql(domain::ArtistSortDto sort, domain::SortDirDto dir, bool liked);
std::string artists_count_sql(bool liked);

// The artist's row over its present songs; nothing for an unknown id or an artist without a
// present song. "DB_LIST_ARTISTS_FAILED".
std::expected<std::optional<ArtistRow>, StoreError> artist_row_by_id(const Store& store,
                                                                     std::int64_t artist_id);
// The statement of `artist_row_by_id`: its song links restricted to the one artist (?1).
std::string artist_row_by_id_sql();

// Whether the artist is liked, and the counted plays of all its songs, present or not.
// "DB_LIST_ARTISTS_FAILED".
std::expected<ArtistLikeAndPlays, StoreError> artist_like_and_plays(const Store& store,
                                                                    std::int64_t artist_id);
// Its most played present songs (played at least once); limit clamped to 1..500.
// "DB_FIND_TRACKS_FAILED".
std::expected<std::vector<ArtistTopTrackRow>, StoreError> artist_top_tracks(const Store& store,
                                                                            std::int64_t artist_id,
                                                                            std::int64_t limit);
// The albums it is the album artist of, over their present tracks, in the catalogue's album
// order. "DB_LIST_ALBUMS_FAILED".
std::expected<std::vector<AlbumRow>, StoreError> artist_albums(const Store& store,
                                                               std::int64_t artist_id);
// Albums of other album artists with a present song of this artist, counting only those songs.
// "DB_LIST_ALBUMS_FAILED".
std::expected<std::vector<AlbumRow>, StoreError> artist_appears_on(const Store& store,
                                                                   std::int64_t artist_id);
// Its present songs' ids in discography order; limit clamped to 1..10,000.
// "DB_FIND_TRACKS_FAILED".
std::expected<std::vector<std::int64_t>, StoreError> artist_track_ids(const Store& store,
                                                                      std::int64_t artist_id,
                                                                      std::int64_t limit);

// The six reads of an artist's page (`artist_row_by_id` to `artist_track_ids`, `top_limit` and
// `ids_limit` as those take them) over one committed state: the statements read side by side on
// connections of the side reader pool beside one of the reader pool (on that one alone while no
// other is free), the row and albums taken from the current catalogue index as those take them.
struct ArtistPageReads {
    std::optional<ArtistRow> row;  // nothing: no such artist, and nothing else was kept
    ArtistLikeAndPlays like;
    std::vector<ArtistTopTrackRow> top_tracks;
    std::vector<AlbumRow> albums;
    std::vector<AlbumRow> appears_on;
    std::vector<std::int64_t> track_ids;
};
// The failure is that of the first failed read in the order above, with that read's code; a
// row found absent gives the answer without a row whatever the other reads did.
std::expected<ArtistPageReads, StoreError> artist_page_reads(const Store& store,
                                                             std::int64_t artist_id,
                                                             std::int64_t top_limit,
                                                             std::int64_t ids_limit);

// The present tracks crediting an artist of that name (ASCII case folded) as main, by year,
// album, disc, track number and title. "DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED".
std::expected<std::vector<TrackRecordRow>, StoreError> artist_tracks_ordered(
    const Store& store, const std::string& name);

// The same songs left where they were read, in slices, with the answer's order beside them:
// moving five thousand records into one list cost about a tenth of the answer.
struct ArtistSongs {
    struct Place {
        std::uint32_t slice = 0;
        std::uint32_t at = 0;
    };
    std::vector<std::vector<TrackRecordRow>> slices;
    std::vector<Place> order;

    std::size_t size() const { return order.size(); }
    // The song at `index` of the answer's order.
    TrackRecordRow& at(std::size_t index) { return slices[order[index].slice][order[index].at]; }
};
// The most slices the songs are read in.
inline constexpr std::size_t kArtistSongsSlicesMost = 5;
// Handed each slice of the songs as soon as it is read, on the thread that read it (several at
// once), with the slice's number, its records and their places in the slice in the songs' order
// (the slices' orders merged give the whole one): it may take anything of the records but the
// keys of their order (year, album, disc, track number, title, id), which merge them afterwards.
using ArtistSongsSliceRead = std::function<void(std::size_t slice, std::vector<TrackRecordRow>&,
                                                std::span<const std::uint32_t> order)>;
std::expected<ArtistSongs, StoreError> artist_songs_in_place(
    const Store& store, const std::string& name, const ArtistSongsSliceRead& on_slice = {});

}  // namespace zuno::store
