// The online text normalisers and the rate limiter: single calls timed one by one, with p50 and
// p95 (and the load average) as counters.
// - clean_online_text and truncate_text over 400,000 characters of mixed scripts (the lyrics
//   budget), goal p95 ≤ 3 ms each;
// - both on a 10 MB input at a budget of 200, goal p95 ≤ 10 µs: they stop at the budget;
// - an uncontended wait_for_turn granted at once, goal p95 ≤ 1 µs;
// - 50 threads over 8 slots: the longest hold of the limiter's lock, reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/limiter/detail/rate_limiter_impl.hpp"
#include "zuno/online/limiter/rate_limiter.hpp"
#include "zuno/online/monotonic_clock.hpp"
#include "zuno/online/text/online_text.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Times of single calls in microseconds, reported as p50 and p95 with the load average.
class MicroPercentiles {
  public:
    template <class F>
    void time(F&& f) {
        const auto start = Clock::now();
        f();
        add(Clock::now() - start);
    }
    void add(Clock::duration span) {
        us_.push_back(std::chrono::duration<double, std::micro>(span).count());
    }
    void report(benchmark::State& state, const std::string& prefix = "") {
        if (us_.empty()) {
            return;
        }
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) {
            return us_[std::min(us_.size() - 1, static_cast<std::size_t>(q * us_.size()))];
        };
        state.counters[prefix + "p50_us"] = at(0.50);
        state.counters[prefix + "p95_us"] = at(0.95);
        state.counters[prefix + "max_us"] = us_.back();
        double load[1] = {0};
        if (getloadavg(load, 1) == 1) {
            state.counters["load1"] = load[0];
        }
    }

  private:
    std::vector<double> us_;
};

// Characters of many scripts with spaces, line breaks and a few invisibles between them.
std::string mixed_scripts(std::size_t characters) {
    static constexpr char32_t kPieces[] = {
        U'L',          U'y',      U'r',      U'i',      U'c',      U' ',      U'w',      U'\u00F6',
        U'r',          U'd',      U' ',      U'\u00E9', U'\u041F', U'\u0440', U'\u0438', U'\u0432',
        U'\u0435',     U'\u0442', U' ',      U'\u6F22', U'\u5B57', U'\u304B', U'\u306A', U'\u3000',
        U'\U0001F3B5', U'\uFE0F', U'\u200B', U'\u05E9', U'\u05DC', U'\u05D5', U'\u05DD', U'\t',
        U'\u0928',     U'\u092E', U'\r',     U'\n',     U'\u00A0', U'\u0627', U'\u0644', U'\u202E',
        U'\u0915',     U'\n',     U'1',      U'9',      U'7',      U'9',
    };
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        zuno::domain::text::append_utf8(text, kPieces[i % std::size(kPieces)]);
    }
    return text;
}

const std::string& lyrics_sized_text() {
    static const std::string text = mixed_scripts(zuno::online::kLyricsBudget);
    return text;
}

const std::string& ten_megabytes() {
    static const std::string text = [] {
        std::string t = mixed_scripts(4'000'000);
        t.resize(10 * 1024 * 1024, 'x');
        return t;
    }();
    return text;
}

template <class Normaliser>
void run_normaliser(benchmark::State& state, const std::string& input, std::size_t budget,
                    Normaliser normaliser) {
    MicroPercentiles times;
    for (auto _ : state) {
        std::string out;
        times.time([&] { out = normaliser(input, budget); });
        benchmark::DoNotOptimize(out);
    }
    times.report(state);
}

void BM_CleanOnlineText400kChars(benchmark::State& state) {
    run_normaliser(state, lyrics_sized_text(), zuno::online::kLyricsBudget,
                   zuno::online::clean_online_text);
}
BENCHMARK(BM_CleanOnlineText400kChars)->Unit(benchmark::kMillisecond);

void BM_TruncateText400kChars(benchmark::State& state) {
    run_normaliser(state, lyrics_sized_text(), zuno::online::kLyricsBudget,
                   zuno::online::truncate_text);
}
BENCHMARK(BM_TruncateText400kChars)->Unit(benchmark::kMillisecond);

void BM_CleanOnlineText10MBAtBudget200(benchmark::State& state) {
    run_normaliser(state, ten_megabytes(), zuno::online::kNameBudget,
                   zuno::online::clean_online_text);
}
BENCHMARK(BM_CleanOnlineText10MBAtBudget200)->Unit(benchmark::kMicrosecond);

void BM_TruncateText10MBAtBudget200(benchmark::State& state) {
    run_normaliser(state, ten_megabytes(), zuno::online::kNameBudget, zuno::online::truncate_text);
}
BENCHMARK(BM_TruncateText10MBAtBudget200)->Unit(benchmark::kMicrosecond);

// A slot whose pace never holds a call back: every turn is granted at once.
void BM_WaitForTurnGrantedAtOnce(benchmark::State& state) {
    const zuno::online::SteadyMonotonicClock clock;
    const zuno::online::ServicePace services[] = {
        {"musicbrainz", 1s, 1}, {"lrclib", 500ms, 2}, {"free", 0s, 1}};
    zuno::online::RateLimiter limiter(services, clock);
    MicroPercentiles times;
    for (auto _ : state) {
        times.time([&] { benchmark::DoNotOptimize(limiter.wait_for_turn("free", {})); });
    }
    times.report(state);
}
BENCHMARK(BM_WaitForTurnGrantedAtOnce)->Unit(benchmark::kNanosecond);

// A lock that records how long each holder kept it. The record is written only by the holder.
class TimedMutex {
  public:
    explicit TimedMutex(std::vector<Clock::duration>& holds) : holds_(holds) {}
    void lock() {
        mutex_.lock();
        locked_at_ = Clock::now();
    }
    void unlock() {
        holds_.push_back(Clock::now() - locked_at_);
        mutex_.unlock();
    }

  private:
    std::mutex mutex_;
    Clock::time_point locked_at_;
    std::vector<Clock::duration>& holds_;
};

// 50 threads over 8 services paced at 50 µs, burst 2, on the real clock: most calls sleep and
// retry, so the lock sees grants, refusals and retries from every side.
void BM_LimiterLockHold50Threads8Slots(benchmark::State& state) {
    constexpr int kThreads = 50;
    constexpr int kCallsEach = 100;
    const zuno::online::SteadyMonotonicClock clock;
    std::vector<std::string> names;
    for (int s = 0; s < 8; ++s) {
        names.push_back("service-" + std::to_string(s));
    }
    std::vector<zuno::online::ServicePace> services;
    for (const auto& name : names) {
        services.push_back({name, 50us, 2});
    }
    MicroPercentiles holds;
    for (auto _ : state) {
        std::vector<Clock::duration> recorded;
        recorded.reserve(kThreads * kCallsEach * 4);
        zuno::online::BasicRateLimiter<TimedMutex> limiter(services, clock, recorded);
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    for (int i = 0; i < kCallsEach; ++i) {
                        benchmark::DoNotOptimize(limiter.wait_for_turn(names[t % 8], {}));
                    }
                });
            }
        }
        state.PauseTiming();
        for (const auto hold : recorded) {
            holds.add(hold);
        }
        state.ResumeTiming();
    }
    holds.report(state, "lock_hold_");
    state.counters["turns"] = static_cast<double>(kThreads * kCallsEach);
}
BENCHMARK(BM_LimiterLockHold50Threads8Slots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
