// The covers lookup of the background worker: the album's state, its release's listing, the
// first front image, the 500-pixel picture, the cover task and the album's online cover.
#include <algorithm>

#include "zuno/core/cover_online/cover_search.hpp"
#include "zuno/core/enrich/enrich_step.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/coverart/cover_art_requests.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::core::enrich {

// Checks run from cheap to costly: the feature switch, the album's stored state, then the permit
// and the network. Nothing means the question is settled for now, and item_step records the
// attempt; an error goes to its error classification instead and records none. A stop request also
// gives Nothing, but item_step sees the same token and skips the record.
std::expected<LookupAnswer, domain::AppError> look_up_album_cover(const EnrichStepParts& parts,
                                                                  std::int64_t album_id,
                                                                  const std::stop_token& stop) {
    using zuno::online::OnlineErrorKind;
    auto client = online::online_client_if_enabled(*parts.online, online::OnlineFeature::Covers);
    if (!client) {
        return std::unexpected(online::cover_online_error(zuno::online::OnlineError::disabled()));
    }
    const auto store = parts.online->store();
    auto state = cover_online::read_album_cover_state(store, album_id);
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    const auto release = online::keep_if_mbid(state->release_mbid);
    const bool has_cover = state->cover_hash && !state->cover_hash->empty();
    // An earlier choice counts even when no cover hash is stored, so the background lookup does
    // not override it. An empty hash counts as no cover.
    if (state->choice_source || has_cover || !release) {
        return LookupAnswer::Nothing;
    }
    // Held until the step ends.
    auto permit = online::acquire_lookup_permit(*parts.online);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    const auto archive = zuno::online::cover_art_archive_base(std::move(client));
    // The listing comes sorted as the archive's pictures are shown.
    auto listing = zuno::online::find_release_covers(archive, *release);
    if (!listing) {
        return std::unexpected(online::cover_online_error(listing.error()));
    }
    // Two layers: a failed request was returned above, while an empty value here is an answer,
    // that there is no listing for this release.
    if (!*listing) {
        return LookupAnswer::Nothing;
    }
    const auto front = std::find_if((*listing)->begin(), (*listing)->end(),
                                    [](const auto& image) { return image.front; });
    // The stop request is checked again before each costly stage, so an abandoned step does not
    // start the download.
    if (front == (*listing)->end() || stop.stop_requested()) {
        return LookupAnswer::Nothing;
    }
    auto bytes = zuno::online::download_cover_image(archive, *release, front->id,
                                                    zuno::online::CoverSize::Medium);
    if (!bytes) {
        const auto kind = bytes.error().kind();
        // These errors concern the picture itself, not the connection. They count as an answer, so
        // the attempt is recorded and the album does not come up as a failure.
        if (kind == OnlineErrorKind::TooLarge || kind == OnlineErrorKind::Unreadable) {
            return LookupAnswer::Nothing;
        }
        return std::unexpected(online::cover_online_error(bytes.error()));
    }
    if (!*bytes || stop.stop_requested()) {
        return LookupAnswer::Nothing;
    }
    // The double dereference unwraps the result and then the optional, both checked above; the
    // bytes are moved, so they must not be used afterwards.
    auto stored = cover_online::run_cover_task(parts.cover_task, std::move(**bytes),
                                               cover_online::CoverSource::Online);
    if (!stored) {
        return std::unexpected(std::move(stored.error()));
    }
    // What the task stored stays in the cache; an abandoned step sets no album cover.
    if (stop.stop_requested()) {
        return LookupAnswer::Nothing;
    }
    auto chosen =
        store::set_album_cover(store, album_id, *stored, cover_online::CoverSource::Online);
    if (!chosen) {
        return std::unexpected(std::move(chosen.error()));
    }
    // The store may report that it set no cover. The step then says Nothing, although a picture
    // was downloaded and stored.
    return *chosen ? LookupAnswer::Found : LookupAnswer::Nothing;
}

}  // namespace zuno::core::enrich
