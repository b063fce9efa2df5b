#pragma once
// The sample store that feeds the analysis thread, the analysis channel's messages and the
// stored subscription that a newly started analysis thread is told about.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <variant>
#include <vector>

namespace zuno::audio {

// One ring of interleaved stereo samples; `capacity` is a power of two.
struct TapBlock {
    explicit TapBlock(std::uint64_t capacity)
        : samples(std::make_unique<std::atomic<float>[]>(capacity)), mask(capacity - 1) {}
    std::unique_ptr<std::atomic<float>[]> samples;
    std::uint64_t mask;
};

// Next power of two of max(3 × rate, 16384) samples.
std::uint64_t analysis_tap_capacity(std::uint32_t sample_rate);

struct AnalysisTap {
    explicit AnalysisTap(std::uint32_t sample_rate);

    std::atomic<std::uint64_t> write_end{0};    // released by the writer after each run
    std::atomic<std::int64_t> first_index{-1};  // -1 = nothing valid
    std::atomic<std::shared_ptr<TapBlock>> buffer;
    std::uint64_t capacity;
    std::atomic<std::uint8_t> active{0};
};

// The decode thread's writer: stores `samples` at absolute sample index `start`.
void push_to_analysis_tap(AnalysisTap& tap, std::uint64_t start, std::span<const float> samples);

// Takes one message: the bytes of consecutive encoded frames, in order; false once the front
// end's channel is closed.
using AnalysisSink =
    std::shared_ptr<const std::function<bool(std::span<const std::vector<std::uint8_t>>)>>;

namespace analysis_commands {
struct Subscribe {
    std::uint8_t waveform = 0;
    std::uint8_t fps = 0;
    std::uint64_t id = 0;
    AnalysisSink sink;
};
struct Unsubscribe {
    std::uint64_t id = 0;
};
struct UnsubscribeAll {};
struct Suspend {
    std::uint8_t suspended = 0;
};
struct Shutdown {};
}  // namespace analysis_commands

using AnalysisCommand = std::variant<analysis_commands::Subscribe, analysis_commands::Unsubscribe,
                                     analysis_commands::UnsubscribeAll, analysis_commands::Suspend,
                                     analysis_commands::Shutdown>;

// The stored subscription (waveform 2 = none stored), guarded by its lock.
struct StoredSubscription {
    AnalysisSink sink;
    std::uint64_t id = 0;
    std::uint8_t waveform = 2;
    std::uint8_t fps = 0;
};

struct SubscriptionBook {
    std::atomic<std::uint64_t> next_id{1};
    std::mutex lock;
    StoredSubscription stored;  // under `lock`
    std::atomic<std::uint8_t> suspended{0};
};

}  // namespace zuno::audio
