#pragma once
// The albums and artists screens' pages read from the catalogue index. The index holds the
// lists without a genre or year filter, and the texts the text filter reads; a query with a
// genre or a year, or a text it leaves to the statements (see like_text), gets nothing here
// and goes to the statements.
#include <optional>

#include "index/catalog_snapshot.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store::index {

std::optional<AlbumListPage> albums_page_from(const CatalogSnapshot& snapshot,
                                              const AlbumQuery& query);
// The same page from the album cards alone.
std::optional<AlbumListPage> album_cards_page(const AlbumCards& cards, const AlbumQuery& query);
std::optional<ArtistListPage> artists_page_from(const CatalogSnapshot& snapshot,
                                                const ArtistQuery& query);

// One card, or nothing when the id has no present track (as the statements answer).
std::optional<AlbumRow> album_card_from(const CatalogSnapshot& snapshot, std::int64_t album_id);
std::optional<ArtistRow> artist_card_from(const CatalogSnapshot& snapshot, std::int64_t artist_id);

// The albums of an album artist with a present track, in the catalogue's album order.
std::vector<AlbumRow> artist_albums_from(const CatalogSnapshot& snapshot, std::int64_t artist_id);

// Home's rediscover shelf: the albums with at least `min_plays` whose last play is before
// `cutoff_ms`; `limit` already clamped.
std::vector<AlbumRow> rediscover_from(const CatalogSnapshot& snapshot, std::int64_t min_plays,
                                      std::int64_t cutoff_ms, std::int64_t limit);
// Home's on-this-day shelf for the local `day` ("%m-%d") and `year` ("%Y") of now, as SQLite
// gives them (nothing: no album); `limit` already clamped.
std::vector<AlbumRow> on_this_day_from(const CatalogSnapshot& snapshot,
                                       const std::optional<std::string>& day,
                                       const std::optional<std::string>& year, std::int64_t limit);

}  // namespace zuno::store::index
