// The wire declaration of a duplicate group's kind.
#include "zuno/domain/duplicate_kind.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<DuplicateKind> {
    static const auto& get() {
        // Built on the first call and kept for the rest of the program, so later calls hand out
        // the same object. C++ guards that first construction against concurrent callers.
        static const auto d =
            choice<DuplicateKind>("DuplicateKindDto", "zuno_lib::ipc::health")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(DuplicateKind::SameFile, "SameFile")
                        .doc({"The same file content at several paths."}),
                    variant(DuplicateKind::SameTags, "SameTags")
                        .doc({"The same artist and title and about the same length, in different "
                              "files."}),
                });
        return d;
    }
};

// Anything that uses `Declare<DuplicateKind>` has to come after the specialization above.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(DuplicateKind)

}  // namespace zuno::domain::wire
