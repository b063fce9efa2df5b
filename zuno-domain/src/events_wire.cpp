// The wire declarations of the types in events.hpp: their descriptions and codecs.
#include "zuno/domain/events.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// An enumerator without a `variant` entry has no declared wire name, so a new scan stage has to be
// added to this list as well as to the enum.
template <>
struct Declare<ScanPhase> {
    static const auto& get() {
        static const auto d =
            choice<ScanPhase>("ScanPhase", "zuno_domain::events")
                .doc({"Which stage of a scan is reporting."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(ScanPhase::Walking, "Walking").doc({"Listing the files of the root."}),
                    variant(ScanPhase::Reading, "Reading")
                        .doc({"Reading the tags of new and changed files."}),
                    variant(ScanPhase::Saving, "Saving")
                        .doc({"Writing what was read to the database."}),
                });
        // Returning a reference is sound because `d` is static and outlives the call.
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ScanPhase)

}  // namespace zuno::domain::wire
