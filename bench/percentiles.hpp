#pragma once
// Times of single calls, reported as p50, p95 and p99 counters of a benchmark in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace zuno::bench {

class Percentiles {
  public:
    template <class F>
    void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }

    // A time measured elsewhere.
    void add_ms(double ms) { ms_.push_back(ms); }

    // False when nothing was timed (no counters are set then). The counters' names start with
    // `prefix`.
    bool report(benchmark::State& state, const std::string& prefix = "") {
        if (ms_.empty())
            return false;
        std::sort(ms_.begin(), ms_.end());
        auto at = [&](double q) {
            return ms_[std::min(ms_.size() - 1, static_cast<std::size_t>(q * ms_.size()))];
        };
        state.counters[prefix + "p50_ms"] = at(0.50);
        state.counters[prefix + "p95_ms"] = at(0.95);
        state.counters[prefix + "p99_ms"] = at(0.99);
        return true;
    }

  private:
    std::vector<double> ms_;
};

// The one-minute load average, or -1 when it cannot be read: printed beside every figure, since
// the figures mean little without it.
inline double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The percentiles with the load average beside them.
class LoadPercentiles : public Percentiles {
  public:
    void report(benchmark::State& state) {
        if (Percentiles::report(state))
            state.counters["load"] = load_average();
    }
};

}  // namespace zuno::bench
