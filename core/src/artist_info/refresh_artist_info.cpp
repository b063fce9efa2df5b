/*
 * Brings an artist's stored profile up to date from the online services. It loads the current
 * state, stops early when no fetch is due, then takes a lookup permit, fetches the facts, fetches
 * and stores the picture, writes the row and loads the result again. The row is written once,
 * after all network work, so an error on the way leaves the stored profile as it was. A missing
 * picture does not stop the write.
 */
#include <exception>
#include <utility>

#include "zuno/core/artist_info/artist_info_lookup.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/online/artistinfo/artist_info_client.hpp"
#include "zuno/online/artistinfo/artist_photo.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/text/mbid.hpp"
#include "zuno/store/artist_info.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::artist_info {
namespace {

namespace store_info = store::artist_info;
using zuno::online::OnlineError;
using zuno::online::OnlineErrorKind;

// The picture download's errors that mean no picture; every other kind ends the lookup.
bool means_no_picture(const OnlineError& error) noexcept {
    return error.kind() == OnlineErrorKind::Status || error.kind() == OnlineErrorKind::TooLarge ||
           error.kind() == OnlineErrorKind::Unreadable;
}

// The cover store's answer for the bytes, on a job of its own; any failure (a refused or
// undecodable picture, a throw, a pool that no longer takes work) is no picture.
std::optional<covers::StoredCover> store_picture(const ArtistInfoServices& services,
                                                 std::string bytes) {
    // With no cover store the downloaded bytes are dropped, and the profile is still written
    // without a picture.
    if (services.covers == nullptr) {
        return std::nullopt;
    }
    // The job captures this pointer and owns the bytes, so it holds no reference to services.
    const covers::Covers* covers = services.covers;
    auto job = [covers, bytes = std::move(bytes)]() -> std::optional<covers::StoredCover> {
        auto stored = covers->store_cover_art(bytes, covers::CoverSource::Online);
        if (!stored) {
            return std::nullopt;
        }
        return std::move(*stored);
    };
    try {
        if (services.blocking == nullptr) {
            return job();
        }
        // join() waits for the job, so the caller gets the result just as it does when the job
        // runs in place for want of a pool.
        return services.blocking->spawn(std::move(job)).join();
    } catch (const std::exception&) {
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

// Without facts the row carries only the id, and without a bio the three bio fields keep their
// defaults. The photo fields are left to refresh_artist_info, which knows whether the picture was
// stored.
store_info::ArtistProfileRow row_of(std::string mbid,
                                    const std::optional<zuno::online::OnlineArtist>& facts) {
    store_info::ArtistProfileRow row;
    row.mbid = std::move(mbid);
    if (!facts) {
        return row;
    }
    row.mb_name = facts->name;
    row.wikidata = facts->wikidata;
    if (facts->bio) {
        row.bio = facts->bio->text;
        row.bio_lang = facts->bio->lang;
        row.bio_title = facts->bio->title;
    }
    return row;
}

}  // namespace

// The flag in the result is true only after a row was written; the early returns pair the info
// already loaded with false.
std::expected<ArtistInfoRefresh, domain::AppError> refresh_artist_info(
    const ArtistInfoServices& services, std::int64_t artist_id, bool force) {
    auto current = load_artist_info(services, artist_id);
    if (!current) {
        return std::unexpected(std::move(current.error()));
    }
    // force overrides a profile that is still fresh, but not a hidden one: Hidden returns here
    // whatever force says.
    if (current->state == domain::ArtistInfoState::Hidden || (!current->needs_fetch && !force)) {
        return ArtistInfoRefresh{std::move(*current), false};
    }
    online::OnlineContext& context = *services.online;
    // Asked after the early return, so a profile that needs no fetch is still given while the
    // feature is off; only a wanted fetch ends in the disabled error.
    auto client = online::online_client_if_enabled(context, online::OnlineFeature::ArtistInfo);
    if (!client) {
        return std::unexpected(online::artist_info_error(OnlineError::disabled()));
    }
    const store::Store store = context.store();
    auto chosen = store_info::choose_artist_mbid(store, artist_id);
    if (!chosen) {
        return std::unexpected(store::store_error_to_app_error(std::move(chosen.error())));
    }
    // The lookup goes by this id, so with none, or a malformed one, there is nothing to ask for
    // and the loaded info goes back unchanged. Checking before the permit keeps such calls from
    // taking one.
    if (!*chosen || !zuno::online::is_mbid(**chosen)) {
        return ArtistInfoRefresh{std::move(*current), false};
    }
    // Stays in scope to the end of the function, so it spans the facts, the picture download and
    // the write.
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    const auto settings = online::online_handle(*context.settings);
    const auto languages = zuno::online::pick_wiki_language(settings->general.language);
    const auto endpoints = zuno::online::service_endpoints();

    auto facts = zuno::online::fetch_artist_info(*client, endpoints, **chosen, languages);
    if (!facts) {
        return std::unexpected(online::artist_info_error(facts.error()));
    }
    // The row gets the id in lower case, though the request used it as chosen. When the lookup
    // succeeds but finds no artist, *facts is empty and a row with just the id is still written.
    store_info::ArtistProfileRow row = row_of(domain::text::ascii_lowercase(**chosen), *facts);
    std::optional<store_info::ArtistPhotoCover> cover;
    if (*facts && (*facts)->photo) {
        const auto& photo = *(*facts)->photo;
        auto bytes = zuno::online::fetch_artist_photo(*client, endpoints, photo.file);
        // A Status error, for example, goes on to write the row without a photo, while a kind
        // outside means_no_picture returns here before anything is written.
        if (!bytes && !means_no_picture(bytes.error())) {
            return std::unexpected(online::artist_info_error(bytes.error()));
        }
        if (bytes && *bytes) {
            if (auto stored = store_picture(services, std::move(**bytes))) {
                cover = store_info::ArtistPhotoCover{.hash = stored->hash,
                                                     .width = stored->width,
                                                     .height = stored->height,
                                                     .accent = stored->accent,
                                                     .accent_dark = stored->accent_dark};
                // Set only once the cover is stored, so the row does not name a photo whose bytes
                // were refused.
                row.photo_hash = stored->hash;
                row.photo_file = photo.file;
                row.photo_credit = photo.credit;
                row.photo_license = photo.license;
            }
        }
    }
    // The clock goes in as a callable, so the time is taken during the write and not before it. It
    // captures services by reference and must not outlive this call.
    auto written = store_info::write_artist_profile(
        store, artist_id, row, cover, [&services] { return artist_info_now_ms(services); });
    if (!written) {
        return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
    }
    // The first load found the artist, but the network calls lie in between, so the write gives
    // its own answer and false is reported as an unknown artist.
    if (!*written) {
        return std::unexpected(unknown_artist_error());
    }
    // Read back from the store, so the caller gets the same view a plain load would give.
    auto after = load_artist_info(services, artist_id);
    if (!after) {
        return std::unexpected(std::move(after.error()));
    }
    return ArtistInfoRefresh{std::move(*after), true};
}

}  // namespace zuno::core::artist_info
