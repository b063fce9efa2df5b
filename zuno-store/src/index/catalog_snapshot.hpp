#pragma once
// What the catalogue index holds: whole answers of the lists without arguments, and the album
// and artist cards with their positions in every order the screens sort by, all as one
// committed state of the database read in one transaction.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "index/folder_levels.hpp"
#include "index/search_fields.hpp"
#include "index/smart_facts.hpp"
#include "index/track_keys.hpp"
#include "index/track_orders.hpp"
#include "zuno/domain/favorites.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/genres_list.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::store::index {

struct SearchTokens;

// Cards in one order: indexes into the card list, the order's ascending form.
using CardOrder = std::vector<std::uint32_t>;

struct AlbumCards {
    std::vector<AlbumRow> rows;       // every album with a present track, by album id
    std::vector<std::int64_t> plays;  // counted plays of all its songs, per row
    std::vector<std::optional<std::int64_t>> liked_at;  // the like's time, per row
    // The title and the album artist's name per row as the text filter reads them (like_text).
    std::vector<std::string> folded_titles, folded_artists;
    CardOrder by_artist, by_title, by_year, by_added, by_plays;
    CardOrder by_plays_desc;  // plays descending, title ascending, id descending
    CardOrder by_liked_at;    // the liked albums only

    bool operator==(const AlbumCards&) const = default;
};

struct ArtistCards {
    std::vector<ArtistRow> rows;  // every artist with a present song, by artist id
    std::vector<std::optional<std::int64_t>> liked_at;
    std::vector<std::string> folded_names;  // the name per row as the text filter reads it
    CardOrder by_name, by_tracks;
    CardOrder by_liked_at;  // the liked artists only

    bool operator==(const ArtistCards&) const = default;
};

// Home's rediscover shelf before its cut-off: every album with played present tracks, its card
// over those tracks only, in the shelf's order (most plays, longest unplayed, id).
struct RediscoverCard {
    AlbumRow row;
    std::optional<std::int64_t> plays;        // summed counted plays of those tracks
    std::optional<std::int64_t> last_played;  // the newest of their last plays

    bool operator==(const RediscoverCard&) const = default;
};

// A counted play of a song with an album, with its local date as SQLite gives it.
struct DatedPlay {
    std::int64_t album_id = 0;
    std::int64_t started_at = 0;
    std::string year;  // "%Y"

    bool operator==(const DatedPlay&) const = default;
};

struct CatalogSnapshot {
    std::uint64_t commits = 0;  // the writer's commit count the index was read at
    std::vector<GenreRow> genres;
    std::vector<YearRow> years;
    LibraryTotals totals;
    domain::FavoriteCountsDto favorite_counts;
    std::vector<RootRow> roots;  // the roots not removed, with their present files
    FolderLevels folders;        // every level of every root's folder tree
    AlbumCards albums;
    ArtistCards artists;
    std::vector<RediscoverCard> rediscover;
    // By "%m-%d"; nothing when some play's local day is left to the statement.
    std::optional<std::unordered_map<std::string, std::vector<DatedPlay>>> plays_by_day;
    std::unordered_map<std::int64_t, std::uint32_t> album_at;   // album id to its row
    std::unordered_map<std::int64_t, std::uint32_t> artist_at;  // artist id to its row
    // The present tracks in every order of the track list.
    TrackOrders tracks;
    // Every present track's plays and radio keys.
    TrackKeys track_keys;
    // What the smart rules read of every present track.
    SmartFacts smart_facts;
    // What the search box's grouping reads of every present track.
    SearchFields search_fields;
    std::shared_ptr<const SearchTokens> search;  // the full-text tables' tokens

    // The memory held, counted from the containers' sizes.
    std::size_t bytes() const;
};

}  // namespace zuno::store::index
