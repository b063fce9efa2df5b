#pragma once
// One track of an exported playlist, in playlist order: what the playlist text writes of it.
#include <cstdint>
#include <string>

namespace zuno::domain::m3u {

struct TrackExportRow {
    std::string path;  // as stored; a CUE track's virtual path is written as its audio file
    std::string artist_text;
    std::string title;
    std::int64_t duration_ms = 0;
    bool operator==(const TrackExportRow&) const = default;
};

}  // namespace zuno::domain::m3u
