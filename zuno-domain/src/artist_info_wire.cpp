// The wire declarations of the artist information answer.
#include "zuno/domain/artist_info.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Writer and reader share this one table, so a state written as "noMatch" reads back as NoMatch.
template <>
struct Declare<ArtistInfoState> {
    static const auto& get() {
        // The module path is "zuno_lib::artist_info", unlike the "zuno_lib::domain" of the list
        // rows, and it is part of the identity. Of these states only Ready promises something to
        // show. Empty, Off and Pending must stay distinct, because merging them would lose whether
        // the services were already asked, may not be asked, or could still be asked.
        static const auto d =
            choice<ArtistInfoState>("ArtistInfoState", "zuno_lib::artist_info")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(ArtistInfoState::Hidden, "Hidden")
                        .doc({"The user hid the online information of this artist."}),
                    variant(ArtistInfoState::Ready, "Ready")
                        .doc({"There is a bio or a picture to show."}),
                    variant(ArtistInfoState::Empty, "Empty")
                        .doc({"The services were asked and have nothing for this artist."}),
                    variant(ArtistInfoState::NoMatch, "NoMatch")
                        .doc({"Zuno does not know which MusicBrainz artist this is (no accepted "
                              "match, no tag)."}),
                    variant(ArtistInfoState::Off, "Off")
                        .doc({"Nothing stored, and the services may not be asked (online access "
                              "or Artist info is off)."}),
                    variant(ArtistInfoState::Pending, "Pending")
                        .doc({"Nothing stored yet; a lookup is allowed and would be made."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ArtistInfoState)

template <>
struct Declare<ArtistBioDto> {
    static const auto& get() {
        // The doc() strings are description for the registry, so the text naming en and pt does
        // not itself restrict what lang may hold.
        static const auto d =
            record<ArtistBioDto>("ArtistBioDto", "zuno_lib::artist_info")
                .doc({"The bio, with the credit line's parts."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistBioDto::text, "text")
                            .doc({"Plain text; paragraphs are separated by a blank line."}),
                        field(&ArtistBioDto::lang, "lang")
                            .doc({"`en` or `pt`: the Wikipedia the text is from."}),
                        field(&ArtistBioDto::title, "title").doc({"The article's title."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistBioDto)

template <>
struct Declare<ArtistPhotoDto> {
    static const auto& get() {
        // Of the four fields only credit is marked nullable, so whoever shows the picture must
        // cope with a missing credit, while license carries no such mark.
        static const auto d =
            record<ArtistPhotoDto>("ArtistPhotoDto", "zuno_lib::artist_info")
                .doc({"The picture and what must be shown with it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistPhotoDto::hash, "hash")
                            .doc({"The picture in the app's cover cache (`<id>.jpg`)."}),
                        field(&ArtistPhotoDto::file, "file").doc({"The Commons file name."}),
                        field(&ArtistPhotoDto::credit, "credit").nullable(),
                        field(&ArtistPhotoDto::license, "license"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistPhotoDto)

template <>
struct Declare<ArtistInfoDto> {
    static const auto& get() {
        // Ready means a bio or a picture, so with state "ready" one of the two may still be null
        // and each has to be tested by itself. The nullable fields do not carry omit_if_absent(),
        // the mark that leaves a key out of the JSON. Names of several words change on the wire:
        // "matched_name" becomes "matchedName" and "needs_fetch" becomes "needsFetch".
        static const auto d =
            record<ArtistInfoDto>("ArtistInfoDto", "zuno_lib::artist_info")
                .rename_all(Rename::CamelCase)
                .fields(field(&ArtistInfoDto::state, "state"),
                        field(&ArtistInfoDto::bio, "bio").nullable(),
                        field(&ArtistInfoDto::photo, "photo").nullable(),
                        field(&ArtistInfoDto::matched_name, "matched_name")
                            .nullable()
                            .doc({"The artist's name on MusicBrainz, to show when it differs from "
                                  "the library's."}),
                        field(&ArtistInfoDto::needs_fetch, "needs_fetch")
                            .doc({"A lookup is allowed now and what is stored is missing, out of "
                                  "date or for another id."}),
                        field(&ArtistInfoDto::online, "online")
                            .doc({"The master and Artist info switches are on (and not safe "
                                  "mode)."}));
        return d;
    }
};

// Comes after the specialisations for the state, the bio and the photo, since instantiating this
// codec may need their descriptions and a specialisation must be declared before such a use.
ZUNO_WIRE_DEFINE_RECORD_CODEC(ArtistInfoDto)

}  // namespace zuno::domain::wire
