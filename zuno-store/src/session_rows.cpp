#include "zuno/store/session_rows.hpp"

#include <algorithm>

#include "ops/operation.hpp"

namespace zuno::store {

std::expected<void, StoreError> delete_playback_session(const Store& store) {
    return ops::write(store, "DB_SAVE_SESSION_FAILED", [](sqlite::Connection& connection) {
        return connection.run("DELETE FROM playback_session WHERE id = 1");
    });
}

std::optional<std::int64_t> current_position_ms(const EnginePositionSnapshot& engine,
                                                PositionHold& hold,
                                                const std::optional<std::string>& current_entry,
                                                std::optional<std::int64_t> current_track_id,
                                                std::int64_t now_ms) {
    std::optional<std::int64_t> position;
    if (current_track_id && engine.current_track_id == current_track_id) {
        std::int64_t value = engine.position_ms;
        if (engine.playing)
            value += std::max<std::int64_t>(0, now_ms - engine.taken_at_ms);
        if (engine.duration_ms != 0 && value > engine.duration_ms)
            value = engine.duration_ms;
        position = value;
    }
    bool holding = hold.deadline_ms && current_entry && *current_entry == hold.entry &&
                   now_ms < *hold.deadline_ms && (!position || *position < hold.position_ms);
    if (holding)
        return std::nullopt;
    hold.deadline_ms.reset();
    return position;
}

}  // namespace zuno::store
