// The wire declaration of a scan issue's reason.
#include "zuno/domain/issue_reason.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<IssueReason> {
    static const auto& get() {
        // The wire type is called `IssueReasonDto` although the C++ enum is `IssueReason`. The
        // camel case rule turns the declared `Unreadable` into `unreadable`, the spelling that
        // `issue_reason_name` also gives, so a renamed reason has to change in both places if the
        // two are to stay equal.
        static const auto d =
            choice<IssueReason>("IssueReasonDto", "zuno_lib::ipc::health")
                .doc({"Why a file could not become a track."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(IssueReason::Unreadable, "Unreadable")
                        .doc({"Could not be opened or read (permissions, a dead link)."}),
                    variant(IssueReason::Unsupported, "Unsupported")
                        .doc({"Not an audio file Zuno can read (damaged, truncated, not audio)."}),
                    variant(IssueReason::Failed, "Failed")
                        .doc({"The reader failed for another reason."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(IssueReason)

}  // namespace zuno::domain::wire
