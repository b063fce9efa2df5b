#pragma once
// The playback vocabulary: engine status, repeat and shuffle modes, where queue entries go and
// come from, and the state of the stop and sleep timers.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

inline constexpr std::uint64_t MIN_SLEEP_TIMER_MS = 60'000;
inline constexpr std::uint64_t MAX_SLEEP_TIMER_MS = 43'200'000;

enum class PlaybackStatus : std::uint8_t { Stopped, Playing, Paused };
enum class RepeatMode : std::uint8_t { None, All, One };
enum class QueuePosition : std::uint8_t { Next, End };
enum class ShuffleMode : std::uint8_t { Standard, Favorites, DustOff, TimeMachine };
enum class PlaySourceKind : std::uint8_t {
    Album,
    Artist,
    Playlist,
    Search,
    Tracks,
    Folder,
    Genre,
    Shuffle,
    External,
    Radio,
};

struct PlaySource {
    PlaySourceKind kind = PlaySourceKind::Tracks;
    std::optional<std::int64_t> id;
    std::string label;
    bool operator==(const PlaySource&) const = default;
};

struct SleepDuration {
    std::uint64_t duration_ms = 0;
    bool operator==(const SleepDuration&) const = default;
};
struct SleepEndOfTrack {
    bool operator==(const SleepEndOfTrack&) const = default;
};
struct SleepEndOfQueue {
    bool operator==(const SleepEndOfQueue&) const = default;
};

// When the sleep timer pauses playback.
struct SleepTimerSpec : std::variant<SleepDuration, SleepEndOfTrack, SleepEndOfQueue> {
    using variant::variant;
};

// A sleep-timer choice is acceptable when it is no duration, or a duration within the two bounds.
bool sleep_timer_in_range(const SleepTimerSpec& spec);

struct SleepTimerState {
    SleepTimerSpec spec;
    std::optional<std::uint64_t> remaining_ms;
    bool fading = false;
    bool operator==(const SleepTimerState&) const = default;
};

struct TimersState {
    bool stop_after_current = false;
    std::optional<SleepTimerState> sleep;
    bool operator==(const TimersState&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(PlaybackStatus);
ZUNO_WIRE_CHOICE_CODEC(RepeatMode);
ZUNO_WIRE_CHOICE_CODEC(QueuePosition);
ZUNO_WIRE_CHOICE_CODEC(ShuffleMode);
ZUNO_WIRE_CHOICE_CODEC(PlaySourceKind);
ZUNO_WIRE_RECORD_CODEC(PlaySource);
ZUNO_WIRE_CODEC(SleepTimerSpec);
ZUNO_WIRE_RECORD_CODEC(SleepTimerState);
ZUNO_WIRE_RECORD_CODEC(TimersState);

}  // namespace zuno::domain::wire
