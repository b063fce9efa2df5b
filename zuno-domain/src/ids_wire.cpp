// The wire declarations of the types in ids.hpp: their descriptions and codecs.
#include "zuno/domain/ids.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<EntryId> {
    static const auto& get() {
        // Initialized once, even when threads arrive together, and kept until the program ends, so
        // the returned reference stays valid. Reading goes through `EntryId::parse` and so takes
        // the braced, URN and unhyphenated forms too, while writing gives the hyphenated form
        // only.
        static const auto d =
            wire::transparent<EntryId, std::string>("EntryId", "zuno_domain::ids")
                .doc({"Identity of one slot in the play queue.", "",
                      "Distinct from [`TrackId`] because the same track may appear in the queue",
                      "more than once and each occurrence must be addressable on its own."})
                .convert([](const EntryId& id) { return id.to_string(); },
                         [](const std::string& text) { return EntryId::parse(text); },
                         "a formatted UUID string");
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(EntryId)

}  // namespace zuno::domain::wire
