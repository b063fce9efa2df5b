/*
 * Maps one parsed tag to the TrackExtras fields. Credits and other multi-value keys go through the
 * splitting functions, while single-value keys take the first item of their key and hand it to a
 * parser that may refuse it. A refused or absent value leaves its field empty, so one bad entry
 * does not affect the other fields. Artists and featured artists are worked out together, since a
 * name may not stand in both lists.
 */
#include "zuno/core/mediascan/tags/map_tags.hpp"

#include <algorithm>
#include <optional>

#include "zuno/core/mediascan/tags/tag_parsers.hpp"
#include "zuno/core/mediascan/tags/tag_rating.hpp"
#include "zuno/core/mediascan/tags/tag_values.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::mediascan::tags {

using taglib::Tag;
using taglib::TagKey;

namespace {

namespace text = domain::text;

// Byte offset and length of a separator; the separator itself belongs to neither side of the cut.
struct FeaturedCut {
    std::size_t at;
    std::size_t length;
};

// Finds the leftmost separator, whatever its place in the list: matches at offsets 7 and 3 give
// the one at 3. On equal offsets the one listed first wins. ASCII lowercasing keeps the byte
// count, so the offset also holds in the original `value`.
std::optional<FeaturedCut> first_featured_separator(std::string_view value) {
    const std::string lower = text::ascii_lowercase(value);
    std::optional<FeaturedCut> best;
    for (std::string_view separator : kFeaturedSeparators) {
        const std::size_t at = lower.find(separator);
        if (at != std::string::npos && (!best || at < best->at)) {
            best = FeaturedCut{at, separator.size()};
        }
    }
    return best;
}

// A value of nothing but blanks gives an empty string, not nullopt, which is kept for a missing
// text.
std::optional<std::string> sort_name(const Tag* tag, TagKey key) {
    const auto value = first_text(tag, key);
    if (!value) {
        return std::nullopt;
    }
    return trimmed_tag_text(*value);
}

// `parse` has to return a std::optional, because a missing text is reported as nullopt through the
// same type. A value it refuses is final; later items of the key are not tried.
template <class Parse>
auto parsed_first(const Tag* tag, TagKey key, Parse parse) -> decltype(parse(std::string_view())) {
    const auto value = first_text(tag, key);
    if (!value) {
        return std::nullopt;
    }
    return parse(*value);
}

// Year also steps in when a recording date exists but parse_tag_date refuses it.
std::optional<std::string> date_text(const Tag* tag) {
    if (auto date = parsed_first(tag, TagKey::RecordingDate, parse_tag_date)) {
        return date;
    }
    return parsed_first(tag, TagKey::Year, parse_tag_date);
}

std::optional<double> bpm(const Tag* tag) {
    auto value = first_text(tag, TagKey::Bpm);
    // The fallback depends on a missing text, not on a failed parse: a Bpm of "fast" gives nullopt
    // without a look at IntegerBpm.
    if (!value) {
        value = first_text(tag, TagKey::IntegerBpm);
    }
    return value ? parse_bpm(*value) : std::nullopt;
}

std::vector<std::string> split_key(const Tag* tag, TagKey key,
                                   std::span<const std::string> separators) {
    const auto values = tag_text_values(tag, key);
    return split_tag_values(values, separators);
}

}  // namespace

ArtistCredits split_artist_credits(std::span<const std::string_view> values,
                                   std::span<const std::string> separators) {
    std::vector<std::string_view> main;
    std::vector<std::string_view> featured;
    for (std::string_view value : values.first(std::min(values.size(), kMaxValuesPerKey))) {
        // Cutting before the search bounds the lowercase copy and means a separator beyond the
        // limit is not seen.
        value = text::cut_to_bytes(value, kMaxTagTextBytes);
        // A 7-byte separator at offset 3 leaves bytes 0 to 2 as main and starts the featured part
        // at byte 10. Only this first separator cuts; the rest of the value stays together until
        // the caller's separators split it.
        if (const auto cut = first_featured_separator(value)) {
            main.push_back(value.substr(0, cut->at));
            featured.push_back(value.substr(cut->at + cut->length));
        } else {
            main.push_back(value);
        }
    }
    ArtistCredits credits;
    credits.artists = split_tag_values(main, separators);
    credits.featured = split_tag_values(featured, separators);
    // A name credited in both places stays a main artist only: "ANNA" is dropped from featured
    // when "Anna" is an artist. Both lists must be split before this comparison.
    std::erase_if(credits.featured, [&](const std::string& name) {
        return std::any_of(
            credits.artists.begin(), credits.artists.end(),
            [&](const std::string& artist) { return text::equals_ascii_ci(artist, name); });
    });
    return credits;
}

domain::TrackExtras map_tags_to_track_fields(const Tag* tag,
                                             std::span<const std::string> separators) {
    domain::TrackExtras fields;
    if (tag == nullptr) {
        return fields;
    }
    // These are views into the items of the tag, so the tag has to stay unchanged until the split
    // has copied them into strings.
    const auto artist_values = tag_text_values(tag, TagKey::TrackArtist);
    auto credits = split_artist_credits(artist_values, separators);
    fields.artists = std::move(credits.artists);
    fields.featured = std::move(credits.featured);
    fields.album_artists = split_key(tag, TagKey::AlbumArtist, separators);
    fields.composers = split_key(tag, TagKey::Composer, separators);
    fields.genres = split_key(tag, TagKey::Genre, separators);

    fields.sort_title = sort_name(tag, TagKey::TrackTitleSortOrder);
    fields.artist_sort = sort_name(tag, TagKey::TrackArtistSortOrder);
    fields.album_artist_sort = sort_name(tag, TagKey::AlbumArtistSortOrder);
    fields.album_sort = sort_name(tag, TagKey::AlbumTitleSortOrder);

    fields.date_text = date_text(tag);
    fields.bpm = bpm(tag);
    fields.rg_track_gain_db = parsed_first(tag, TagKey::ReplayGainTrackGain, parse_replaygain_gain);
    fields.rg_track_peak = parsed_first(tag, TagKey::ReplayGainTrackPeak, parse_replaygain_peak);
    fields.rg_album_gain_db = parsed_first(tag, TagKey::ReplayGainAlbumGain, parse_replaygain_gain);
    fields.rg_album_peak = parsed_first(tag, TagKey::ReplayGainAlbumPeak, parse_replaygain_peak);
    fields.isrc = parsed_first(tag, TagKey::Isrc, parse_isrc);
    fields.mb_recording_id = parsed_first(tag, TagKey::MusicBrainzRecordingId, parse_mbid);
    fields.mb_track_id = parsed_first(tag, TagKey::MusicBrainzTrackId, parse_mbid);
    fields.mb_release_id = parsed_first(tag, TagKey::MusicBrainzReleaseId, parse_mbid);
    fields.rating = tag_rating(tag);

    const auto compilation = first_text(tag, TagKey::CompilationFlag);
    // A missing flag and an unrecognised one both end as false.
    fields.compilation = compilation && parse_compilation(*compilation);
    const auto lyrics = first_text(tag, TagKey::Lyrics);
    // Only the presence of lyrics is recorded here, and text made of white space does not count.
    fields.has_embedded_lyrics = lyrics && !text::trim_white_space(*lyrics).empty();
    return fields;
}

}  // namespace zuno::core::mediascan::tags
