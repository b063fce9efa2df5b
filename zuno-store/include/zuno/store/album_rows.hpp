#pragma once
// An album card as the catalogue's album queries read it: the album, its album artist, its
// cover (the album's own, else the greatest among the counted tracks, else empty) and the count
// and length of the tracks each query counts.
#include <cstdint>
#include <optional>
#include <string>

namespace zuno::store {

struct AlbumRow {
    std::int64_t album_id = 0;
    std::string album;  // empty for the untitled album of a folder
    std::string artist;
    std::int64_t artist_id = 0;
    std::string cover_hash;
    std::optional<std::int32_t> year;
    std::int32_t track_count = 0;
    std::int64_t duration_ms = 0;
    std::optional<std::string> folder;  // the folder of an untitled album; never sent on

    bool operator==(const AlbumRow&) const = default;
};

}  // namespace zuno::store
