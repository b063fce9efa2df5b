// The wire declarations of the types in update_status.hpp: their descriptions and codecs.
#include "zuno/core/ipc/events/update_status.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Pairs each listed enumerator with its name by hand. Nothing is derived from the enum itself, so
// a new install kind needs its own row here before this description knows it.
template <>
struct Declare<core::update::InstallKind> {
    static const auto& get() {
        using core::update::InstallKind;
        // Built once and kept for the life of the program, since get() hands out a reference to
        // it. The rename rule is set on the whole choice, so the rows keep the enumerators' own
        // spelling.
        static const auto d =
            choice<InstallKind>("InstallKind", "zuno_lib::update")
                .doc({"How this copy of Zuno was installed, which decides whether it can update "
                      "itself."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(InstallKind::Windows, "Windows")
                        .doc({"The Windows NSIS installer (per-user)."}),
                    variant(InstallKind::Deb, "Deb")
                        .doc({"The `.deb` package, installed in `/usr/bin`."}),
                    variant(InstallKind::Nix, "Nix")
                        .doc({"Nix (the zuno-nix flake, or a build from source): the store is "
                              "read-only and the system",
                              "is declared, so the update comes from `nix flake update`."}),
                    variant(InstallKind::Other, "Other")
                        .doc({"Anything else: a development build, a binary run from "
                              "elsewhere."}),
                });
        return d;
    }
};

// The macro has to match the builder used above: this type is declared with choice(), so it takes
// the choice codec, while the types declared with record() take the record codec.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(core::update::InstallKind)

template <>
struct Declare<core::update::UpdatePhase> {
    // Same pattern as the other descriptions: the first call builds the static, and later calls
    // return that same object by reference.
    static const auto& get() {
        using core::update::UpdatePhase;
        // The phase tells a reader which fields of UpdateStatusDto carry meaning: `received`
        // belongs to downloading and `error` to failed. The docs there name the phases in their
        // renamed form, such as `downloading` for the "Downloading" row, so renaming a row changes
        // what the webview has to compare with.
        static const auto d =
            choice<UpdatePhase>("UpdatePhase", "zuno_lib::update")
                .doc({"Where the updater is."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(UpdatePhase::Idle, "Idle").doc({"Nothing checked yet in this run."}),
                    variant(UpdatePhase::Checking, "Checking"),
                    variant(UpdatePhase::UpToDate, "UpToDate"),
                    variant(UpdatePhase::Available, "Available")
                        .doc({"A newer version exists (see `available`)."}),
                    variant(UpdatePhase::Downloading, "Downloading"),
                    variant(UpdatePhase::Ready, "Ready")
                        .doc({"Downloaded and verified: \"Restart to update\"."}),
                    variant(UpdatePhase::Installing, "Installing")
                        .doc({"The installer or the package manager is running."}),
                    variant(UpdatePhase::Failed, "Failed")
                        .doc({"The last check, download or install failed (see `error`)."}),
                });
        return d;
    }
};

// Placed after the UpdatePhase specialization and before the status record, so the codec is
// already defined when the record that has a `phase` field is declared.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(core::update::UpdatePhase)

template <>
struct Declare<core::update::AvailableUpdateDto> {
    static const auto& get() {
        using core::update::AvailableUpdateDto;
        // Describes the update itself and holds nothing about progress, which lives in
        // UpdateStatusDto. `size` depends on the kind of install as well as on the version, so a
        // reader must be ready for an update that has no size to show.
        static const auto d =
            record<AvailableUpdateDto>("AvailableUpdateDto", "zuno_lib::update")
                .doc({"A newer version, as the signed manifest describes it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AvailableUpdateDto::version, "version"),
                        field(&AvailableUpdateDto::date, "date"),
                        field(&AvailableUpdateDto::notes, "notes")
                            .doc({"The release notes, plain text (the CHANGELOG section)."}),
                        field(&AvailableUpdateDto::size, "size")
                            .doc({"The installer's size in bytes, when this install can download "
                                  "one."}));
        return d;
    }
};

// Comes before UpdateStatusDto because that record has an `available` field; keep a nested type's
// declaration and codec above the record that uses it.
ZUNO_WIRE_DEFINE_RECORD_CODEC(core::update::AvailableUpdateDto)

template <>
struct Declare<core::update::UpdateStatusDto> {
    static const auto& get() {
        using core::update::UpdateStatusDto;
        // Gathers the whole updater state in one record, so a reader gets the phase together with
        // the values that explain it. `enabled` and `can_install` are separate questions: checks
        // can be on for an install that has to be updated by other means, as the Nix row of
        // InstallKind describes.
        static const auto d =
            record<UpdateStatusDto>("UpdateStatusDto", "zuno_lib::update")
                .doc({"What Settings → About and the update notice show."})
                .rename_all(Rename::CamelCase)
                .fields(field(&UpdateStatusDto::current_version, "current_version"),
                        field(&UpdateStatusDto::install, "install"),
                        field(&UpdateStatusDto::enabled, "enabled")
                            .doc({"Update checks are on (and not suspended by safe mode)."}),
                        field(&UpdateStatusDto::can_install, "can_install")
                            .doc({"This install can download and install an update itself."}),
                        field(&UpdateStatusDto::phase, "phase"),
                        field(&UpdateStatusDto::available, "available"),
                        field(&UpdateStatusDto::received, "received")
                            .doc({"Bytes downloaded so far, while `phase` is `downloading`."}),
                        field(&UpdateStatusDto::error, "error")
                            .doc({"The error code of the last failure (`errors.<CODE>`), while "
                                  "`phase` is `failed`."}),
                        field(&UpdateStatusDto::checked_at, "checked_at")
                            .doc({"When the last check answered (Unix milliseconds)."}));
        return d;
    }
};

// Comes last, once the install kind, the phase and the available update have their own
// descriptions and codecs above.
ZUNO_WIRE_DEFINE_RECORD_CODEC(core::update::UpdateStatusDto)

}  // namespace zuno::domain::wire
