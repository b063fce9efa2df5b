// The wire declaration of the ledger summary.
#include "zuno/domain/ledger_info_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LedgerInfoDto> {
    static const auto& get() {
        // `total` covers files that were ever listed, so a file that vanishes still counts in it.
        // `last_snapshot_at_ms` goes out as `lastSnapshotAtMs`; it is in milliseconds, so the next
        // day is 86400000 higher, and it is described as a day, not as the exact moment a snapshot
        // was written.
        static const auto d =
            record<LedgerInfoDto>("LedgerInfoDto", "zuno_lib::ipc::ledger")
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&LedgerInfoDto::total, "total")
                        .doc({"Every file the library has ever listed."}),
                    field(&LedgerInfoDto::present, "present"),
                    field(&LedgerInfoDto::missing, "missing")
                        .doc({"Files that vanished, plus those whose catalog row was removed."}),
                    field(&LedgerInfoDto::snapshot_count, "snapshot_count"),
                    field(&LedgerInfoDto::last_snapshot_at_ms, "last_snapshot_at_ms")
                        .doc({"The day of the newest automatic snapshot, in ms since the "
                              "epoch."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LedgerInfoDto)

}  // namespace zuno::domain::wire
