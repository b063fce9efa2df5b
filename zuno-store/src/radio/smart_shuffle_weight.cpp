/*
 * Turns a shuffle mode and a track's play history into a drawing weight, and supplies the SQL
 * filter and time limit that narrow the tracks for a mode. The weights returned are at least 1, so
 * a mode excludes tracks through its filter and not through a zero weight.
 */
#include <algorithm>
#include <limits>

#include "zuno/store/smart_shuffle.hpp"

namespace zuno::store {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kMaxDustDays = 1825;

// Overflow is pinned to the nearer limit: subtracting a positive `b` can only pass the minimum, a
// negative one only the maximum.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
    return out;
}

}  // namespace

std::string_view smart_shuffle_condition(domain::ShuffleMode mode) {
    switch (mode) {
        case domain::ShuffleMode::Favorites:
            return " AND h.plays > 0";
        case domain::ShuffleMode::TimeMachine:
            return " AND h.plays > 0 AND h.last_played < ?1";
        case domain::ShuffleMode::Standard:
        case domain::ShuffleMode::DustOff:
            break;
    }
    return "";
}

std::int64_t time_machine_cutoff(std::int64_t now_ms) {
    return saturating_sub(now_ms, kTimeMachineAgeMs);
}

double smart_shuffle_weight(domain::ShuffleMode mode, std::int64_t play_count,
                            std::optional<std::int64_t> last_played_at, std::int64_t now_ms) {
    play_count = std::max<std::int64_t>(play_count, 0);
    switch (mode) {
        case domain::ShuffleMode::Standard:
            return 1.0;
        case domain::ShuffleMode::Favorites:
        case domain::ShuffleMode::TimeMachine:
            return play_count == 0 ? 1.0 : static_cast<double>(play_count);
        case domain::ShuffleMode::DustOff:
            // A track with no last play weighs 1826, level with one last played 1825 or more days
            // ago.
            if (!last_played_at)
                return static_cast<double>(kMaxDustDays + 1);
            {
                // Part days are dropped, so 36 hours gives 1 day and weight 2; a last play in the
                // future clamps to 0 days and weight 1.
                const std::int64_t days = saturating_sub(now_ms, *last_played_at) / kDayMs;
                return static_cast<double>(std::clamp<std::int64_t>(days, 0, kMaxDustDays) + 1);
            }
    }
    return 1.0;
}

}  // namespace zuno::store
