/*
 * Looks up tracks by id and shapes list rows for display. Both lookups turn a store failure into
 * an application error. find_track_by_id returns the stored track as it is, while load_track_rows
 * sends its rows through to_track_row_dtos, which cleans their display texts.
 */
#include "zuno/core/catalog/track_lookups.hpp"

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/store/store_error.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace zuno::core::catalog {

std::expected<domain::Track, domain::AppError> find_track_by_id(const CatalogStore& catalog,
                                                                std::int64_t id) {
    auto found = store::find_track_by_id(catalog.store, id);
    if (!found) {
        return std::unexpected(store::store_error_to_app_error(std::move(found.error())));
    }
    // The store read can succeed and still find nothing. That case gets its own warning, so
    // callers can tell a vanished track from a failed read.
    if (!found->has_value()) {
        return std::unexpected(domain::AppError("TRACK_NOT_FOUND", domain::Severity::Warning,
                                                "This track no longer exists"));
    }
    // The first dereference opens the expected, the second the optional inside it; both were
    // checked above.
    return std::move(**found);
}

// Rows keep the order the store returned. They are not compared with `ids`, so an id that yields
// no row raises no error here.
std::expected<std::vector<domain::TrackRowDto>, domain::AppError> load_track_rows(
    const CatalogStore& catalog, std::span<const std::int64_t> ids) {
    auto rows = store::track_rows_by_ids(catalog.store, ids);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::TrackRowDto> out;
    out.reserve(rows->size());
    for (auto& row : *rows) {
        out.push_back(to_track_row_dtos(std::move(row)));
    }
    return out;
}

// Converts a single row. kTrackRowTextBudget applies to each cleaned text separately, and an
// absent album artist or genre stays absent instead of becoming empty. The cover hash and codec
// are moved over without cleaning.
domain::TrackRowDto to_track_row_dtos(store::TrackListRow row) {
    auto clean = [](std::string text) {
        return domain::clean_display_text(std::move(text), kTrackRowTextBudget);
    };
    auto clean_optional = [&](std::optional<std::string> text) -> std::optional<std::string> {
        if (!text) {
            return std::nullopt;
        }
        return clean(std::move(*text));
    };
    domain::TrackRowDto dto;
    dto.id = row.id;
    dto.title = clean(std::move(row.title));
    dto.artist = clean(std::move(row.artist));
    dto.album = clean(std::move(row.album));
    dto.album_artist = clean_optional(std::move(row.album_artist));
    dto.genre = clean_optional(std::move(row.genre));
    dto.year = row.year;
    dto.track_num = row.track_no;
    dto.track_total = row.track_total;
    dto.disc_num = row.disc_no;
    dto.duration_ms = row.duration_ms;
    dto.cover_hash = std::move(row.cover_hash);
    dto.codec = std::move(row.codec);
    dto.lossless = row.lossless;
    dto.liked = row.liked;
    dto.rating = row.rating;
    dto.added_at = row.added_at_ms;
    dto.unavailable = row.unavailable;
    return dto;
}

}  // namespace zuno::core::catalog
