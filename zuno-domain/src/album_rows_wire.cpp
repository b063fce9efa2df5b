// The wire declarations of the types in album_rows.hpp: their descriptions and codecs.
#include "zuno/domain/album_rows.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Lists the members of AlbumRowDto in declaration order, and this one list serves the JSON writer,
// the strict reader and the registry. A member added to the struct needs a field() at the same
// position here, because the list is checked against the struct at compile time.
template <>
struct Declare<AlbumRowDto> {
    // The function-local static is built on the first call, once even when several threads arrive
    // together, and the returned reference stays valid until static destruction at exit. The
    // return type is deduced from d, so get() must be defined before the code that uses it.
    static const auto& get() {
        // The registry identity joins module path and name, here "zuno_lib::domain::AlbumRowDto".
        // It is plain text and does not follow the C++ namespace, so editing either string gives
        // the type another identity. Keys come from the quoted names through the rename rule:
        // "album_id" becomes "albumId".
        static const auto d =
            record<AlbumRowDto>("AlbumRowDto", "zuno_lib::domain")
                .doc({"An album as a grid card shows it. A superset of [`AlbumSummary`]."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AlbumRowDto::album_id, "album_id"),
                        field(&AlbumRowDto::album, "album")
                            .doc({"Empty for the \"Unknown album\" of a folder; the UI shows its "
                                  "own translated label."}),
                        field(&AlbumRowDto::artist, "artist"),
                        field(&AlbumRowDto::artist_id, "artist_id"),
                        field(&AlbumRowDto::cover_hash, "cover_hash"),
                        field(&AlbumRowDto::year, "year"),
                        field(&AlbumRowDto::track_count, "track_count"),
                        field(&AlbumRowDto::duration_ms, "duration_ms"));
        return d;
    }
};

// Stays below the specialisation, since a specialisation must be declared before the first use
// that would instantiate the template.
ZUNO_WIRE_DEFINE_RECORD_CODEC(AlbumRowDto)

template <>
struct Declare<AlbumSortDto> {
    static const auto& get() {
        // The quoted name, not the enumerator, decides the wire text: "LikedAt" is sent as
        // "likedAt". Renaming an enumerator in C++ alone leaves the JSON unchanged, while editing
        // the string changes what callers must send.
        static const auto d =
            choice<AlbumSortDto>("AlbumSortDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(AlbumSortDto::Artist, "Artist"),
                    variant(AlbumSortDto::Title, "Title"),
                    variant(AlbumSortDto::Year, "Year"),
                    variant(AlbumSortDto::Added, "Added")
                        .doc({"When the newest song of the album was added."}),
                    variant(AlbumSortDto::Plays, "Plays").doc({"Counted plays of all its songs."}),
                    variant(AlbumSortDto::LikedAt, "LikedAt")
                        .doc({"Newest like first with `desc`; needs `liked`."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(AlbumSortDto)

template <>
struct Declare<AlbumPageArgs> {
    static const auto& get() {
        // Each field is described by itself and no rule spans two of them: sort "likedAt" with
        // liked unset, or yearMin 2000 with yearMax 1990, is not refused by anything declared
        // here.
        static const auto d =
            record<AlbumPageArgs>("AlbumPageArgs", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .object_only()
                .fields(field(&AlbumPageArgs::text, "text")
                            .doc({"Case-insensitive \"contains\" on the album title and the album "
                                  "artist."}),
                        field(&AlbumPageArgs::sort, "sort"), field(&AlbumPageArgs::dir, "dir"),
                        field(&AlbumPageArgs::offset, "offset"),
                        field(&AlbumPageArgs::limit, "limit"),
                        field(&AlbumPageArgs::liked, "liked").doc({"Only liked albums."}),
                        field(&AlbumPageArgs::genre, "genre")
                            .doc({"Only albums with a track of this genre (exact name, "
                                  "case-insensitive)."}),
                        field(&AlbumPageArgs::year_min, "year_min")
                            .doc({"Only albums with a track from this year on (the track's own "
                                  "year tag)."}),
                        field(&AlbumPageArgs::year_max, "year_max")
                            .doc({"Only albums with a track up to this year."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AlbumPageArgs)

template <>
struct Declare<AlbumPageDto> {
    static const auto& get() {
        // Registering this type also registers the types its fields refer to. Both names are
        // single words, so camelCase leaves them as "rows" and "total".
        static const auto d =
            record<AlbumPageDto>("AlbumPageDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&AlbumPageDto::rows, "rows"), field(&AlbumPageDto::total, "total"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AlbumPageDto)

template <>
struct Declare<AlbumPageDetailDto> {
    static const auto& get() {
        // In doc() a comma starts a new stored line, while adjacent literals without one join into
        // the same line. This text is therefore two lines, the second beginning with "order;",
        // each stored with a leading space.
        static const auto d =
            record<AlbumPageDetailDto>("AlbumPageDetailDto", "zuno_lib::domain")
                .doc({"Everything the album page shows, by album id. The songs are list rows in "
                      "disc and track",
                      "order; `truncated` says an unusually large \"album\" (a whole folder) was "
                      "cut."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AlbumPageDetailDto::album, "album"),
                        field(&AlbumPageDetailDto::liked, "liked"),
                        field(&AlbumPageDetailDto::play_count, "play_count")
                            .doc({"Counted plays of every song."}),
                        field(&AlbumPageDetailDto::max_sample_rate_hz, "max_sample_rate_hz"),
                        field(&AlbumPageDetailDto::max_bit_depth, "max_bit_depth"),
                        field(&AlbumPageDetailDto::lossless, "lossless")
                            .doc({"Every song is in a lossless codec."}),
                        field(&AlbumPageDetailDto::hi_res, "hi_res")
                            .doc({"A lossless song above CD quality."}),
                        field(&AlbumPageDetailDto::tracks, "tracks"),
                        field(&AlbumPageDetailDto::truncated, "truncated"),
                        field(&AlbumPageDetailDto::more_by_artist, "more_by_artist")
                            .doc({"Other albums of the same album artist, newest first."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AlbumPageDetailDto)

}  // namespace zuno::domain::wire
