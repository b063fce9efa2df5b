// The wire declaration of the theme catalogue.
#include "zuno/domain/theme/theme_catalog.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes ThemeCatalog to the wire layer. The description is built on the first call and shared
// by later ones, and each field ties a declared name to a member pointer. Unknown fields are
// refused.
template <>
struct Declare<ThemeCatalog> {
    using C = ThemeCatalog;
    static const auto& get() {
        static const auto d =
            record<C>("ThemeCatalog", "zuno_lib::theme")
                .doc({"The themes that could be loaded, and how many files were left out."})
                .rename_all(Rename::CamelCase)
                .deny_unknown_fields()
                .fields(field(&C::themes, "themes"),
                        field(&C::skipped, "skipped")
                            .doc({"Theme files that were present but invalid (reasons are in the "
                                  "log)."}),
                        field(&C::bundled, "bundled")
                            .doc({"Ids of the themes that ship with Zuno: they cannot be "
                                  "deleted."}));
        return d;
    }
};

// Stays below the specialization, which has to be declared before anything instantiates it.
ZUNO_WIRE_DEFINE_CODEC(ThemeCatalog)

}  // namespace zuno::domain::wire
