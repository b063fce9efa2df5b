#pragma once
// The saved playback session row, and the position the session save stores. Each statement runs
// by itself in autocommit on the write pool, so the row is never half written. The catalogue
// index reads no session table, so these commits leave a current index current.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store {

// Deletes the saved session; deleting when there is none succeeds.
std::expected<void, StoreError> delete_playback_session(const Store& store);

// The saved row as read back (DB_LOAD_SESSION_FAILED on failure).
struct SessionRow {
    std::string queue_json;
    std::optional<std::string> current_entry;
    std::int64_t position_ms = 0;
    std::optional<std::string> shuffle_json;
    std::optional<std::string> repeat;
};

// The one row, or nothing when none was saved.
std::expected<std::optional<SessionRow>, StoreError> load_playback_session(const Store& store);

// The most ids bound to one duration lookup.
inline constexpr std::size_t kDurationLookupChunk = 10'000;

// (id, duration_ms) of each id that has a track row, missing tracks included; the ids are looked
// up in chunks of kDurationLookupChunk, one statement each (DB_LOAD_SESSION_FAILED on failure).
std::expected<std::vector<std::pair<std::int64_t, std::int64_t>>, StoreError> load_track_durations(
    const Store& store, std::span<const std::int64_t> track_ids);

// Moves the saved current entry and position; finding no row is a success that changes nothing
// (DB_SAVE_SESSION_FAILED on failure).
std::expected<void, StoreError> save_session_position(const Store& store, const std::string& entry,
                                                      std::int64_t position_ms,
                                                      std::int64_t updated_at);

// Everything the full write stores.
struct SessionWrite {
    std::string queue_json;
    std::optional<std::string> current_entry;
    std::int64_t position_ms = 0;
    std::string shuffle_json;
    std::string repeat;
    std::int64_t updated_at = 0;
};

// Writes the whole row, inserting it or replacing every column (DB_SAVE_SESSION_FAILED).
std::expected<void, StoreError> write_playback_session(const Store& store, const SessionWrite& row);

// What the position rule reads of the engine's shared state. Times are milliseconds on the
// program's monotonic clock.
struct EnginePositionSnapshot {
    std::optional<std::int64_t> current_track_id;
    std::int64_t position_ms = 0;
    std::int64_t taken_at_ms = 0;  // when the engine made the copy
    std::int64_t duration_ms = 0;  // 0 when unknown
    bool playing = false;
};

// The session's pending position: while set, an earlier position of the same queue entry is not
// saved over it. `entry` is the queue entry id in its text form.
struct PositionHold {
    std::string entry;
    std::int64_t position_ms = 0;
    std::optional<std::int64_t> deadline_ms;  // absent: no hold
};

// The position to save for the queue's current entry and track, or nothing; may clear the hold.
std::optional<std::int64_t> current_position_ms(const EnginePositionSnapshot& engine,
                                                PositionHold& hold,
                                                const std::optional<std::string>& current_entry,
                                                std::optional<std::int64_t> current_track_id,
                                                std::int64_t now_ms);

}  // namespace zuno::store
