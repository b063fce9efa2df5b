// The wire declaration of EnableOutcome.
#include "zuno/core/ipc/update/enable_outcome.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The "kind" field tells the alternatives apart. Only Wait carries data, so its seconds field sits
// beside that tag, while the other three consist of the tag alone.
template <>
struct Declare<core::update::EnableOutcome> {
    static const auto& get() {
        using namespace core::update;
        // Built once, on the first call, and kept until the program exits, so the reference
        // returned by get stays valid for callers.
        static const auto d =
            tagged<EnableOutcome>("EnableOutcome", "zuno_lib::ipc::update")
                .doc({"What asking to turn update checks on did."})
                .rename_all(Rename::CamelCase)
                .internal_tag("kind")
                .alternatives(
                    unit_alt<EnableOn>("On").doc(
                        {"Checks are on (they were already, or the user said yes)."}),
                    unit_alt<EnableDeclined>("Declined").doc({"The user said no in the dialog."}),
                    struct_alt(record<EnableWait>("Wait", "zuno_lib::ipc::update")
                                   .rename_all(Rename::CamelCase)
                                   .expected_text("struct variant EnableOutcome::Wait")
                                   .fields(field(&EnableWait::seconds, "seconds")))
                        .doc({"The user said no less than a minute ago; the dialog is not shown "
                              "again yet."}),
                    unit_alt<EnableBusy>("Busy").doc(
                        {"Another of Zuno's questions is open (it may be behind the window)."}));
        return d;
    }
};

// Stands after the specialization because an explicit specialization must be declared before the
// first use that would instantiate it.
ZUNO_WIRE_DEFINE_CODEC(core::update::EnableOutcome)

}  // namespace zuno::domain::wire
