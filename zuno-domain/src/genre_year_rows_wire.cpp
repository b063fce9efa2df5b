// The wire declarations of the genre and year rows: their descriptions and codecs.
#include "zuno/domain/genre_year_rows.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<GenreRowDto> {
    static const auto& get() {
        // `cover_hashes` holds zero to four entries. The hashes are distinct, so a genre whose
        // albums all share one cover sends one hash and not four copies. Code that draws the
        // mosaic has to cope with every length in that range.
        static const auto d =
            record<GenreRowDto>("GenreRowDto", "zuno_lib::domain")
                .doc({"One genre of the library, for the Genres screen."})
                .rename_all(Rename::CamelCase)
                .fields(field(&GenreRowDto::genre_id, "genre_id"),
                        field(&GenreRowDto::genre, "genre"),
                        field(&GenreRowDto::track_count, "track_count"),
                        field(&GenreRowDto::album_count, "album_count"),
                        field(&GenreRowDto::duration_ms, "duration_ms"),
                        field(&GenreRowDto::cover_hashes, "cover_hashes")
                            .doc({"Up to four distinct cover hashes for the card's mosaic; empty "
                                  "when nothing has artwork."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(GenreRowDto)

template <>
struct Declare<YearRowDto> {
    static const auto& get() {
        // A year row has no separate id as a genre row does, because the year itself identifies
        // it. Years without anything in them are left out, so the list can have gaps: 2003 may be
        // followed directly by 1999.
        static const auto d =
            record<YearRowDto>("YearRowDto", "zuno_lib::domain")
                .doc({"One year (of the tracks' year tag) with something in it, newest first in "
                      "a list."})
                .rename_all(Rename::CamelCase)
                .fields(field(&YearRowDto::year, "year"),
                        field(&YearRowDto::track_count, "track_count"),
                        field(&YearRowDto::album_count, "album_count"),
                        field(&YearRowDto::duration_ms, "duration_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(YearRowDto)

}  // namespace zuno::domain::wire
