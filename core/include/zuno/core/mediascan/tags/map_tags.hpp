#pragma once
// Turning one tag into the track's tag fields: the artist, featured-artist, album-artist,
// composer and genre lists, the sort names, the date text, tempo, ReplayGain values, ISRC,
// MusicBrainz identifiers, rating, compilation flag and whether the tag holds lyrics. Pure: no
// I/O, no log line, no failure.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/domain/track_extras.hpp"

namespace zuno::core::mediascan::tags {

// Tried in this order on the ASCII-lower-cased artist text; the earliest match wins.
inline constexpr std::string_view kFeaturedSeparators[] = {" feat. ", " ft. ", " featuring ",
                                                           " feat "};

struct ArtistCredits {
    std::vector<std::string> artists;
    std::vector<std::string> featured;  // none equal to a main artist
};

// The track artist values, each cut at its first featured separator into a main and a
// featured part; both sides then split at the separators.
ArtistCredits split_artist_credits(std::span<const std::string_view> values,
                                   std::span<const std::string> separators);

// Fills the tag fields of the extras (the lists, sort names, date text, bpm, gains and peaks,
// isrc, MusicBrainz ids, rating and the two flags) and leaves every other member empty.
// Without a tag every list is empty, every optional absent and both flags false.
domain::TrackExtras map_tags_to_track_fields(const taglib::Tag* tag,
                                             std::span<const std::string> separators);

}  // namespace zuno::core::mediascan::tags
