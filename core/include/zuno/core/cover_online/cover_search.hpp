#pragma once
// What the "Find cover" dialog starts from and the archive's pictures for an album's release.
// Both read the album's cover state through `store::album_cover_options`; no album is
// DB_COVERS_READ_FAILED "Unknown album" at warning, a failed read the store's error. Neither
// writes a row. Blocking: call them on a blocking pool's thread.
#include <cstdint>
#include <expected>
#include <optional>

#include "zuno/core/cover_online/cover_task.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/cover_online.hpp"
#include "zuno/store/covers.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::cover_online {

// At most this many previews per search.
inline constexpr std::size_t kMaxCoverPreviews = 8;

domain::AppError unknown_album_error();

// The album's cover state, or "Unknown album" / the store's error.
std::expected<store::AlbumCoverState, domain::AppError> read_album_cover_state(
    const store::Store& store, std::int64_t album_id);

// Local only: the cover now, the choice, whether the release has the MusicBrainz id shape, and
// whether the covers feature may go online.
std::expected<domain::CoverOptionsDto, domain::AppError> cover_options_of(
    const store::Store& store, const online::OnlineContext& context, std::int64_t album_id);

// The gate first (ONLINE_DISABLED, even for an album without a release), then the album; no
// release is `noRelease` without a permit. With a permit held to the end: the listing, then
// the first 8 images one after another as 250-pixel previews in the cover cache. An image that
// is missing, too large, no picture or not decodable is skipped; any other online error fails
// the search (the previews already stored stay in the cache).
std::expected<domain::CoverFindDto, domain::AppError> find_album_covers(
    const store::Store& store, online::OnlineContext& context, const CoverTask& task,
    std::int64_t album_id);

}  // namespace zuno::core::cover_online
