#pragma once
// Smart shuffle: every track a mode draws from, in a random order weighted by the mode.
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/domain/playback.hpp"

namespace zuno::store {

// 183 days of 86,400 seconds.
inline constexpr std::int64_t kTimeMachineAgeMs = 15'811'200'000;

// What the mode's statement adds to the presence condition.
std::string_view smart_shuffle_condition(domain::ShuffleMode mode);

// The newest counted play a TimeMachine track may have: now minus 183 days, saturating.
std::int64_t time_machine_cutoff(std::int64_t now_ms);

// Standard 1; Favorites and TimeMachine the counted plays (at least 1); DustOff the whole days
// since the last counted play plus one, 1826 for a track never played.
double smart_shuffle_weight(domain::ShuffleMode mode, std::int64_t play_count,
                            std::optional<std::int64_t> last_played_at, std::int64_t now_ms);

}  // namespace zuno::store
