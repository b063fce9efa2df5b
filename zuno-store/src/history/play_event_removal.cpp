// Forgetting plays: chosen ones in one transaction, or all of them at once. The counts are each
// statement's own changes; the statistics triggers' rows are not part of them.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include "history/stats_triggers.hpp"
#include "lib/sqlite/foreign_keys_off.hpp"
#include "lib/sqlite/larger_page_cache.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kHistoryWriteFailed = "DB_HISTORY_WRITE_FAILED";
// The pages a removed play may change: its leaf in the play table and in each of the table's
// three indexes, its track's statistics row, and one more for the inner pages above them.
constexpr std::size_t kPagesChangedPerPlay = 6;
// The ids as one JSON array: the engine sorts and deduplicates them into a temporary index and
// deletes in id order, so pages next to each other are visited one after another.
constexpr std::string_view kRemovePlays =
    "DELETE FROM play_events WHERE id IN (SELECT value FROM json_each(?1)) "
    "RETURNING track_id, counted, skipped, started_at";
// What the statistics delete trigger does for each play of a track, done once for every track of
// the removal, given as [track, counted plays, skipped plays, newest counted start or null]: the
// flags' sums come off and the last play is the newest counted play left. The triggers keep the
// last play at the newest counted start, or at 0 when that start is below 0 (their floor), so a
// last play other than 0 that is newer than every removed counted play stays as it is; only the
// other rows look for it again, as the trigger would.
constexpr std::string_view kStatsAfterRemoval =
    "UPDATE track_play_stats AS s SET play_count = s.play_count - (g.value ->> 1), "
    "skip_count = s.skip_count - (g.value ->> 2), "
    "last_played_at = CASE WHEN s.last_played_at IS NULL OR s.last_played_at = 0 OR "
    "(g.value ->> 3) >= s.last_played_at THEN (SELECT MAX(started_at) FROM play_events "
    "WHERE track_id = s.track_id AND counted = 1) ELSE s.last_played_at END "
    "FROM json_each(?1) AS g WHERE s.track_id = (g.value ->> 0)";
constexpr std::string_view kClearPlays = "DELETE FROM play_events";
// The statistics are always the sums of the plays (the triggers are their only writers), so with
// no plays left every row is at zero with no time: what the delete trigger would leave.
constexpr std::string_view kStatsWithoutPlays =
    "UPDATE track_play_stats SET play_count = 0, skip_count = 0, last_played_at = NULL "
    "WHERE play_count <> 0 OR skip_count <> 0 OR last_played_at IS NOT NULL";

// The removed plays of one track, summed for its statistics.
struct RemovedOfTrack {
    std::int64_t counted = 0;
    std::int64_t skipped = 0;
    std::optional<std::int64_t> newest_counted;
};

// [[track, counted, skipped, newest counted start or null], ...] in track order.
std::string removed_by_track_json(const std::map<std::int64_t, RemovedOfTrack>& by_track) {
    std::string json = "[";
    for (const auto& [track, removed] : by_track) {
        if (json.size() > 1)
            json += ',';
        json += '[';
        json += std::to_string(track);
        json += ',';
        json += std::to_string(removed.counted);
        json += ',';
        json += std::to_string(removed.skipped);
        json += ',';
        json += removed.newest_counted ? std::to_string(*removed.newest_counted) : "null";
        json += ']';
    }
    json += ']';
    return json;
}

}  // namespace

// The plays of `event_ids` are deleted by one statement in id order. For a long list the
// statistics delete trigger is dropped first, every track's statistics then follow by one
// statement, as the trigger would have left them play after play, and the trigger is made again
// from its own stored text. The writer's page cache is made large enough for every page the
// removal changes until it has committed: when the changed pages outgrow the cache, SQLite writes
// them to the log one at a time in the middle of the delete and reads back the pages it had to
// drop (for 5,000 plays spread over a million, which change some 13,000 pages, that was half of
// the delete's time). Nothing of it stays unless all of it commits.
std::expected<std::uint64_t, StoreError> remove_play_events(
    const Store& store, std::span<const std::int64_t> event_ids) {
    return ops::write(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            const sqlite::LargerPageCache cache(connection,
                                                event_ids.size() * kPagesChangedPerPlay);
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                return std::unexpected(transaction.error());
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
                *remove, sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t>());
            if (!gone)
                return std::unexpected(gone.error());
            const auto removed = static_cast<std::uint64_t>(connection.changes());
            if (!trigger->empty() && !gone->empty()) {
                std::map<std::int64_t, RemovedOfTrack> by_track;
                for (const auto& [track, counted, skipped, started_at] : *gone) {
                    auto& sums = by_track[track];
                    sums.counted += counted;
                    sums.skipped += skipped;
                    if (counted != 0 && (!sums.newest_counted || started_at > *sums.newest_counted))
                        sums.newest_counted = started_at;
                }
                if (auto followed =
                        connection.run(kStatsAfterRemoval, removed_by_track_json(by_track));
                    !followed)
                    return std::unexpected(followed.error());
            }
            if (auto made = history::make_stats_trigger(connection, *trigger); !made)
                return std::unexpected(made.error());
            if (auto committed = transaction->commit(); !committed)
                return std::unexpected(committed.error());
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
