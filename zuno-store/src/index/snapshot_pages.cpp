/*
 * Answers album and artist screens and two home shelves from card rows already held in memory. A
 * page query first has its text filter built, then picks one of the ready-made position lists, and
 * one walk over that list both cuts the window and counts the total. A position indexes the rows
 * and the folded-text and liked arrays alike, so these must stay in step. The other functions use
 * no text filter and read the snapshot's id maps or lists directly. An empty optional from a page
 * function means the query is declined, which differs from a page with no rows.
 */
#include "index/snapshot_pages.hpp"

#include <algorithm>

#include "index/like_text.hpp"

namespace zuno::store::index {
namespace {

// The text filter of a query the index answers: nothing for a genre or year filter, which it
// does not hold, or for a text left to the statement.
template <class Query>
std::optional<LikeFilter> text_filter_of(const Query& query) {
    if (query.genre || query.year_min || query.year_max)
        return std::nullopt;
    auto filter = like_filter(query.text);
    if (filter.kind == LikeFilter::Kind::Declined)
        return std::nullopt;
    return filter;
}

// The window of `order` (read backwards when `reversed`), keeping the rows `keep` passes, with
// the bounds of the screens' statements: limit 1..500, offset 0 or more.
template <class Row, class Query, class Keep>
ScreenListPage<Row> window_of(const std::vector<Row>& rows, const CardOrder& order, bool reversed,
                              const Query& query, Keep keep) {
    // Both values are clamped while still signed, because a negative number cast to size_t would
    // become a huge one. A limit of 0 becomes 1.
    const auto limit = static_cast<std::size_t>(std::clamp<std::int64_t>(query.limit, 1, 500));
    const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(query.offset, 0));
    ScreenListPage<Row> page;
    std::size_t matched = 0;
    // With offset 2, limit 2 and five kept rows, the rows met when matched is 2 and 3 are copied,
    // and matched ends at 5, which becomes the total.
    const auto take = [&](std::uint32_t position) {
        if (!keep(position))
            return;
        if (matched >= offset && page.rows.size() < limit)
            page.rows.push_back(rows[position]);
        // Counts on after the page is full, so the walk can't stop early without making the total
        // wrong.
        ++matched;
    };
    // Reading backwards turns round the order of tied rows too, not just the main key.
    if (reversed)
        std::for_each(order.rbegin(), order.rend(), take);
    else
        std::for_each(order.begin(), order.end(), take);
    page.total = static_cast<std::int64_t>(matched);
    return page;
}

}  // namespace

std::optional<AlbumListPage> albums_page_from(const CatalogSnapshot& snapshot,
                                              const AlbumQuery& query) {
    return album_cards_page(snapshot.albums, query);
}

std::optional<AlbumListPage> album_cards_page(const AlbumCards& cards, const AlbumQuery& query) {
    const auto text = text_filter_of(query);
    if (!text)
        return std::nullopt;
    const bool desc = query.dir == domain::SortDirDto::Desc;
    const CardOrder* order = &cards.by_artist;
    bool reversed = desc;
    switch (query.sort) {
        case domain::AlbumSortDto::Title:
            order = &cards.by_title;
            break;
        case domain::AlbumSortDto::Year:
            order = &cards.by_year;
            break;
        case domain::AlbumSortDto::Added:
            order = &cards.by_added;
            break;
        case domain::AlbumSortDto::Plays:
            // Plays has a list for each direction, so neither is read backwards and reversed must
            // be cleared; leaving it set would turn the descending list into an ascending one.
            order = desc ? &cards.by_plays_desc : &cards.by_plays;
            reversed = false;
            break;
        // Without the liked filter this sort falls back to the artist order, still reversed for a
        // descending query.
        case domain::AlbumSortDto::LikedAt:
            if (query.liked)
                order = &cards.by_liked_at;
            break;
        case domain::AlbumSortDto::Artist:
            break;
    }
    // The statements' condition: the album's title or its album artist's name.
    return window_of(cards.rows, *order, reversed, query, [&](std::uint32_t position) {
        // The liked test comes first, so rows without a like skip both text tests.
        return (!query.liked || cards.liked_at[position].has_value()) &&
               (text->keeps(cards.folded_titles[position]) ||
                text->keeps(cards.folded_artists[position]));
    });
}

std::optional<ArtistListPage> artists_page_from(const CatalogSnapshot& snapshot,
                                                const ArtistQuery& query) {
    const auto text = text_filter_of(query);
    if (!text)
        return std::nullopt;
    const auto& cards = snapshot.artists;
    const CardOrder* order = &cards.by_name;
    // Any other sort, and liked-at without the liked filter, keeps the name order. Unlike the
    // albums' plays sort, descending here is a backward read for every sort.
    if (query.sort == domain::ArtistSortDto::Tracks)
        order = &cards.by_tracks;
    else if (query.sort == domain::ArtistSortDto::LikedAt && query.liked)
        order = &cards.by_liked_at;
    return window_of(cards.rows, *order, query.dir == domain::SortDirDto::Desc, query,
                     [&](std::uint32_t position) {
                         return (!query.liked || cards.liked_at[position].has_value()) &&
                                text->keeps(cards.folded_names[position]);
                     });
}

std::optional<AlbumRow> album_card_from(const CatalogSnapshot& snapshot, std::int64_t album_id) {
    const auto found = snapshot.album_at.find(album_id);
    if (found == snapshot.album_at.end())
        return std::nullopt;
    // The map holds a position in the rows, not a card, so it is valid only with the rows of the
    // same snapshot.
    return snapshot.albums.rows[found->second];
}

std::optional<ArtistRow> artist_card_from(const CatalogSnapshot& snapshot, std::int64_t artist_id) {
    const auto found = snapshot.artist_at.find(artist_id);
    if (found == snapshot.artist_at.end())
        return std::nullopt;
    return snapshot.artists.rows[found->second];
}

std::vector<AlbumRow> artist_albums_from(const CatalogSnapshot& snapshot, std::int64_t artist_id) {
    // The catalogue's album order is the albums screen's artist order, ascending.
    std::vector<AlbumRow> rows;
    // Walks every album card, so the cost grows with the catalogue and not with the artist's own
    // albums.
    for (const auto position : snapshot.albums.by_artist)
        if (snapshot.albums.rows[position].artist_id == artist_id)
            rows.push_back(snapshot.albums.rows[position]);
    return rows;
}

std::vector<AlbumRow> rediscover_from(const CatalogSnapshot& snapshot, std::int64_t min_plays,
                                      std::int64_t cutoff_ms, std::int64_t limit) {
    std::vector<AlbumRow> rows;
    for (const auto& card : snapshot.rediscover) {
        // Tested before the row is added, so a limit of 0 gives an empty shelf. The shelf keeps
        // the order of the snapshot's list.
        if (static_cast<std::int64_t>(rows.size()) >= limit)
            break;
        // A card without a play count is dropped even when min_plays is 0. A missing last play
        // counts as time 0, so it passes for any cutoff above 0.
        if (card.plays && *card.plays >= min_plays && card.last_played.value_or(0) < cutoff_ms)
            rows.push_back(card.row);
    }
    return rows;
}

std::vector<AlbumRow> on_this_day_from(const CatalogSnapshot& snapshot,
                                       const std::optional<std::string>& day,
                                       const std::optional<std::string>& year, std::int64_t limit) {
    if (!day || !year || !snapshot.plays_by_day)
        return {};
    const auto plays = snapshot.plays_by_day->find(*day);
    if (plays == snapshot.plays_by_day->end())
        return {};
    // The newest play of an earlier year per album that has a card (a present track).
    std::unordered_map<std::int64_t, std::int64_t> last_at;
    for (const auto& play : plays->second) {
        // Years are compared as text, which agrees with number order while both have four digits.
        // The strict test leaves out plays of the current year, and the card test guarantees that
        // the lookup by album further down finds an entry.
        if (!(play.year < *year) || !snapshot.album_at.contains(play.album_id))
            continue;
        // emplace leaves an existing entry alone, so a repeated album needs the maximum taken by
        // hand: plays at 100 and 300 leave 300, whichever comes first.
        auto [at, inserted] = last_at.emplace(play.album_id, play.started_at);
        if (!inserted)
            at->second = std::max(at->second, play.started_at);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> order(last_at.begin(), last_at.end());
    // The hash map has no useful order, so the result is fixed here: newest first, then the lower
    // album id. Albums 7 and 3 at 300 and 9 at 500 come out as 9, 3, 7.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<AlbumRow> rows;
    for (const auto& [album, at] : order) {
        if (static_cast<std::int64_t>(rows.size()) >= limit)
            break;
        rows.push_back(snapshot.albums.rows[snapshot.album_at.at(album)]);
    }
    return rows;
}

}  // namespace zuno::store::index
