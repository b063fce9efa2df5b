#pragma once
// The saved playback session row, and the position the session save stores.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "zuno/store/store.hpp"

namespace zuno::store {

// Deletes the saved session; deleting when there is none succeeds.
std::expected<void, StoreError> delete_playback_session(const Store& store);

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
