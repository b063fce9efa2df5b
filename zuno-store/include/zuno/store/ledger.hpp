#pragma once
// The library ledger: one row for every audio file the catalogue has ever listed, keyed by the
// file's content key, with its last path, tags and duration, when it was first and last seen,
// and whether it is "present", "missing" or "forgotten". Rows are inserted and changed, never
// deleted.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/ledger_export.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::string_view kLedgerPresent = "present";
inline constexpr std::string_view kLedgerMissing = "missing";
inline constexpr std::string_view kLedgerForgotten = "forgotten";

// One ledger row as the readers get it.
struct LedgerRow {
    std::string file_key;
    std::string last_path;
    std::optional<std::string> title;
    std::optional<std::string> artists;  // the main artists joined by "; " in credit order
    std::optional<std::string> album;
    std::optional<std::string> album_artist;
    std::optional<std::int32_t> year;
    std::optional<std::int64_t> duration_ms;
    std::int64_t first_seen_at = 0;  // Unix milliseconds
    std::int64_t last_seen_at = 0;   // Unix milliseconds
    std::string status;

    bool operator==(const LedgerRow&) const = default;
};

// Brings the ledger in line with the keyed tracks in one transaction: inserts new keys, refreshes
// a row only when one of its eight values differs, marks "forgotten" the keys no track has any
// more, and moves `last_seen_at` of present rows whose file is on a reachable root. Answers the
// rows inserted or changed plus the rows newly forgotten (0: the contents did not change).
// Fails with "DB_LEDGER_SYNC_FAILED", leaving the ledger as it was. `now_ms` is the time written
// (the first form reads the system clock).
std::expected<std::uint64_t, StoreError> sync_library_ledger(const Store& store);
std::expected<std::uint64_t, StoreError> sync_library_ledger_at(const Store& store,
                                                                std::int64_t now_ms);

// True when a keyed track was added, changed or went missing after the ledger's newest
// `last_seen_at` (0 for an empty ledger). Fails with "DB_LEDGER_READ_FAILED".
std::expected<bool, StoreError> ledger_needs_sync(const Store& store);

// The rows the filter takes, by artists, album and title without regard to letter case (absent
// ones as empty), then by file key. Fails with "DB_LEDGER_READ_FAILED".
std::expected<std::vector<LedgerRow>, StoreError> read_ledger_rows(
    const Store& store, domain::LedgerExportFilter filter);

// The ledger's rows in all and by status, read in one aggregate statement.
struct LedgerCounts {
    std::int64_t total = 0;
    std::int64_t present = 0;
    std::int64_t missing = 0;
    std::int64_t forgotten = 0;

    bool operator==(const LedgerCounts&) const = default;
};

// Zeros for an empty ledger. Fails with "DB_LEDGER_READ_FAILED".
std::expected<LedgerCounts, StoreError> read_ledger_counts(const Store& store);

}  // namespace zuno::store
