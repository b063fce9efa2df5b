/*
 * Drives RateLimiter against a VirtualClock, so waits of seconds or centuries take no real time
 * and each granted turn can be compared exactly. A call to wait_for_turn answers the instant of
 * its turn, counted from the limiter's start, or nothing when it was stopped. The cases cover
 * pacing with bursts, services that must not affect each other, stops before and during a sleep,
 * and sums at the end of the time range. The last test lets many threads compete for one slot and
 * checks the spacing of their turns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "virtual_clock.hpp"
#include "zuno/online/limiter/rate_limiter.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using test_support::VirtualClock;

// One request for a turn; it carries no data, as its instant is the result being tested.
struct Call {};
// Lets virtual time pass between calls, without touching the limiter.
struct Idle {
    Duration span;
};
// Asks the limiter to hold the service back for `wait`, counted from the current instant.
struct Defer {
    Duration wait;
};
using Step = std::variant<Call, Idle, Defer>;

// Runs the steps one after another on one service in virtual time; answers the instant of each
// call's turn, in milliseconds from the limiter's start.
std::vector<long> turn_instants(ServicePace pace, const std::vector<Step>& steps) {
    // Declared before the limiter and therefore destroyed after it.
    VirtualClock clock;
    const ServicePace services[] = {pace};
    RateLimiter limiter(services, clock);
    std::vector<long> instants;
    for (const Step& step : steps) {
        if (std::holds_alternative<Call>(step)) {
            // The name has to match the one in `pace`: a name without a slot is never delayed, and
            // each instant would simply be the current time.
            auto turn = limiter.wait_for_turn("svc", {});
            EXPECT_TRUE(turn.has_value());
            // A missing turn is recorded as -1, so the list keeps one entry per call and the
            // mismatch shows at its place.
            instants.push_back(
                turn ? static_cast<long>(std::chrono::duration_cast<milliseconds>(*turn).count())
                     : -1);
        } else if (const auto* idle = std::get_if<Idle>(&step)) {
            clock.advance(idle->span);
        } else {
            limiter.defer_service("svc", std::get<Defer>(step).wait);
        }
    }
    return instants;
}

// A burst of n lets n calls through at once and then one per interval. Waiting moves the virtual
// clock, so an Idle counts from the last turn: the fourth call of the burst-3 row comes at 1000,
// and 60 s later the clock stands at 61000. A defer also uses up the burst, which is why burst 2
// after 5 s gives 5000 and 5500, not 5000 twice.
TEST(RateLimiterPacing, EachServiceGoesAtItsOwnPace) {
    const ServicePace one_per_second{.name = "svc", .interval = 1s, .burst = 1};
    const ServicePace two_per_half{.name = "svc", .interval = 500ms, .burst = 2};
    const ServicePace three_then_one{.name = "svc", .interval = 1s, .burst = 3};
    const struct {
        ServicePace pace;
        std::vector<Step> steps;
        std::vector<long> instants;
        const char* reason;
    } cases[] = {
        {one_per_second, {Call{}, Call{}}, {0, 1000}, "burst 1: the second call a second later"},
        {two_per_half,
         {Call{}, Call{}, Call{}},
         {0, 0, 500},
         "burst 2: two at once, the third half a second later"},
        {three_then_one,
         {Call{}, Call{}, Call{}, Call{}},
         {0, 0, 0, 1000},
         "burst 3: three at once, the fourth a second later"},
        {three_then_one,
         {Call{}, Call{}, Call{}, Call{}, Idle{60s}, Call{}, Call{}, Call{}, Call{}},
         {0, 0, 0, 1000, 61000, 61000, 61000, 62000},
         "a minute of idling brings the whole burst back, and no more than it"},
        {one_per_second,
         {Call{}, Idle{60s}, Call{}},
         {0, 60000},
         "a call after a long idle period is not delayed"},
        {one_per_second,
         {Defer{5s}, Call{}, Call{}},
         {5000, 6000},
         "a defer of 5 s on burst 1: the next call waits 5 s"},
        {two_per_half,
         {Defer{5s}, Call{}, Call{}},
         {5000, 5500},
         "a defer of 5 s on burst 2: 5 s, then half a second more"},
        {one_per_second,
         {Call{}, Call{}, Defer{0s}, Call{}},
         {0, 1000, 2000},
         "a defer shorter than the booked pace moves nothing back"},
        {one_per_second,
         {Call{}, Idle{300ms}, Call{}},
         {0, 1000},
         "a call part way through the interval waits only the rest"},
        {{.name = "svc", .interval = 1s, .burst = 0},
         {Call{}, Call{}},
         {0, 1000},
         "burst 0 counts as 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turn_instants(c.pace, c.steps), c.instants) << c.reason;
    }
}

// The first service has spent its turn and is held back for a minute, yet the second gets its turn
// at 0.
TEST(RateLimiterPacing, ABusyServiceNeverDelaysAnother) {
    VirtualClock clock;
    const ServicePace services[] = {{"slow", 1s, 1}, {"other", 1s, 1}};
    RateLimiter limiter(services, clock);
    // Compares an optional with a value, so a missing turn fails as well as a late one.
    ASSERT_EQ(limiter.wait_for_turn("slow", {}), Duration(0));
    limiter.defer_service("slow", 60s);
    EXPECT_EQ(limiter.wait_for_turn("other", {}), Duration(0));
    // Zero in the answer is not enough: the limiter must not have slept at all.
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST(RateLimiterPacing, ANameWithoutASlotIsNeverDelayed) {
    VirtualClock clock;
    const ServicePace services[] = {{"known", 1s, 1}};
    RateLimiter limiter(services, clock);
    // A defer for an unknown name must not create a slot, or the calls below would wait a minute.
    limiter.defer_service("unknown", 60s);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(limiter.wait_for_turn("unknown", {}), Duration(0));
    }
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_EQ(limiter.wait_for_turn("known", {}), Duration(0)) << "unknown names touch no slot";
}

// Booking may take effect only when the wait ends with a turn. A stopped caller sends nothing, so
// it must not push later callers back.
TEST(RateLimiterStop, AStoppedWaitReturnsAtOnceAndBooksNothing) {
    VirtualClock clock;
    const ServicePace services[] = {{"svc", 1s, 1}};
    RateLimiter limiter(services, clock);
    ASSERT_EQ(limiter.wait_for_turn("svc", {}), Duration(0));

    // The stop arrives while the second call sleeps for its turn.
    std::stop_source stopping;
    // The hook runs inside the limiter's sleep, which makes the stop arrive in mid-wait on every
    // run, without a second thread or any timing.
    clock.on_sleep([&] { stopping.request_stop(); });
    EXPECT_FALSE(limiter.wait_for_turn("svc", stopping.get_token()).has_value());
    EXPECT_EQ(clock.now().time_since_epoch(), Duration(0)) << "the stopped sleep returned at once";

    // Had the stopped call booked a turn, this one would come at 2 s.
    clock.on_sleep(nullptr);
    // The first turn was at 0, so the next free one is at 1 s.
    EXPECT_EQ(limiter.wait_for_turn("svc", {}), Duration(1s));
}

TEST(RateLimiterStop, AStopRequestedBeforeTheCallTakesNoFreeTurn) {
    VirtualClock clock;
    const ServicePace services[] = {{"svc", 1s, 1}};
    RateLimiter limiter(services, clock);
    std::stop_source stopped;
    stopped.request_stop();
    // The slot is free, so no sleep would notice the stop; it has to be looked at before the turn
    // is taken. The next call still getting 0 shows that nothing was booked.
    EXPECT_FALSE(limiter.wait_for_turn("svc", stopped.get_token()).has_value());
    EXPECT_EQ(limiter.wait_for_turn("svc", {}), Duration(0));
}

// Every sum saturates: a wrapped sum would be negative and grant the turn at once.
TEST(RateLimiterArithmetic, LongWaitsSaturateInsteadOfWrapping) {
    EXPECT_EQ(saturating_add(Duration::max(), 1ns), Duration::max());
    EXPECT_EQ(saturating_add(2s, 3s), Duration(5s));
    // Differences stop at zero instead of turning negative.
    EXPECT_EQ(saturating_sub(1s, 2s), Duration::zero());
    EXPECT_EQ(saturating_sub(2s, 500ms), Duration(1500ms));
    // Half the maximum times 3 is one and a half times what the type can hold.
    EXPECT_EQ(saturating_mul(Duration::max() / 2, 3), Duration::max());

    const struct {
        ServicePace pace;
        // How far ahead of its steady pace a service may run: the interval times one less than the
        // burst. For 1 s and burst 3 that is 2 s. Burst 0 must not be taken one lower, so it gives
        // the same as burst 1.
        Duration tolerance;
        const char* reason;
    } slots[] = {
        {{"a", 1s, 0}, 0s, "burst 0: no tolerance"},
        {{"a", 1s, 1}, 0s, "burst 1: no tolerance"},
        {{"a", 500ms, 2}, 500ms, "burst 2: one interval"},
        {{"a", 1s, 3}, 2s, "burst 3: two intervals"},
        {{"a", Duration::max() / 2, 4}, Duration::max(), "a product past the largest saturates"},
    };
    for (const auto& s : slots) {
        EXPECT_EQ(make_limiter_slot(s.pace).tolerance, s.tolerance) << s.reason;
    }

    VirtualClock clock;
    // Advancing before the limiter exists makes its start differ from the clock's zero.
    clock.advance(10s);
    const ServicePace services[] = {{"svc", 1s, 3}};
    RateLimiter limiter(services, clock);
    // Now lies 10 s after the start, so adding the largest duration to it must saturate.
    clock.advance(10s);
    limiter.defer_service("svc", Duration::max());
    std::stop_source stopping;
    // Without a stop the call would have no turn to wait for within the range of time.
    clock.on_sleep([&] { stopping.request_stop(); });
    EXPECT_FALSE(limiter.wait_for_turn("svc", stopping.get_token()).has_value())
        << "the turn lies at the end of time, so the call sleeps";
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(clock.sleeps().size(), 1u);
    // More than a hundred years: a wrapped sum would have given a short sleep or none.
    EXPECT_GT(clock.sleeps()[0], Duration(24h * 365 * 100));
}

// Fifty threads race for one slot: the lock alone orders them. Any burst + 1 turns in a row span
// at least one interval, so with burst 1 no two turns are closer than the interval.
TEST(RateLimiterThreads, FiftyThreadsNeverGetTurnsCloserThanThePaceAllows) {
    // 50 threads with 4 calls each make 200 turns. With burst 1 these span at least 199 s of
    // virtual time.
    constexpr int kThreads = 50;
    constexpr int kCallsEach = 4;
    for (const std::uint32_t burst : {1u, 3u}) {
        VirtualClock clock;
        const ServicePace services[] = {{"svc", 1s, burst}};
        RateLimiter limiter(services, clock);
        std::mutex mutex;
        std::vector<Duration> turns;
        {
            // The inner block joins the threads: each jthread joins when the vector is destroyed,
            // so `turns` can be read afterwards without the lock.
            std::vector<std::jthread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&] {
                    for (int i = 0; i < kCallsEach; ++i) {
                        // Called outside the test's own mutex; holding it here would line the
                        // threads up and leave no race inside the limiter.
                        auto turn = limiter.wait_for_turn("svc", {});
                        std::lock_guard lock(mutex);
                        // A call without a turn is stored as -1 s. After sorting it stands first,
                        // where the check for a non-negative front finds it.
                        turns.push_back(turn.value_or(Duration{-1s}));
                    }
                });
            }
        }
        ASSERT_EQ(turns.size(), std::size_t{kThreads * kCallsEach});
        // Threads may store their turns in another order than they were granted.
        std::sort(turns.begin(), turns.end());
        EXPECT_GE(turns.front(), Duration(0)) << "every call got its turn";
        // Written as a sum because `turns.size() - burst` is unsigned and would wrap for a short
        // list. With burst 3, turns 0 and 3 are compared first, as turns 0 to 2 may coincide.
        for (std::size_t i = 0; i + burst < turns.size(); ++i) {
            EXPECT_GE(turns[i + burst] - turns[i], Duration(1s))
                << "burst " << burst << ", turns " << i << " and " << i + burst;
        }
    }
}

}  // namespace
}  // namespace zuno::online
