#pragma once
// The lookups of tracks by id that playback, lyrics, the tray, the media controls and the track
// lists rely on. They block on the reader pool: callers run them off the main thread and off the
// async workers (a command registers with `BodyPool::Blocking`).
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::core::catalog {

// The display budget of a list row's texts, in UTF-8 bytes.
inline constexpr std::size_t kTrackRowTextBudget = 160;

// The present track of an id. No such track, a missing one or one in an offline root:
// `TRACK_NOT_FOUND` "This track no longer exists" (warning). A failing query:
// `DB_FIND_TRACK_BY_ID_FAILED` (high) with the database error as its source.
std::expected<domain::Track, domain::AppError> find_track_by_id(const CatalogStore& catalog,
                                                                std::int64_t id);

// The list rows of the ids in their order (an id twice gives its row twice, an unknown id
// nothing; missing and offline tracks come back `unavailable`); one query for any number of ids
// and none for an empty list. A failing query: `DB_FIND_TRACKS_FAILED`.
std::expected<std::vector<domain::TrackRowDto>, domain::AppError> load_track_rows(
    const CatalogStore& catalog, std::span<const std::int64_t> ids);

// One list row with display-safe texts: title, artist and album (and the album artist and genre
// when present) through `clean_display_text` at 160 bytes; everything else as stored.
domain::TrackRowDto to_track_row_dtos(store::TrackListRow row);

}  // namespace zuno::core::catalog
