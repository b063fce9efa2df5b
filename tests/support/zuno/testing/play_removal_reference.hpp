#pragma once
// The removal of chosen plays as it was first written, kept as the reference the faster removal
// is compared with: one transaction, one reused "DELETE ... WHERE id = ?1" per id in the order
// given, the statistics delete trigger run for every play. The count is the statements' own
// changes. Used by the store's tests and by the history benchmark.
#include <cstdint>
#include <expected>
#include <span>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/transaction.hpp"

namespace zuno::testing {

inline std::expected<std::uint64_t, store::sqlite::Error> remove_plays_one_by_one(
    store::sqlite::Connection& connection, std::span<const std::int64_t> event_ids) {
    namespace sqlite = store::sqlite;
    auto transaction = sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto remove = connection.prepare("DELETE FROM play_events WHERE id = ?1");
    if (!remove)
        return std::unexpected(remove.error());
    std::uint64_t removed = 0;
    for (const auto id : event_ids) {
        remove->reset();
        if (auto bound = remove->bind(1, id); !bound)
            return std::unexpected(bound.error());
        if (auto ran = remove->run(); !ran)
            return std::unexpected(ran.error());
        removed += static_cast<std::uint64_t>(connection.changes());
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return removed;
}

}  // namespace zuno::testing
