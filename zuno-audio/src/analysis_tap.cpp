/*
 * Writes float samples into a power-of-two ring and publishes how far it has got; first_index
 * marks where the current unbroken run began.
 */
#include <bit>

#include "zuno/audio/analysis_records.hpp"

namespace zuno::audio {

std::uint64_t analysis_tap_capacity(std::uint32_t sample_rate) {
    // 48000 Hz wants 144000 samples and gets 262144.
    const std::uint64_t wanted = std::max<std::uint64_t>(3ull * sample_rate, 16384);
    return std::bit_ceil(wanted);
}

AnalysisTap::AnalysisTap(std::uint32_t sample_rate)
    : buffer(std::make_shared<TapBlock>(analysis_tap_capacity(sample_rate)))
    , capacity(analysis_tap_capacity(sample_rate)) {}

void push_to_analysis_tap(AnalysisTap& tap, std::uint64_t start, std::span<const float> samples) {
    if (tap.active.load(std::memory_order_relaxed) == 0 || samples.empty()) {
        return;
    }
    std::shared_ptr<TapBlock> block = tap.buffer.load(std::memory_order_acquire);
    if (!block) {
        return;
    }
    // A start that does not continue write_end is a gap, so the valid run restarts there.
    if (start != tap.write_end.load(std::memory_order_relaxed) ||
        tap.first_index.load(std::memory_order_relaxed) == -1) {
        tap.first_index.store(static_cast<std::int64_t>(start), std::memory_order_relaxed);
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        block->samples[(start + i) & block->mask].store(samples[i], std::memory_order_relaxed);
    }
    // The release store comes last, so a reader that acquires write_end also sees the samples
    // stored before it.
    tap.write_end.store(start + samples.size(), std::memory_order_release);
}

}  // namespace zuno::audio
