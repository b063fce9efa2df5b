#pragma once
// Smart shuffle: every track a mode draws from, in a random order weighted by the mode.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/weighted_order.hpp"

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

// Every present track the mode draws from, each once, in the mode's weighted random order, read
// on the reader pool with a generator seeded anew from the operating system. An empty list is
// not an error; a failed statement or row fails with "DB_SMART_SHUFFLE_FAILED".
std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode);
// The same at a given time (Unix milliseconds) with a given generator.
std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode, std::int64_t now_ms, RandomSource& random);

// The ids of those tracks alone, in the same order for the same generator: drawn from the
// catalogue index when it is current, else read by the statements; no track row is read.
std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
    const Store& store, domain::ShuffleMode mode);
std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
    const Store& store, domain::ShuffleMode mode, std::int64_t now_ms, RandomSource& random);

// What the smart-shuffle commands hold: the store's one operation behind an interface, made at
// start-up and shared. Like the sync store's operations it blocks; callers run it off the main
// thread.
class SmartShuffleSource {
  public:
    virtual ~SmartShuffleSource() = default;
    virtual std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
        domain::ShuffleMode mode) = 0;
    // The ids of the tracks in their order; by default those of `smart_shuffle_tracks`.
    virtual std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
        domain::ShuffleMode mode);
};

// The store's implementation, the same type that implements the sync store.
std::shared_ptr<SmartShuffleSource> make_smart_shuffle_source(Store store);

}  // namespace zuno::store
