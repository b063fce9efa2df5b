#pragma once
// One play written to the listening history (`play_events`): whether it is recorded at all, how
// it is classified (completed, skipped, counted), and the row.
#include <cstdint>
#include <optional>

#include "zuno/domain/playback.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::string_view kHistoryTarget = "zuno_lib::history";

// Why the play stopped sounding.
enum class PlayReason : std::uint8_t { Ended = 0, Replaced = 1, Stopped = 2 };

struct EndedPlay {
    std::int64_t track_id = 0;  // below 0: a file opened from outside the library
    std::uint64_t heard_ms = 0;
    std::optional<domain::PlaySource> source;
    std::int64_t started_at = 0;  // Unix milliseconds
    PlayReason reason = PlayReason::Ended;
    bool is_private = false;
};

struct PlayClass {
    bool completed = false;
    bool skipped = false;
    bool counted = false;
    bool operator==(const PlayClass&) const = default;
};

// The classification of `heard_ms` of a track of `duration_ms` (0 or below: unknown). Half the
// track or four minutes count; 90 % or a natural end complete it; a replaced play that counts
// not is skipped (under 30 s when the duration is unknown).
PlayClass classify_play(std::uint64_t heard_ms, std::int64_t duration_ms, PlayReason reason);

// Writes the play's row unless it is private, of a file from outside the library, shorter than a
// second without reaching its end, or of a track that is gone. A failure is logged ("Failed to
// record track play history", DB_RECORD_PLAY_FAILED) and never returned.
void record_play_event(const Store& store, const EndedPlay& play);

}  // namespace zuno::store
