// Smart shuffle: the weight of a track in each mode, and the TimeMachine window.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "zuno/store/smart_shuffle.hpp"

namespace zuno::store {
namespace {

using domain::ShuffleMode;

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kNow = 1'765'800'000'000;

TEST(SmartShuffleWeight, EachModeWeighsAsItSays) {
    struct Case {
        std::string reason;
        ShuffleMode mode;
        std::int64_t plays;
        std::optional<std::int64_t> last;
        double weight;
    };
    const std::vector<Case> cases = {
        {"standard is uniform", ShuffleMode::Standard, 30, kNow - kDay, 1.0},
        {"favorites by counted plays", ShuffleMode::Favorites, 30, kNow, 30.0},
        {"favorites never weigh less than 1", ShuffleMode::Favorites, 0, std::nullopt, 1.0},
        {"a negative count is 0", ShuffleMode::TimeMachine, -4, kNow - 300 * kDay, 1.0},
        {"time machine by counted plays", ShuffleMode::TimeMachine, 5, kNow - 200 * kDay, 5.0},
        {"dust off: never played", ShuffleMode::DustOff, 0, std::nullopt, 1826.0},
        {"dust off: played two days ago", ShuffleMode::DustOff, 3, kNow - 2 * kDay, 3.0},
        {"dust off: whole days only", ShuffleMode::DustOff, 3, kNow - 2 * kDay + 1, 2.0},
        {"dust off: a year ago", ShuffleMode::DustOff, 1, kNow - 365 * kDay, 366.0},
        {"dust off: five years or more is as never played", ShuffleMode::DustOff, 1,
         kNow - 4000 * kDay, 1826.0},
        {"dust off: a play stamped in the future", ShuffleMode::DustOff, 1, kNow + 9 * kDay, 1.0},
        {"dust off: the subtraction saturates", ShuffleMode::DustOff, 1,
         std::numeric_limits<std::int64_t>::min(), 1826.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(smart_shuffle_weight(c.mode, c.plays, c.last, kNow), c.weight) << c.reason;
}

TEST(SmartShuffleWeight, TimeMachineWindow) {
    EXPECT_EQ(time_machine_cutoff(kNow), kNow - 183 * kDay);
    EXPECT_EQ(time_machine_cutoff(std::numeric_limits<std::int64_t>::min() + 5),
              std::numeric_limits<std::int64_t>::min())
        << "saturates instead of wrapping";
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::TimeMachine),
              " AND h.plays > 0 AND h.last_played < ?1");
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::Favorites), " AND h.plays > 0");
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::DustOff), "");
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::Standard), "");
}

}  // namespace
}  // namespace zuno::store
