#pragma once
// The rule that turns what is known of an artist (the stored profile, the chosen MusicBrainz
// id, the hide mark, whether the lookup may go online now, the time) into the one value the
// artist page is shown. A pure function.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/artist_info.hpp"
#include "zuno/store/artist_info.hpp"

namespace zuno::core::artist_info {

// A stored answer older than this (30 days or more) is looked up again.
inline constexpr std::int64_t kArtistInfoFreshMs = 2'591'999'999;

struct ArtistInfoInputs {
    std::optional<store::artist_info::ArtistProfileRow> profile;
    std::optional<std::string> chosen_id;
    bool hidden = false;
    bool allowed = false;
    std::int64_t now_ms = 0;
};

// The text form of a UUID: 36 bytes, '-' at 8, 13, 18 and 23, hexadecimal digits of either case
// elsewhere; no check of version or variant.
bool is_well_formed_id(std::string_view id) noexcept;

// Equal with ASCII letters compared without regard to case.
bool same_id_ignoring_case(std::string_view a, std::string_view b) noexcept;

// `now - then`, saturated at the limits of a signed 64-bit integer.
std::int64_t saturating_age(std::int64_t now, std::int64_t then) noexcept;

domain::ArtistInfoDto assemble_artist_info(const ArtistInfoInputs& inputs);

}  // namespace zuno::core::artist_info
