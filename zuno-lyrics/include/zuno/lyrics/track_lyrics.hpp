#pragma once
// What the lyrics view gets for a track: the chosen text parsed, where it came from, its timing
// correction, and every stored text it could switch to, best first.
#include <cstdint>
#include <optional>
#include <vector>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/lyrics/model.hpp"

namespace zuno::lyrics {

// A stored text: its source and its kind as stored (never none).
struct LyricsAlternative {
    LyricsSource source = LyricsSource::User;
    LyricsKind kind = LyricsKind::Plain;

    bool operator==(const LyricsAlternative&) const = default;
};

struct TrackLyrics {
    Lyrics lyrics;                       // kind none when the track has no text
    std::optional<LyricsSource> source;  // absent (null on the wire) when there is none
    std::int64_t offset_ms = 0;          // the stored correction, not applied to `lyrics`
    std::vector<LyricsAlternative> alternatives;

    bool operator==(const TrackLyrics&) const = default;
};

}  // namespace zuno::lyrics

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::LyricsAlternative);
ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::TrackLyrics);

}  // namespace zuno::domain::wire
