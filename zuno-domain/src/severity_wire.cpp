// The wire declarations of the types in severity.hpp: their descriptions and codecs.
#include "zuno/domain/severity.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Pairs each Severity enumerator with its name and a doc line, and hands that description out
// through get(). The description is a function-local static, so it is built on the first call and
// every later call returns a reference to the same object. The rename rule covers all four
// variants, so the names are listed capitalised and lowered from there: "Warning" goes out as
// "warning". The macro after the struct supplies the codec.
template <>
struct Declare<Severity> {
    static const auto& get() {
        static const auto d =
            choice<Severity>("Severity", "zuno_domain::severity")
                .doc({"How serious an error is, from the user's point of view.", "",
                      "Serialized in lowercase (`\"critical\"`, `\"high\"`, …) — this is the wire",
                      "format the frontend already consumes."})
                .rename_all(Rename::Lowercase)
                .variants({
                    variant(Severity::Critical, "Critical").doc({"The app cannot continue."}),
                    variant(Severity::High, "High")
                        .doc({"A feature failed and the user must be told."}),
                    variant(Severity::Low, "Low").doc({"Minor failure, usually only logged."}),
                    variant(Severity::Warning, "Warning")
                        .doc({"Something unexpected that was handled."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(Severity)

}  // namespace zuno::domain::wire
