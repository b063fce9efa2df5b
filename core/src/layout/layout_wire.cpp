// The wire declarations of the layout file's records.
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

using core::layout::FullGeometry;
using core::layout::Placement;
using core::layout::SavedLayout;

// The record is built on the first call and kept in a function-local static, so every later call
// returns a reference to the same object. C++ makes that first initialisation safe when threads
// race for it.
template <>
struct Declare<Placement> {
    static const auto& get() {
        static const auto d =
            record<Placement>("Placement", kLayoutWireModule)
                .fields(field(&Placement::x, "x"), field(&Placement::y, "y"),
                        field(&Placement::width, "width"), field(&Placement::height, "height"));
        return d;
    }
};

// Keep this line below the specialization: a specialization of Declare has to be declared before
// anything uses it.
ZUNO_WIRE_DEFINE_RECORD_CODEC(Placement)

template <>
struct Declare<FullGeometry> {
    static const auto& get() {
        static const auto d = record<FullGeometry>("FullGeometry", kLayoutWireModule)
                                  .fields(field(&FullGeometry::placement, "placement"),
                                          field(&FullGeometry::maximized, "maximized"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(FullGeometry)

// The layout file: each key may be missing (no `full`, no `last_mini`, no placements).
template <>
struct Declare<SavedLayout> {
    static const auto& get() {
        // `full` and `last_mini` are optionals, so a missing key leaves them empty. `minis` is a
        // container without such an absent state and is therefore marked to take its default.
        static const auto d = record<SavedLayout>("SavedLayout", kLayoutWireModule)
                                  .fields(field(&SavedLayout::full, "full"),
                                          field(&SavedLayout::last_mini, "last_mini"),
                                          field(&SavedLayout::minis, "minis").default_if_missing());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SavedLayout)

}  // namespace zuno::domain::wire
