// The artist reads behind the artists screen, an artist's page and the artist detail by name.
#include "zuno/core/catalog/artist_pages.hpp"

#include <unordered_map>

#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::catalog {
namespace {

domain::AppError artist_not_found() {
    return domain::AppError("ARTIST_NOT_FOUND", domain::Severity::Warning,
                            "This artist no longer exists");
}

}  // namespace

std::expected<domain::ArtistPageDto, domain::AppError> artists_page(
    const CatalogStore& catalog, const domain::ArtistPageArgs& args) {
    if (auto checked = ipc::validate_artist_page_args(args); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    store::ArtistQuery query;
    query.text = args.text;
    query.genre = args.genre;
    query.offset = args.offset;
    query.limit = args.limit;
    query.dir = args.dir;
    query.liked = args.liked;
    query.sort = args.sort;
    auto page = from_store(store::list_artists(catalog.store, query));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    domain::ArtistPageDto dto;
    dto.rows.reserve(page->rows.size());
    for (auto& row : page->rows) {
        dto.rows.push_back(artist_row_to_dto(std::move(row)));
    }
    dto.total = page->total;
    return dto;
}

std::expected<domain::ArtistPageDetailDto, domain::AppError> artist_page(
    const CatalogStore& catalog, std::int64_t artist_id) {
    if (auto checked = ipc::validate_id(artist_id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto page =
        from_store(store::artist_page_reads(catalog.store, artist_id, 10, kArtistPageMaxIds + 1));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    if (!page->row) {
        return std::unexpected(artist_not_found());
    }
    auto& ids = page->track_ids;

    domain::ArtistPageDetailDto dto;
    dto.artist = artist_row_to_dto(std::move(*page->row));
    dto.liked = page->like.liked;
    dto.play_count = page->like.play_count;
    dto.top_tracks.reserve(page->top_tracks.size());
    for (auto& song : page->top_tracks) {
        dto.top_tracks.push_back({to_track_row_dtos(std::move(song.track)), song.plays});
    }
    dto.albums = album_rows_to_dtos(std::move(page->albums));
    dto.appears_on = album_rows_to_dtos(std::move(page->appears_on));
    dto.ids_truncated = ids.size() > kArtistPageMaxIds;
    if (dto.ids_truncated) {
        ids.resize(kArtistPageMaxIds);
    }
    dto.track_ids = std::move(ids);
    return dto;
}

std::vector<domain::AlbumSummary> album_summaries_by_first_seen(
    const std::vector<domain::Track>& tracks) {
    std::vector<domain::AlbumSummary> summaries;
    std::unordered_map<std::string, std::size_t> seen;
    for (const auto& track : tracks) {
        if (track.album.empty()) {
            continue;
        }
        const std::string& artist = track.album_artist ? *track.album_artist : track.artist;
        std::string key = track.album;
        key += '|';
        key += artist;
        auto [at, added] = seen.try_emplace(std::move(key), summaries.size());
        if (added) {
            summaries.push_back({track.album, artist, track.cover_hash, 1});
            continue;
        }
        auto& summary = summaries[at->second];
        ++summary.track_count;
        if (summary.cover_hash.empty()) {
            summary.cover_hash = track.cover_hash;
        }
    }
    return summaries;
}

std::expected<domain::ArtistDetail, domain::AppError> get_artist_detail(const CatalogStore& catalog,
                                                                        const std::string& artist) {
    if (auto checked = ipc::ensure_max_chars(artist, 500, "artist"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto rows = from_store(store::artist_tracks_ordered(catalog.store, artist));
    if (!rows) {
        return std::unexpected(std::move(rows.error()));
    }
    if (rows->empty()) {
        return std::unexpected(artist_not_found());
    }
    domain::ArtistDetail detail;
    detail.artist = artist;
    detail.tracks.reserve(rows->size());
    for (auto& row : *rows) {
        detail.tracks.push_back(store::track_from_row(std::move(row)));
    }
    for (const auto& track : detail.tracks) {
        if (!track.cover_hash.empty()) {
            detail.cover_hash = track.cover_hash;
            break;
        }
    }
    detail.track_count = static_cast<std::int32_t>(detail.tracks.size());
    detail.albums = album_summaries_by_first_seen(detail.tracks);
    return detail;
}

}  // namespace zuno::core::catalog
