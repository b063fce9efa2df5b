/*
 * Turns the stored profile, the chosen id and the online permission into the artist information to
 * show. A hidden artist ends the work early; otherwise it is decided whether a fetch is needed,
 * and separately which stored parts can be shown. A stale profile is still shown while a fetch is
 * called for.
 */
#include "zuno/core/artist_info/artist_info_model.hpp"

#include <limits>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::core::artist_info {
namespace {

constexpr std::size_t kStoredIdBytes = 36;

}  // namespace

bool is_well_formed_id(std::string_view id) noexcept {
    return zuno::online::has_mbid_shape(id);
}

bool same_id_ignoring_case(std::string_view a, std::string_view b) noexcept {
    return domain::text::equals_ascii_ci(a, b);
}

// Clamps instead of overflowing: now = 5 with then = INT64_MIN gives the largest value, now =
// INT64_MIN with then = 1 the smallest. A `then` later than `now` gives a negative age.
std::int64_t saturating_age(std::int64_t now, std::int64_t then) noexcept {
    std::int64_t age = 0;
    if (__builtin_sub_overflow(now, then, &age)) {
        return then < 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
    }
    return age;
}

domain::ArtistInfoDto assemble_artist_info(const ArtistInfoInputs& inputs) {
    using domain::ArtistInfoState;
    domain::ArtistInfoDto dto;
    dto.online = inputs.allowed;
    if (inputs.hidden) {
        dto.state = ArtistInfoState::Hidden;
        return dto;
    }
    const bool well_formed = inputs.chosen_id && is_well_formed_id(*inputs.chosen_id);
    const auto& profile = inputs.profile;
    const bool same_id = profile && profile->mbid.size() == kStoredIdBytes && well_formed &&
                         same_id_ignoring_case(profile->mbid, *inputs.chosen_id);
    // The order guards the dereference: same_id can be true only when a profile exists. A profile
    // for another id is stale at any age, and one dated in the future counts as fresh.
    const bool stale =
        !same_id || saturating_age(inputs.now_ms, profile->fetched_at) > kArtistInfoFreshMs;
    dto.needs_fetch = inputs.allowed && well_formed && stale;
    if (!profile) {
        // A missing or malformed id wins over the permission: without one the state is NoMatch
        // even when fetching is allowed.
        dto.state = !well_formed     ? ArtistInfoState::NoMatch
                    : inputs.allowed ? ArtistInfoState::Pending
                                     : ArtistInfoState::Off;
        return dto;
    }
    // Text without its language is left out, as is a photo without its licence below; a missing
    // title or file name only becomes empty.
    if (profile->bio && profile->bio_lang) {
        dto.bio = domain::ArtistBioDto{.text = *profile->bio,
                                       .lang = *profile->bio_lang,
                                       .title = profile->bio_title.value_or("")};
    }
    if (profile->photo_hash && profile->photo_license) {
        dto.photo = domain::ArtistPhotoDto{.hash = *profile->photo_hash,
                                           .file = profile->photo_file.value_or(""),
                                           .credit = profile->photo_credit,
                                           .license = *profile->photo_license};
    }
    if (!profile->mb_name.empty()) {
        dto.matched_name = profile->mb_name;
    }
    // A matched name alone doesn't make the result Ready; that takes a biography or a photo.
    dto.state = dto.bio || dto.photo ? ArtistInfoState::Ready : ArtistInfoState::Empty;
    return dto;
}

}  // namespace zuno::core::artist_info
