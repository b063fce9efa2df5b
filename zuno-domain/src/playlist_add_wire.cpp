// The wire declarations of the duplicate policy and of an add's outcome.
#include "zuno/domain/playlist_add.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<OnDuplicateDto> {
    static const auto& get() {
        // The policy covers tracks that the playlist already holds. The wire values are "add" and
        // "skip".
        static const auto d = choice<OnDuplicateDto>("OnDuplicateDto", "zuno_lib::playlists")
                                  .doc({"What to do with a track that is already in the playlist."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(OnDuplicateDto::Add, "Add").doc({"Add it again."}),
                                      variant(OnDuplicateDto::Skip, "Skip").doc({"Leave it out."}),
                                  });
        return d;
    }
};

template <>
struct Declare<AddResultDto> {
    static const auto& get() {
        // The two counts together account for the tracks of the call. With five distinct tracks,
        // two of them already in the playlist and one not in the library, Skip gives added 2 and
        // skipped 3, while Add gives added 4 and skipped 1.
        static const auto d =
            record<AddResultDto>("AddResultDto", "zuno_lib::playlists")
                .doc({"What an \"add tracks\" did."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AddResultDto::added, "added"),
                        field(&AddResultDto::skipped, "skipped")
                            .doc({"Left out: already there (when skipping), repeated in the "
                                  "call, or not in the library."}));
        return d;
    }
};

// Both codecs come after both specializations, since each Declare must be specialized before its
// first use.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(OnDuplicateDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(AddResultDto)

}  // namespace zuno::domain::wire
