/*
 * Stores the playback session as a single database row, looks up track durations, and works out
 * the position to report from the engine's last snapshot. A full write creates or replaces the
 * row, while a position save touches only the fields that change during playback.
 * `current_position_ms` uses no database; it can also hold back a position for a while, and it
 * changes the hold passed to it.
 */
#include "zuno/store/session_rows.hpp"

#include <algorithm>
#include <limits>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "ops/write_outside_index.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kLoadFailed = "DB_LOAD_SESSION_FAILED";
constexpr std::string_view kSaveFailed = "DB_SAVE_SESSION_FAILED";

constexpr std::string_view kLoadSessionSql =
    "SELECT queue_json, current_entry, position_ms, shuffle_json, repeat\n"
    "FROM playback_session WHERE id = 1";

// An id without a track gives no row, and the rows come in no promised order, which is why the id
// is selected along with the duration.
constexpr std::string_view kTrackDurationsSql =
    "SELECT t.id, t.duration_ms FROM json_each(?1) j JOIN tracks t ON t.id = j.value";

// Leaves the queue, shuffle and repeat values alone. If no session row exists, it changes nothing
// and still succeeds, so a full write has to come first.
constexpr std::string_view kSavePositionSql = R"sql(UPDATE playback_session
             SET current_entry = ?1, position_ms = ?2, updated_at = ?3 WHERE id = 1)sql";

// The fixed id 1 keeps the table to one session: a second insert conflicts and turns into an
// update. `excluded` stands for the values that the insert tried to store.
constexpr std::string_view kWriteSessionSql = R"sql(INSERT INTO playback_session
                 (id, queue_json, current_entry, position_ms, shuffle_json, repeat, updated_at)
             VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)
             ON CONFLICT(id) DO UPDATE SET
                 queue_json = excluded.queue_json,
                 current_entry = excluded.current_entry,
                 position_ms = excluded.position_ms,
                 shuffle_json = excluded.shuffle_json,
                 repeat = excluded.repeat,
                 updated_at = excluded.updated_at)sql";

std::int64_t saturating_add(std::int64_t value, std::int64_t more) {
    // Tested before adding, because signed overflow is undefined behaviour. At 10 below the
    // maximum, adding 25 gives the maximum.
    if (more > 0 && value > std::numeric_limits<std::int64_t>::max() - more) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value + more;
}

}  // namespace

std::expected<void, StoreError> delete_playback_session(const Store& store) {
    return ops::write_outside_index(store, kSaveFailed, [](sqlite::Connection& connection) {
        return connection.run("DELETE FROM playback_session WHERE id = 1");
    });
}

std::expected<std::optional<SessionRow>, StoreError> load_playback_session(const Store& store) {
    return ops::write(
        store, kLoadFailed,
        [](sqlite::Connection& connection)
            -> std::expected<std::optional<SessionRow>, sqlite::Error> {
            auto row = sqlite::optional_row(
                connection, kLoadSessionSql,
                sqlite::columns<std::string, std::optional<std::string>, std::int64_t,
                                std::optional<std::string>, std::optional<std::string>>());
            if (!row) {
                return std::unexpected(row.error());
            }
            // No saved session is a normal outcome and not an error, so it comes back as an empty
            // optional.
            if (!*row) {
                return std::optional<SessionRow>{};
            }
            auto& [queue_json, current_entry, position_ms, shuffle_json, repeat] = **row;
            return SessionRow{std::move(queue_json), std::move(current_entry), position_ms,
                              std::move(shuffle_json), std::move(repeat)};
        });
}

// Callers must match durations by id and not by position, since unknown ids are missing from the
// result.
std::expected<std::vector<std::pair<std::int64_t, std::int64_t>>, StoreError> load_track_durations(
    const Store& store, std::span<const std::int64_t> track_ids) {
    using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    return ops::write(
        store, kLoadFailed,
        [&](sqlite::Connection& connection) -> std::expected<Pairs, sqlite::Error> {
            Pairs found;
            found.reserve(track_ids.size());
            // Each round binds one bounded slice of the ids, and the minimum keeps the last slice
            // inside the span. If the chunk were 500, then 1200 ids would be read as 500, 500 and
            // 200. No ids means no query.
            for (std::size_t at = 0; at < track_ids.size(); at += kDurationLookupChunk) {
                const auto chunk =
                    track_ids.subspan(at, std::min(kDurationLookupChunk, track_ids.size() - at));
                auto rows = sqlite::collect_rows(connection, kTrackDurationsSql,
                                                 sqlite::columns<std::int64_t, std::int64_t>(),
                                                 ids_json_array(chunk));
                if (!rows) {
                    return std::unexpected(rows.error());
                }
                for (const auto& [id, duration] : *rows) {
                    found.emplace_back(id, duration);
                }
            }
            return found;
        });
}

std::expected<void, StoreError> save_session_position(const Store& store, const std::string& entry,
                                                      std::int64_t position_ms,
                                                      std::int64_t updated_at) {
    return ops::write_outside_index(store, kSaveFailed, [&](sqlite::Connection& connection) {
        return connection.run(kSavePositionSql, entry, position_ms, updated_at);
    });
}

std::expected<void, StoreError> write_playback_session(const Store& store,
                                                       const SessionWrite& row) {
    return ops::write_outside_index(store, kSaveFailed, [&](sqlite::Connection& connection) {
        return connection.run(kWriteSessionSql, row.queue_json, row.current_entry, row.position_ms,
                              row.shuffle_json, row.repeat, row.updated_at);
    });
}

// An empty result means either that the engine is not on the current track or that a hold is in
// force. For a playing snapshot of 10000 ms taken at 5000, a call at 5400 gives 10400. With a hold
// on the same entry at 60000 until 6000, that call gives nothing instead.
std::optional<std::int64_t> current_position_ms(const EnginePositionSnapshot& engine,
                                                PositionHold& hold,
                                                const std::optional<std::string>& current_entry,
                                                std::optional<std::int64_t> current_track_id,
                                                std::int64_t now_ms) {
    std::optional<std::int64_t> position;
    // The first test is needed because two empty optionals compare equal, and no current track
    // would then match an idle engine.
    if (current_track_id && engine.current_track_id == current_track_id) {
        std::int64_t value = engine.position_ms;
        // Time since the snapshot counts only while playing. A clock that reads earlier than the
        // snapshot must not move the position back.
        if (engine.playing && now_ms > engine.taken_at_ms) {
            value = saturating_add(value, now_ms - engine.taken_at_ms);
        }
        // A duration of 0 sets no cap; otherwise the time added above cannot run past the end of
        // the track.
        if (engine.duration_ms != 0 && value > engine.duration_ms)
            value = engine.duration_ms;
        position = value;
    }
    // The hold lasts only before its deadline, on the same entry, and while the engine is still
    // short of the held position or has none to offer. Reaching that position exactly ends it.
    bool holding = hold.deadline_ms && current_entry && *current_entry == hold.entry &&
                   now_ms < *hold.deadline_ms && (!position || *position < hold.position_ms);
    if (holding)
        return std::nullopt;
    // Once any condition fails, the hold is over for good: a later call that would meet them again
    // does not revive it.
    hold.deadline_ms.reset();
    return position;
}

}  // namespace zuno::store
