#pragma once
// The automatic online lookup of one track's lyrics. In order: the online client of the lyrics
// feature (none: "off", nothing read or sent); the track; whether it is left out of lookups
// ("notNeeded"); one lookup permit, taken without waiting and held to the end; the track's
// cleaned texts (an empty artist or title: "notFound", nothing sent); the cached request (a 404
// is remembered 14 days, an answer 90 days); the record and its lyrics ("notFound" without);
// the check again, since the user may have written or turned down lyrics meanwhile; the save.
// Blocking (the store and the request): run it on the blocking pool. Logs nothing.
#include <cstdint>
#include <expected>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/lyrics_online.hpp"

namespace zuno::core::lyrics_online {

std::expected<domain::OnlineLyricsOutcome, domain::AppError> fetch_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context, std::int64_t track_id);

}  // namespace zuno::core::lyrics_online
