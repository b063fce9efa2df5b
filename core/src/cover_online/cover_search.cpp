/*
 * Reports what cover choices an album has and searches online for candidate pictures. Both entry
 * points read the album through read_album_cover_state, which folds store failures and a missing
 * album into one error type. The search lists the release's images, downloads small versions and
 * stores each through the cover task, so a candidate carries the hash of a stored preview. It does
 * not change the album's own cover.
 */
#include "zuno/core/cover_online/cover_search.hpp"

#include <string>
#include <utility>

#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/coverart/cover_art_requests.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::cover_online {
namespace {

using zuno::online::OnlineErrorKind;

// A preview that costs only its own candidate: gone, too large, or not a picture.
bool skips_preview(const zuno::online::OnlineError& error) {
    return error.kind() == OnlineErrorKind::TooLarge || error.kind() == OnlineErrorKind::Unreadable;
}

}  // namespace

domain::AppError unknown_album_error() {
    return domain::AppError("DB_COVERS_READ_FAILED", domain::Severity::Warning, "Unknown album");
}

// Separates two failures: the store could not be read, or it was read and holds no such album.
// Callers get a plain state and need not test an inner optional.
std::expected<store::AlbumCoverState, domain::AppError> read_album_cover_state(
    const store::Store& store, std::int64_t album_id) {
    auto state = store::album_cover_options(store, album_id);
    if (!state) {
        return std::unexpected(store::store_error_to_app_error(std::move(state.error())));
    }
    if (!*state) {
        return std::unexpected(unknown_album_error());
    }
    return std::move(**state);
}

// Takes no lookup permit and downloads nothing; a non-null client is enough to report the online
// choice as available.
std::expected<domain::CoverOptionsDto, domain::AppError> cover_options_of(
    const store::Store& store, const online::OnlineContext& context, std::int64_t album_id) {
    auto state = read_album_cover_state(store, album_id);
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    const bool online =
        online::online_client_if_enabled(context, online::OnlineFeature::Covers) != nullptr;
    // has_release goes through keep_if_mbid, so a stored id that the filter drops is reported as
    // no release.
    return domain::CoverOptionsDto{
        .current = std::move(state->cover_hash),
        .chosen = std::move(state->choice_source),
        .has_release = online::keep_if_mbid(state->release_mbid).has_value(),
        .online = online,
    };
}

std::expected<domain::CoverFindDto, domain::AppError> find_album_covers(
    const store::Store& store, online::OnlineContext& context, const CoverTask& task,
    std::int64_t album_id) {
    using domain::CoverLookup;
    auto client = online::online_client_if_enabled(context, online::OnlineFeature::Covers);
    if (!client) {
        return std::unexpected(online::cover_online_error(zuno::online::OnlineError::disabled()));
    }
    // The album checks precede the permit, so an unknown album or one without a release ends here
    // without taking one.
    auto state = read_album_cover_state(store, album_id);
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    if (!state->release_mbid) {
        return domain::CoverFindDto{CoverLookup::NoRelease, {}};
    }
    // One permit covers the listing and all preview downloads, as it lives until the function
    // returns.
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    const auto archive = zuno::online::cover_art_archive_base(std::move(client));
    // Refers into state, which therefore must not be moved from or replaced before the loop ends.
    const std::string& release = *state->release_mbid;
    auto listing = zuno::online::find_release_covers(archive, release);
    if (!listing) {
        return std::unexpected(online::cover_online_error(listing.error()));
    }
    // Starts as NoPictures, the right answer both for a missing listing and for one whose images
    // all fall away below.
    domain::CoverFindDto found{CoverLookup::NoPictures, {}};
    if (!*listing) {
        return found;
    }
    std::size_t tried = 0;
    for (const auto& image : **listing) {
        // Counts images tried, not candidates found, so skipped ones use up the limit too. With a
        // limit of 3, images 1 to 3 are tried and the fourth ends the loop.
        if (tried++ == kMaxCoverPreviews) {
            break;
        }
        auto bytes = zuno::online::download_cover_image(archive, release, image.id,
                                                        zuno::online::CoverSize::Small);
        if (!bytes) {
            if (skips_preview(bytes.error())) {
                continue;
            }
            // Other failures end the whole search, and candidates collected so far are dropped
            // with it.
            return std::unexpected(online::cover_online_error(bytes.error()));
        }
        if (!*bytes) {
            continue;
        }
        auto stored = run_cover_task(task, std::move(**bytes), CoverSource::Online);
        // A picture that cannot be stored costs just its own candidate, as with a skipped
        // download.
        if (!stored) {
            continue;
        }
        // The id goes out as decimal text, the form parse_cover_image_id reads back.
        found.candidates.push_back(domain::CoverCandidateDto{.image_id = std::to_string(image.id),
                                                             .preview = std::move(stored->hash),
                                                             .front = image.front,
                                                             .back = image.back,
                                                             .types = image.types});
    }
    if (!found.candidates.empty()) {
        found.lookup = CoverLookup::Found;
    }
    return found;
}

}  // namespace zuno::core::cover_online
