// The wire declarations of the "Find cover" dialog's answers.
#include "zuno/domain/cover_online.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Only current and chosen are marked nullable, since an album may have no cover, or one the user
// did not choose. The other two fields always carry an answer.
template <>
struct Declare<CoverOptionsDto> {
    static const auto& get() {
        // has_release and online are independent facts: an album can have a release while the
        // switches forbid asking, and the reverse.
        static const auto d =
            record<CoverOptionsDto>("CoverOptionsDto", "zuno_lib::cover_online")
                .doc({"What the dialog knows without asking the network."})
                .rename_all(Rename::CamelCase)
                .fields(field(&CoverOptionsDto::current, "current")
                            .nullable()
                            .doc({"The cover shown now (`<id>.jpg`), if any."}),
                        field(&CoverOptionsDto::chosen, "chosen")
                            .nullable()
                            .doc({"`online` or `user` when the user chose the current one."}),
                        field(&CoverOptionsDto::has_release, "has_release")
                            .doc({"The album has a MusicBrainz release to ask the archive about."}),
                        field(&CoverOptionsDto::online, "online")
                            .doc({"Master and Covers switches are on (and not safe mode): the "
                                  "archive may be asked."}));
        return d;
    }
};

// Each codec line in these declarations follows its own Declare block, which must already be
// visible when the codec is defined.
ZUNO_WIRE_DEFINE_RECORD_CODEC(CoverOptionsDto)

template <>
struct Declare<CoverLookup> {
    // The two empty outcomes are kept apart because they differ in cause: without a release there
    // is nothing to ask about, while NoPictures is the archive's own answer.
    static const auto& get() {
        static const auto d =
            choice<CoverLookup>("CoverLookup", "zuno_lib::cover_online")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(CoverLookup::Found, "Found").doc({"Pictures were found."}),
                    variant(CoverLookup::NoRelease, "NoRelease")
                        .doc({"The album has no MusicBrainz release yet (tags carry none and no "
                              "match was accepted)."}),
                    variant(CoverLookup::NoPictures, "NoPictures")
                        .doc({"The archive has no pictures for the release."}),
                });
        return d;
    }
};

// CoverLookup is an enum, so it takes the CHOICE macro; the structs around it take the RECORD one.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(CoverLookup)

template <>
struct Declare<CoverCandidateDto> {
    // Two ids meet here and must not be mixed: image_id is the archive's number, while preview
    // names a file in the app's own cache.
    static const auto& get() {
        static const auto d =
            record<CoverCandidateDto>("CoverCandidateDto", "zuno_lib::cover_online")
                .doc({"One picture of the album's release."})
                .rename_all(Rename::CamelCase)
                .fields(field(&CoverCandidateDto::image_id, "image_id")
                            .doc({"The archive's number of the picture, as text (what "
                                  "`cover_online_apply` takes back)."}),
                        field(&CoverCandidateDto::preview, "preview")
                            .doc({"A small copy in the app's cover cache, to show (`<id>.jpg`)."}),
                        field(&CoverCandidateDto::front, "front"),
                        field(&CoverCandidateDto::back, "back"),
                        field(&CoverCandidateDto::types, "types")
                            .doc({"`Front`, `Back`, `Booklet`, …"}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(CoverCandidateDto)

template <>
struct Declare<CoverFindDto> {
    // Comes last because its fields use CoverLookup and CoverCandidateDto, both declared above.
    static const auto& get() {
        // An empty candidates list could not by itself tell NoRelease from NoPictures; lookup
        // carries that difference.
        static const auto d = record<CoverFindDto>("CoverFindDto", "zuno_lib::cover_online")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&CoverFindDto::lookup, "lookup"),
                                          field(&CoverFindDto::candidates, "candidates"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(CoverFindDto)

}  // namespace zuno::domain::wire
