// The wire declaration of the track row: its description and codec.
#include "zuno/domain/track_row.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<TrackRowDto> {
    static const auto& get() {
        // The size budget is the thing to check before adding a field: 1 MB spread over 500 rows
        // leaves about 2,000 bytes for each, names included, since a record repeats its field
        // names in every row when written as JSON objects. Text of unbounded length belongs in the
        // detail records instead.
        static const auto d =
            record<TrackRowDto>("TrackRowDto", "zuno_lib::domain")
                .doc({"A track as a list row shows it. No path, comment or lyrics: details come "
                      "from the detail",
                      "commands, so a page of 500 stays far under the 1 MB IPC budget."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackRowDto::id, "id"), field(&TrackRowDto::title, "title"),
                        field(&TrackRowDto::artist, "artist"), field(&TrackRowDto::album, "album"),
                        field(&TrackRowDto::album_artist, "album_artist"),
                        field(&TrackRowDto::genre, "genre"), field(&TrackRowDto::year, "year"),
                        field(&TrackRowDto::track_num, "track_num"),
                        field(&TrackRowDto::track_total, "track_total"),
                        field(&TrackRowDto::disc_num, "disc_num"),
                        field(&TrackRowDto::duration_ms, "duration_ms"),
                        field(&TrackRowDto::cover_hash, "cover_hash"),
                        field(&TrackRowDto::codec, "codec"),
                        field(&TrackRowDto::lossless, "lossless"),
                        field(&TrackRowDto::liked, "liked"),
                        field(&TrackRowDto::rating, "rating")
                            .doc({"Half stars `1..=10`; `null` when unrated."}),
                        field(&TrackRowDto::added_at, "added_at").doc({"Unix milliseconds."}),
                        field(&TrackRowDto::unavailable, "unavailable")
                            .doc({"The file is missing or its drive is unplugged."}));
        // An unrated track is null and not 0, as the rating scale here starts at 1; the 0 that
        // rating_min of TrackFilterDto accepts is a bound, not a rating a row can show.
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackRowDto)

}  // namespace zuno::domain::wire
