// The wire declarations of the system-wide shortcuts' status.
#include "zuno/domain/global_shortcuts.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// This is the one declaration in the file that renames to snake case. One-word names come out the
// same either way (`Invalid` becomes `invalid`), but a name such as `NotFound` would become
// `not_found` and not `notFound`.
template <>
struct Declare<GlobalShortcutFailure> {
    static const auto& get() {
        // `Unavailable` covers two causes that are not told apart: the keys are already taken, or
        // the system refused them. A reader should not claim that another program holds them.
        static const auto d =
            choice<GlobalShortcutFailure>("GlobalShortcutFailure", kShortcutsWireModule)
                .doc({" Why an accelerator is not active."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(GlobalShortcutFailure::Invalid, "Invalid")
                        .doc({" The text does not spell a key combination the system "
                              "understands."}),
                    variant(GlobalShortcutFailure::Unavailable, "Unavailable")
                        .doc({" Another program or the system already has it (or the system "
                              "refused it)."}),
                    variant(GlobalShortcutFailure::Unsupported, "Unsupported")
                        .doc({" This session cannot give an application system-wide keys "
                              "(Wayland)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(GlobalShortcutFailure)

template <>
struct Declare<GlobalShortcutStatus> {
    static const auto& get() {
        // Each status is about a single accelerator. `action_id` says which action it belongs to
        // and travels as `actionId`.
        static const auto d =
            record<GlobalShortcutStatus>("GlobalShortcutStatus", kShortcutsWireModule)
                .doc({" What became of one configured accelerator."})
                .rename_all(Rename::CamelCase)
                .fields(field(&GlobalShortcutStatus::action_id, "action_id"),
                        field(&GlobalShortcutStatus::accelerator, "accelerator"),
                        field(&GlobalShortcutStatus::failure, "failure"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(GlobalShortcutStatus)

template <>
struct Declare<GlobalShortcutsDto> {
    static const auto& get() {
        // `supported` speaks for the whole session, while `failure` speaks for one accelerator.
        // The flag is needed beside the entries because an empty `entries` list could not show
        // whether the session lacks support or nothing is configured.
        static const auto d =
            record<GlobalShortcutsDto>("GlobalShortcutsDto", kShortcutsWireModule)
                .doc({" The state of the system-wide shortcuts, for the editor."})
                .rename_all(Rename::CamelCase)
                .fields(field(&GlobalShortcutsDto::supported, "supported")
                            .doc({" `false` when this session cannot register any (Wayland): "
                                  "the editor explains and hides the controls."}),
                        field(&GlobalShortcutsDto::entries, "entries"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(GlobalShortcutsDto)

}  // namespace zuno::domain::wire
