#pragma once
// The order of an artist's songs as its statement sorts them: year, album, disc, track number and
// title, NULL numbers first and texts byte for byte (BINARY), then the id. A record's keys are
// held together in a small key, with the first eight bytes of each text as a number, so that
// sorting and merging thousands of songs compares few bytes of the records themselves.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "zuno/store/track_rows.hpp"

namespace zuno::store::artists {

struct SongKey {
    std::int64_t year = 0;  // NULL as the least number
    std::uint64_t album_head = 0;
    std::int64_t disc = 0;
    std::int64_t track = 0;
    std::uint64_t title_head = 0;
    std::int64_t id = 0;
    std::string_view album, title;  // the record's own texts
    std::uint32_t at = 0;           // the record's place in its slice
};

// The text's first eight bytes, big-endian, NUL after its end: two heads that differ order as
// the texts do, and equal heads leave the order to the whole texts.
inline std::uint64_t text_head(std::string_view text) {
    std::uint64_t head = 0;
    for (std::size_t at = 0; at < 8; ++at)
        head = (head << 8) | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0U);
    return head;
}

inline std::int64_t number_key(const std::optional<std::int32_t>& number) {
    return number ? *number : std::numeric_limits<std::int64_t>::min();
}

inline SongKey song_key(const TrackRecordRow& row, std::uint32_t at) {
    return SongKey{number_key(row.year),
                   text_head(row.album),
                   number_key(row.disc_no),
                   number_key(row.track_no),
                   text_head(row.title),
                   row.id,
                   row.album,
                   row.title,
                   at};
}

inline bool song_before(const SongKey& left, const SongKey& right) {
    if (left.year != right.year)
        return left.year < right.year;
    if (left.album_head != right.album_head)
        return left.album_head < right.album_head;
    // std::string_view compares bytes unsigned, as BINARY does.
    if (const int order = left.album.compare(right.album); order != 0)
        return order < 0;
    if (left.disc != right.disc)
        return left.disc < right.disc;
    if (left.track != right.track)
        return left.track < right.track;
    if (left.title_head != right.title_head)
        return left.title_head < right.title_head;
    if (const int order = left.title.compare(right.title); order != 0)
        return order < 0;
    return left.id < right.id;
}

}  // namespace zuno::store::artists
