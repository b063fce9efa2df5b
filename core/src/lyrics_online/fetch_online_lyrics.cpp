/*
 * Looks up lyrics for one track on LRCLIB and saves what it finds. The checks that need no request
 * come first: the feature switch, the track, and whether online lyrics are still needed. The
 * answer then goes from the cached fetch through parsing to the catalog, with a second skip check
 * just before the save. Ordinary endings such as Off, NotNeeded and NotFound are outcomes, while
 * failures are returned as an AppError.
 */
#include "zuno/core/lyrics_online/fetch_online_lyrics.hpp"

#include <utility>

#include "zuno/core/catalog/lyrics_writes.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/lyrics_online/lrclib_lyrics.hpp"
#include "zuno/core/lyrics_online/lyrics_online_skip.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/lrclib/lrclib_requests.hpp"

namespace zuno::core::lyrics_online {

using domain::OnlineLyricsOutcome;

std::expected<OnlineLyricsOutcome, domain::AppError> fetch_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context, std::int64_t track_id) {
    auto client = online::online_client_if_enabled(context, online::OnlineFeature::Lyrics);
    if (!client) {
        return OnlineLyricsOutcome::Off;
    }
    auto track = catalog::find_track_by_id(catalog, track_id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    auto skipped = is_lyrics_online_skipped(catalog.store, track->id);
    if (!skipped) {
        return std::unexpected(std::move(skipped.error()));
    }
    if (*skipped) {
        return OnlineLyricsOutcome::NotNeeded;
    }
    // Taken after the local checks, so a track that needs no lookup never asks for a permit. It is
    // held until the function returns, through the request and the save.
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }

    const auto lrclib = zuno::online::lrclib_base(client);
    const auto query =
        zuno::online::clean_lrclib_query(zuno::online::lrclib_request_fields(*track));
    // Tested after cleaning, so a title or artist that cleaning leaves empty ends as NotFound with
    // no request sent.
    if (query.artist.empty() || query.title.empty()) {
        return OnlineLyricsOutcome::NotFound;
    }
    auto request = zuno::online::lrclib_get_request(lrclib, query);
    if (!request) {
        return std::unexpected(online::lyrics_online_error(request.error()));
    }
    // The cache key is made from the cleaned query, not the track id, so tracks whose fields clean
    // to the same query share one cached answer.
    auto answer = zuno::online::fetch_json_cached(
        *client, *request, zuno::online::lrclib_get_cache_key(query),
        zuno::online::kLrclibAnswerLifetime, zuno::online::kLrclibNotFoundLifetime,
        [](std::string_view body) { return zuno::online::is_usable_lrclib_answer(body); });
    if (!answer) {
        return std::unexpected(online::lyrics_online_error(answer.error()));
    }
    // An empty answer is not an error. It ends as NotFound, just like a record without usable
    // lyrics further down.
    if (!*answer) {
        return OnlineLyricsOutcome::NotFound;
    }
    auto record = zuno::online::lrclib_get(**answer);
    if (!record) {
        return std::unexpected(online::lyrics_online_error(record.error()));
    }
    auto found = parse_lrclib_lyrics(*record);
    if (!found) {
        return OnlineLyricsOutcome::NotFound;
    }

    // The user may have written lyrics, or turned the online text down, while the request ran.
    auto skipped_now = is_lyrics_online_skipped(catalog.store, track->id);
    if (!skipped_now) {
        return std::unexpected(std::move(skipped_now.error()));
    }
    if (*skipped_now) {
        return OnlineLyricsOutcome::NotNeeded;
    }
    if (auto saved = catalog::save_online_lyrics(catalog, online_lyrics_record(*found), track->id);
        !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return OnlineLyricsOutcome::Saved;
}

}  // namespace zuno::core::lyrics_online
