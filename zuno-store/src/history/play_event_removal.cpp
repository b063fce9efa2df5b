// Forgetting plays: chosen ones in one transaction, or all of them at once. The counts are each
// statement's own changes; the statistics triggers' rows are not part of them.
#include <string>
#include <utility>
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kHistoryWriteFailed = "DB_HISTORY_WRITE_FAILED";
constexpr std::string_view kRemovePlay = "DELETE FROM play_events WHERE id = ?1";
constexpr std::string_view kClearPlays = "DELETE FROM play_events";
constexpr std::string_view kStatsTrigger = "trg_play_events_stats_delete";
constexpr std::string_view kStatsTriggerText =
    "SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND name = ?1";
// The statistics are always the sums of the plays (the triggers are their only writers), so with
// no plays left every row is at zero with no time: what the delete trigger would leave.
constexpr std::string_view kStatsWithoutPlays =
    "UPDATE track_play_stats SET play_count = 0, skip_count = 0, last_played_at = NULL "
    "WHERE play_count <> 0 OR skip_count <> 0 OR last_played_at IS NOT NULL";

// Foreign key checks off for the life of the guard (the pragma is a no-op inside a transaction,
// so the guard is made before it begins and ends after it ends).
class ForeignKeysOff {
  public:
    static std::expected<ForeignKeysOff, sqlite::Error> begin(sqlite::Connection& connection) {
        if (auto off = connection.exec("PRAGMA foreign_keys = OFF"); !off)
            return std::unexpected(off.error());
        return ForeignKeysOff(connection);
    }
    ForeignKeysOff(ForeignKeysOff&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr)) {}
    ForeignKeysOff& operator=(ForeignKeysOff&&) = delete;
    ~ForeignKeysOff() {
        if (connection_)
            (void)connection_->exec("PRAGMA foreign_keys = ON");
    }

  private:
    explicit ForeignKeysOff(sqlite::Connection& connection) : connection_(&connection) {}
    sqlite::Connection* connection_;
};

// The stored text of the statistics delete trigger, empty when the schema has none.
std::expected<std::string, sqlite::Error> stats_trigger_text(sqlite::Connection& connection) {
    auto read = connection.prepare(kStatsTriggerText);
    if (!read)
        return std::unexpected(read.error());
    if (auto bound = read->bind(1, kStatsTrigger); !bound)
        return std::unexpected(bound.error());
    auto row = read->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::string();
    return read->text_at(0);
}

}  // namespace

std::expected<std::uint64_t, StoreError> remove_play_events(
    const Store& store, std::span<const std::int64_t> event_ids) {
    return ops::write_transaction(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            auto remove = connection.prepare(kRemovePlay);
            if (!remove) {
                return std::unexpected(remove.error());
            }
            std::uint64_t removed = 0;
            for (const auto id : event_ids) {
                remove->reset();
                if (auto bound = remove->bind(1, id); !bound) {
                    return std::unexpected(bound.error());
                }
                if (auto ran = remove->run(); !ran) {
                    return std::unexpected(ran.error());
                }
                removed += static_cast<std::uint64_t>(connection.changes());
            }
            return removed;
        });
}

// A DELETE of every row drops the table's pages at once (SQLite's truncate shortcut) only on a
// table without delete triggers and with foreign key checks off; row by row through its five
// indexes, a million plays held the writer for half a minute. So the clear, in one transaction,
// sets the statistics to what no plays give, drops the statistics delete trigger, deletes every
// play and makes the trigger again from its own stored text: the schema is as it was, and
// nothing of it stays unless all of it commits. Deleting plays breaks no foreign key: nothing
// refers to them.
std::expected<std::uint64_t, StoreError> clear_play_events(const Store& store) {
    return ops::write(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            auto checks_off = ForeignKeysOff::begin(connection);
            if (!checks_off)
                return std::unexpected(checks_off.error());
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                return std::unexpected(transaction.error());
            auto trigger = stats_trigger_text(connection);
            if (!trigger)
                return std::unexpected(trigger.error());
            if (auto reset = connection.run(kStatsWithoutPlays); !reset)
                return std::unexpected(reset.error());
            if (!trigger->empty()) {
                if (auto dropped = connection.exec("DROP TRIGGER " + std::string(kStatsTrigger));
                    !dropped)
                    return std::unexpected(dropped.error());
            }
            if (auto ran = connection.run(kClearPlays); !ran)
                return std::unexpected(ran.error());
            const auto removed = static_cast<std::uint64_t>(connection.changes());
            if (!trigger->empty()) {
                if (auto made = connection.exec(*trigger); !made)
                    return std::unexpected(made.error());
            }
            if (auto committed = transaction->commit(); !committed)
                return std::unexpected(committed.error());
            return removed;
        });
}

}  // namespace zuno::store
