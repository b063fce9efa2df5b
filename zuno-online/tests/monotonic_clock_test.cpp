#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "zuno/online/monotonic_clock.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;

// The real sleep: a stop from another thread ends an hour's sleep, whether it comes before the
// sleep begins or during it.
TEST(SteadyMonotonicClock, AStopEndsASleepEarly) {
    const SteadyMonotonicClock clock;
    std::stop_source stopping;
    std::jthread stopper([&] { stopping.request_stop(); });
    EXPECT_FALSE(clock.sleep_for(1h, stopping.get_token()));
}

TEST(SteadyMonotonicClock, AWholeSleepAnswersTrueAndTimeMovesOn) {
    const SteadyMonotonicClock clock;
    const auto before = clock.now();
    EXPECT_TRUE(clock.sleep_for(1ms, {}));
    EXPECT_GE(clock.now() - before, 1ms);
    EXPECT_TRUE(clock.sleep_for(Duration::zero(), {}));
}

TEST(SteadyMonotonicClock, AnAlreadyStoppedTokenDoesNotSleep) {
    const SteadyMonotonicClock clock;
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(clock.sleep_for(1h, stopped.get_token()));
    EXPECT_FALSE(clock.sleep_for(Duration::max(), stopped.get_token()));
}

}  // namespace
}  // namespace zuno::online
