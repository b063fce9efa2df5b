// The Home screen's reads, one after another in a fixed order; nothing is cached or written.
#include "zuno/core/catalog/home_sections.hpp"

#include <algorithm>

#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/library_roots.hpp"

namespace zuno::core::catalog {
namespace {

using ContextOrError = std::expected<std::optional<domain::HomeContextDto>, domain::AppError>;

// The entry of one play source; nothing when its album, artist or playlist is gone or has no
// present track.
ContextOrError resolve_play_source(const CatalogStore& catalog, const store::PlaySourceRef& ref) {
    // The kind decides which lookup the id is used with, since an id alone does not tell an album
    // from an artist or a playlist.
    if (ref.kind == "album") {
        auto row = from_store(store::fetch_album_row(catalog.store, ref.id));
        if (!row) {
            return std::unexpected(std::move(row.error()));
        }
        // A missing album is an empty answer, not an error, so the caller can pass over it; an
        // error is returned when the read itself fails. The artist and playlist branches follow
        // the same rule.
        if (!*row) {
            return std::nullopt;
        }
        return domain::HomeContextDto(album_row_to_dto(std::move(**row)));
    }
    if (ref.kind == "artist") {
        auto row = from_store(store::artist_row_by_id(catalog.store, ref.id));
        if (!row) {
            return std::unexpected(std::move(row.error()));
        }
        if (!*row) {
            return std::nullopt;
        }
        return domain::HomeContextDto(artist_row_to_dto(std::move(**row)));
    }
    // A kind not handled here is treated like a vanished source, so one such entry does not stop
    // the Home screen from loading.
    if (ref.kind != "playlist") {
        return std::nullopt;
    }
    auto playlist = from_store(catalog.playlists->find(ref.id));
    if (!playlist) {
        return std::unexpected(std::move(playlist.error()));
    }
    if (!*playlist) {
        return std::nullopt;
    }
    // The lookup already yields what the entry holds, so no row conversion is needed, unlike for
    // albums and artists.
    return domain::HomeContextDto(std::move(**playlist));
}

std::expected<std::vector<domain::HomeContextDto>, domain::AppError> continue_listening(
    const CatalogStore& catalog) {
    // These are candidates, not the final entries: some may resolve to nothing and are dropped in
    // the loop.
    auto sources =
        from_store(store::recent_play_sources(catalog.store, kContinueListeningCandidates));
    if (!sources) {
        return std::unexpected(std::move(sources.error()));
    }
    std::vector<domain::HomeContextDto> entries;
    for (const auto& source : *sources) {
        auto entry = resolve_play_source(catalog, source);
        if (!entry) {
            return std::unexpected(std::move(entry.error()));
        }
        if (*entry) {
            entries.push_back(std::move(**entry));
        }
        // Stops as soon as the shelf is full, which spares the lookups of the remaining
        // candidates. If 3 entries were wanted from five sources and the second was gone, the
        // first, third and fourth would be shown and the fifth not looked up.
        if (entries.size() >= kContinueListeningEntries) {
            break;
        }
    }
    return entries;
}

// The top of one album list as a shelf: the first kHomeShelfRows albums, with `sort` in descending
// order. Text, genre and year filters are not set here and keep the query's defaults. The store's
// total is dropped because a shelf has no further pages.
std::expected<std::vector<domain::AlbumRowDto>, domain::AppError> album_shelf(
    const CatalogStore& catalog, domain::AlbumSortDto sort, bool liked) {
    store::AlbumQuery query;
    query.sort = sort;
    query.dir = domain::SortDirDto::Desc;
    query.liked = liked;
    query.offset = 0;
    query.limit = kHomeShelfRows;
    auto page = from_store(store::list_albums(catalog.store, query));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return album_rows_to_dtos(std::move(page->rows));
}

}  // namespace

// Fills the sections one by one and gives up at the first failed read, so the caller gets either
// the whole screen or an error, not a partial one.
std::expected<domain::HomeSectionsDto, domain::AppError> home_sections(
    const CatalogStore& catalog) {
    // Read once, so the rediscover and on-this-day shelves are worked out from the same instant
    // however long the reads between them take. It goes through the catalog's own time source, not
    // straight to the system clock.
    const std::int64_t now_ms = catalog.now_ms();
    const auto& store = catalog.store;
    domain::HomeSectionsDto home;

    auto entries = continue_listening(catalog);
    if (!entries) {
        return std::unexpected(std::move(entries.error()));
    }
    home.continue_listening = std::move(*entries);

    auto recent = album_shelf(catalog, domain::AlbumSortDto::Added, false);
    if (!recent) {
        return std::unexpected(std::move(recent.error()));
    }
    home.recently_added = std::move(*recent);

    // Unlike the shelf above, this one sets the liked filter as well as sorting by the time of the
    // like.
    auto favorites = album_shelf(catalog, domain::AlbumSortDto::LikedAt, true);
    if (!favorites) {
        return std::unexpected(std::move(favorites.error()));
    }
    home.favorites = std::move(*favorites);

    // The store gets a point in time, not a span: with a clock of 10000 and a span of 4000, the
    // cutoff passed is 6000.
    auto rediscover =
        from_store(store::rediscover_albums(store, now_ms - kRediscoverAfterMs, kHomeShelfRows));
    if (!rediscover) {
        return std::unexpected(std::move(rediscover.error()));
    }
    home.rediscover = album_rows_to_dtos(std::move(*rediscover));

    auto on_this_day = from_store(store::on_this_day_albums(store, now_ms, kHomeShelfRows));
    if (!on_this_day) {
        return std::unexpected(std::move(on_this_day.error()));
    }
    home.on_this_day = album_rows_to_dtos(std::move(*on_this_day));

    // The three reads for the figures come before the stats are filled, so a failure in any of
    // them leaves by the same early return as the shelves.
    auto totals = from_store(store::library_totals(store));
    if (!totals) {
        return std::unexpected(std::move(totals.error()));
    }
    auto likes = from_store(store::favorite_counts(store));
    if (!likes) {
        return std::unexpected(std::move(likes.error()));
    }
    auto roots = from_store(store::select_library_roots(store));
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    home.stats.track_count = totals->track_count;
    home.stats.album_count = totals->album_count;
    home.stats.artist_count = totals->artist_count;
    home.stats.duration_ms = totals->duration_ms;
    // Disabled roots are read but not counted: three roots with one disabled give 2.
    home.stats.root_count =
        std::ranges::count_if(*roots, [](const store::RootRow& root) { return root.enabled; });
    home.stats.liked_tracks = likes->tracks;
    return home;
}

}  // namespace zuno::core::catalog
