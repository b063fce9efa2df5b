/*
 * Converts the result of a scan into the domain Track, moving the texts and extras over and
 * narrowing the tag numbers to signed 32 bits.
 */
#include "zuno/core/mediascan/scanned_media.hpp"

#include <limits>

#include "zuno/core/mediascan/stored_file_fields.hpp"

namespace zuno::core::mediascan {

std::optional<std::int32_t> track_number(std::optional<std::uint32_t> value) {
    // A number above 2,147,483,647 counts as absent, because the cast would otherwise make it
    // negative. A tag value of 0 is kept as 0.
    if (!value || *value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// Takes `media` by value so that its strings can be moved out instead of copied.
domain::Track track_from_media(ScannedMedia media) {
    domain::Track track;
    track.path = path_text_of(media.path);
    track.title = std::move(media.title);
    track.artist = std::move(media.artist);
    track.album = std::move(media.album);
    track.album_artist = std::move(media.album_artist);
    track.composer = std::move(media.composer);
    track.genre = std::move(media.genre_text);
    track.year = track_number(media.year);
    track.track_num = track_number(media.track_no);
    track.track_total = track_number(media.track_total);
    track.disc_num = track_number(media.disc_no);
    track.disc_total = track_number(media.disc_total);
    track.lyrics = std::move(media.lyrics);
    track.lyrics_stamp = media.lyrics_stamp;
    track.comment = std::move(media.comment);
    track.duration_ms = media.duration_ms;
    // The creation time is the moment the file was read, not a time stored in the file.
    track.created_at = media.read_at;
    track.mtime_ms = media.mtime_ms;
    track.size = media.size_bytes;
    track.extras = std::move(media.extras);
    return track;
}

}  // namespace zuno::core::mediascan
