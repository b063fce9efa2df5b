// The wire declaration of a relink's outcome.
#include "zuno/domain/relink_result.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<RelinkResultDto> {
    static const auto& get() {
        // Each ending is an ordinary value and not an error, so the caller can tell the user what
        // to do next. NotFound and SearchTruncated must stay apart: the first says that the folder
        // was searched without a match, the second that the search stopped early and the file may
        // still be there. CamelCase lowers just the first letter, so "NoContentKey" travels as
        // "noContentKey".
        static const auto d =
            choice<RelinkResultDto>("RelinkResultDto", "zuno_lib::ipc::health")
                .doc({"How a relink ended."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(RelinkResultDto::Relinked, "Relinked")
                        .doc({"The track now points at the file that was found."}),
                    variant(RelinkResultDto::NotFound, "NotFound")
                        .doc({"No file in the folder has the track's content."}),
                    variant(RelinkResultDto::NoContentKey, "NoContentKey")
                        .doc({"The track has no content key, so it cannot be found by content."}),
                    variant(RelinkResultDto::PathTaken, "PathTaken")
                        .doc({"The file found already belongs to another track, or the track "
                              "came back meanwhile."}),
                    variant(RelinkResultDto::SearchTruncated, "SearchTruncated")
                        .doc({"The search gave up before the folder was searched through: try a "
                              "deeper folder."}),
                });
        return d;
    }
};

// A new ending needs an entry in the variants above to get a wire name.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(RelinkResultDto)

}  // namespace zuno::domain::wire
