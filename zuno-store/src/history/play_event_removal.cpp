// Forgetting plays: chosen ones in one transaction, or all of them at once. The counts are each
// statement's own changes; the statistics triggers' rows are not part of them.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include "history/stats_triggers.hpp"
#include "lib/sqlite/foreign_keys_off.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kHistoryWriteFailed = "DB_HISTORY_WRITE_FAILED";
// The ids as one JSON array: the engine sorts and deduplicates them into a temporary index and
// deletes in id order, so pages next to each other are visited one after another.
constexpr std::string_view kRemovePlays =
    "DELETE FROM play_events WHERE id IN (SELECT value FROM json_each(?1)) "
    "RETURNING track_id, counted, skipped";
// What the statistics delete trigger does for each play of a track, done once for all of them:
// the flags' sums come off and the newest counted play left is the last one.
constexpr std::string_view kStatsAfterRemoval =
    "UPDATE track_play_stats SET play_count = play_count - ?2, skip_count = skip_count - ?3, "
    "last_played_at = (SELECT MAX(started_at) FROM play_events "
    "WHERE track_id = ?1 AND counted = 1) "
    "WHERE track_id = ?1";
constexpr std::string_view kClearPlays = "DELETE FROM play_events";
// The statistics are always the sums of the plays (the triggers are their only writers), so with
// no plays left every row is at zero with no time: what the delete trigger would leave.
constexpr std::string_view kStatsWithoutPlays =
    "UPDATE track_play_stats SET play_count = 0, skip_count = 0, last_played_at = NULL "
    "WHERE play_count <> 0 OR skip_count <> 0 OR last_played_at IS NOT NULL";

}  // namespace

// The plays of `event_ids` are deleted by one statement in id order. For a long list the
// statistics delete trigger is dropped first, each track's statistics then follow once for all
// its removed plays, as the trigger would have left them play after play, and the trigger is made
// again from its own stored text; this takes about a third off the statements' time for 5,000
// plays spread over a million (the commit, writing their ~19,000 pages, takes most of the rest).
// Nothing of it stays unless all of it commits.
std::expected<std::uint64_t, StoreError> remove_play_events(
    const Store& store, std::span<const std::int64_t> event_ids) {
    return ops::write_transaction(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            // Empty: the trigger stays and keeps the statistics itself.
            std::expected<std::string, sqlite::Error> trigger;
            if (event_ids.size() >= kStatsOncePerTrackFrom)
                trigger = history::drop_stats_trigger(connection, history::kStatsDeleteTrigger);
            if (!trigger)
                return std::unexpected(trigger.error());
            auto remove = connection.prepare(kRemovePlays);
            if (!remove)
                return std::unexpected(remove.error());
            if (auto bound = remove->bind(1, ids_json_array(event_ids)); !bound)
                return std::unexpected(bound.error());
            auto gone = sqlite::collect_rows(
                *remove, sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
            if (!gone)
                return std::unexpected(gone.error());
            const auto removed = static_cast<std::uint64_t>(connection.changes());
            if (!trigger->empty()) {
                // Per track: the counted and the skipped plays that went, in track order.
                std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> by_track;
                for (const auto& [track, counted, skipped] : *gone) {
                    auto& sums = by_track[track];
                    sums.first += counted;
                    sums.second += skipped;
                }
                auto follow = connection.prepare(kStatsAfterRemoval);
                if (!follow)
                    return std::unexpected(follow.error());
                for (const auto& [track, sums] : by_track) {
                    follow->reset();
                    if (auto bound = follow->bind_all(track, sums.first, sums.second); !bound)
                        return std::unexpected(bound.error());
                    if (auto ran = follow->run(); !ran)
                        return std::unexpected(ran.error());
                }
            }
            if (auto made = history::make_stats_trigger(connection, *trigger); !made)
                return std::unexpected(made.error());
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
            auto checks_off = sqlite::ForeignKeysOff::begin(connection);
            if (!checks_off)
                return std::unexpected(checks_off.error());
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                return std::unexpected(transaction.error());
            if (auto reset = connection.run(kStatsWithoutPlays); !reset)
                return std::unexpected(reset.error());
            auto trigger = history::drop_stats_trigger(connection, history::kStatsDeleteTrigger);
            if (!trigger)
                return std::unexpected(trigger.error());
            if (auto ran = connection.run(kClearPlays); !ran)
                return std::unexpected(ran.error());
            const auto removed = static_cast<std::uint64_t>(connection.changes());
            if (auto made = history::make_stats_trigger(connection, *trigger); !made)
                return std::unexpected(made.error());
            if (auto committed = transaction->commit(); !committed)
                return std::unexpected(committed.error());
            return removed;
        });
}

}  // namespace zuno::store
