#pragma once
// The ledger summary the Ledger section shows: its rows by status and the daily snapshots.
#include <cstdint>
#include <optional>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct LedgerInfoDto {
    std::int64_t total = 0;
    std::int64_t present = 0;
    std::int64_t missing = 0;  // "missing" plus "forgotten" rows
    std::uint32_t snapshot_count = 0;
    std::optional<std::int64_t> last_snapshot_at_ms;  // the newest snapshot's day at 00:00 UTC
    bool operator==(const LedgerInfoDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(LedgerInfoDto);

}  // namespace zuno::domain::wire
