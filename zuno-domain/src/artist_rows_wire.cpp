// The wire declarations of the types in artist_rows.hpp: their descriptions and codecs.
#include "zuno/domain/artist_rows.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Each field() pairs a member pointer, which says where the value lives, with a quoted name, which
// gives the JSON key. Renaming the member alone keeps the key, so the two have to be kept in step
// by hand.
template <>
struct Declare<ArtistRowDto> {
    static const auto& get() {
        // With the camelCase rule "appears_on_count" is sent as "appearsOnCount" and "duration_ms"
        // as "durationMs". Changing the rule would change the keys of the whole record at once.
        static const auto d =
            record<ArtistRowDto>("ArtistRowDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistRowDto::artist_id, "artist_id"),
                        field(&ArtistRowDto::artist, "artist"),
                        field(&ArtistRowDto::cover_hash, "cover_hash"),
                        field(&ArtistRowDto::track_count, "track_count"),
                        field(&ArtistRowDto::album_count, "album_count"),
                        field(&ArtistRowDto::appears_on_count, "appears_on_count"),
                        field(&ArtistRowDto::duration_ms, "duration_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistRowDto)

template <>
struct Declare<ArtistSortDto> {
    static const auto& get() {
        // The wire texts are "name", "tracks" and "likedAt". AlbumSortDto also has a "likedAt",
        // which does not clash: each choice has its own table, so a text needs to be unique only
        // within its enum.
        static const auto d = choice<ArtistSortDto>("ArtistSortDto", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(ArtistSortDto::Name, "Name"),
                                      variant(ArtistSortDto::Tracks, "Tracks"),
                                      variant(ArtistSortDto::LikedAt, "LikedAt")
                                          .doc({"Newest like first with `desc`; needs `liked`."}),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ArtistSortDto)

template <>
struct Declare<ArtistPageArgs> {
    static const auto& get() {
        // Like AlbumPageArgs, this argument record sets object_only(), which the row and page
        // records do not. Nothing here ties sort to liked, so "likedAt" with liked unset is not
        // refused by this declaration.
        static const auto d =
            record<ArtistPageArgs>("ArtistPageArgs", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .object_only()
                .fields(field(&ArtistPageArgs::text, "text"), field(&ArtistPageArgs::sort, "sort"),
                        field(&ArtistPageArgs::dir, "dir"),
                        field(&ArtistPageArgs::offset, "offset"),
                        field(&ArtistPageArgs::limit, "limit"),
                        field(&ArtistPageArgs::liked, "liked").doc({"Only liked artists."}),
                        field(&ArtistPageArgs::genre, "genre")
                            .doc({"Only artists with a track of this genre; their counts are of "
                                  "those tracks."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistPageArgs)

template <>
struct Declare<ArtistPageDto> {
    static const auto& get() {
        // Fields are listed in member order and write_sorted() is not used, so rows comes before
        // total in the JSON.
        static const auto d =
            record<ArtistPageDto>("ArtistPageDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistPageDto::rows, "rows"), field(&ArtistPageDto::total, "total"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistPageDto)

template <>
struct Declare<ArtistTopTrackDto> {
    static const auto& get() {
        // The song stays a value of its own under "track", with the count beside it, as in
        // {"track": ..., "plays": 3}; its fields are not merged into this record.
        static const auto d =
            record<ArtistTopTrackDto>("ArtistTopTrackDto", "zuno_lib::domain")
                .doc({"A song of an artist's \"Top songs\" with how often it was played."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistTopTrackDto::track, "track"),
                        field(&ArtistTopTrackDto::plays, "plays").doc({"Counted plays."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistTopTrackDto)

template <>
struct Declare<ArtistPageDetailDto> {
    static const auto& get() {
        // The commas split this text into three stored lines, beginning "Everything",
        // "discography" and "catalogue". When "idsTruncated" is true, "trackIds" holds only part
        // of the catalogue, so its length must not be taken as the artist's number of songs.
        static const auto d =
            record<ArtistPageDetailDto>("ArtistPageDetailDto", "zuno_lib::domain")
                .doc({"Everything the artist page shows, by artist id. `track_ids` are the "
                      "playable songs in",
                      "discography order (what Play, Shuffle and radio use); `ids_truncated` says "
                      "a huge",
                      "catalogue was cut."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistPageDetailDto::artist, "artist"),
                        field(&ArtistPageDetailDto::liked, "liked"),
                        field(&ArtistPageDetailDto::play_count, "play_count")
                            .doc({"Counted plays of every song of the artist."}),
                        field(&ArtistPageDetailDto::top_tracks, "top_tracks")
                            .doc({"Most played first; only songs played at least once."}),
                        field(&ArtistPageDetailDto::albums, "albums")
                            .doc({"Albums the artist owns, in album order of the catalog (the "
                                  "screen sorts them)."}),
                        field(&ArtistPageDetailDto::appears_on, "appears_on")
                            .doc({"Albums of someone else with a song of this artist."}),
                        field(&ArtistPageDetailDto::track_ids, "track_ids"),
                        field(&ArtistPageDetailDto::ids_truncated, "ids_truncated"));
        return d;
    }
};

// Placed last, below the row and top track specialisations, so that their descriptions are already
// declared if this codec instantiates them.
ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistPageDetailDto)

}  // namespace zuno::domain::wire
