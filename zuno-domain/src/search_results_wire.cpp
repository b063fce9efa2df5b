// The wire declarations of the types in search_results.hpp: their descriptions and codecs.
#include "zuno/domain/search_results.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<SearchResultType> {
    static const auto& get() {
        // The value tells which kind of thing a search hit is, and travels as "track", "album" or
        // "artist". BestMatch sends it under the key "type".
        static const auto d = choice<SearchResultType>("SearchResultType", "zuno_lib::domain")
                                  .rename_all(Rename::SnakeCase)
                                  .variants({
                                      variant(SearchResultType::Track, "Track"),
                                      variant(SearchResultType::Album, "Album"),
                                      variant(SearchResultType::Artist, "Artist"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SearchResultType)

template <>
struct Declare<AlbumSummary> {
    static const auto& get() {
        // An album is described by its title and artist, with no id among the fields, so a
        // receiver that needs a key has to use the two together: two artists may both have an
        // album called "Live".
        static const auto d = record<AlbumSummary>("AlbumSummary", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&AlbumSummary::album, "album"),
                                          field(&AlbumSummary::artist, "artist"),
                                          field(&AlbumSummary::cover_hash, "cover_hash"),
                                          field(&AlbumSummary::track_count, "track_count"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AlbumSummary)

template <>
struct Declare<ArtistSummary> {
    static const auto& get() {
        // Here albumCount is just a number; the albums themselves are sent in ArtistDetail below.
        static const auto d = record<ArtistSummary>("ArtistSummary", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&ArtistSummary::artist, "artist"),
                                          field(&ArtistSummary::cover_hash, "cover_hash"),
                                          field(&ArtistSummary::track_count, "track_count"),
                                          field(&ArtistSummary::album_count, "album_count"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistSummary)

template <>
struct Declare<BestMatch> {
    static const auto& get() {
        // wire_name overrides the rename rule for one field: match_type would become "matchType"
        // but is sent as "type". The three payload fields are optional, and omit_if_absent leaves
        // the key out when there is no value. A match on an album thus has "type" set to "album"
        // and an "album" object, with no "track" or "artist" key. A reader should look at the type
        // first and then at the field of that name.
        static const auto d =
            record<BestMatch>("BestMatch", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&BestMatch::match_type, "match_type").wire_name("type"),
                        field(&BestMatch::track, "track").nullable().omit_if_absent(),
                        field(&BestMatch::album, "album").nullable().omit_if_absent(),
                        field(&BestMatch::artist, "artist").nullable().omit_if_absent());
        return d;
    }
};

// Specialized and given its codec before SearchResults, which holds a BestMatch.
ZUNO_WIRE_DEFINE_RECORD_CODEC(BestMatch)

template <>
struct Declare<SearchResults> {
    static const auto& get() {
        // bestMatch is left out when nothing stands out, so a reader must accept a missing key as
        // well as null. The three lists are not marked that way and are sent even when empty. The
        // query goes back with the results, which lets the receiver tell an answer to an earlier
        // query from the one it is waiting for.
        static const auto d =
            record<SearchResults>("SearchResults", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&SearchResults::query, "query"),
                        field(&SearchResults::best_match, "best_match").nullable().omit_if_absent(),
                        field(&SearchResults::tracks, "tracks"),
                        field(&SearchResults::albums, "albums"),
                        field(&SearchResults::artists, "artists"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SearchResults)

template <>
struct Declare<ArtistDetail> {
    static const auto& get() {
        // Unlike ArtistSummary, this record carries the albums and tracks themselves and has no
        // albumCount; the length of the albums list takes its place.
        static const auto d = record<ArtistDetail>("ArtistDetail", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&ArtistDetail::artist, "artist"),
                                          field(&ArtistDetail::cover_hash, "cover_hash"),
                                          field(&ArtistDetail::track_count, "track_count"),
                                          field(&ArtistDetail::albums, "albums"),
                                          field(&ArtistDetail::tracks, "tracks"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistDetail)

}  // namespace zuno::domain::wire
