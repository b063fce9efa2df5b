#pragma once
// The output stream's data callback: pulls samples from the ring and applies the flush
// request, the pause flag, the fade and sleep-fade ramps and the volume; counts the frames
// played and estimates the latency. No lock, no allocation, no blocking.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "output/sample_ring.hpp"
#include "output_shared.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::output {

struct RampState {
    float current = 1.0f;
    float target = 1.0f;
    float step = 0.0f;
    std::uint32_t generation = 0;
};

struct CallbackState {
    CallbackState(RingConsumer ring, std::shared_ptr<OutputShared> shared, std::uint64_t rate)
        : ring(std::move(ring)), shared(std::move(shared)), rate(rate) {}
    RingConsumer ring;
    std::shared_ptr<OutputShared> shared;
    std::uint64_t rate;
    RampState fade;
    RampState sleep_fade;
};

void output_data_callback(CallbackState& state, std::span<float> buffer,
                          std::optional<CallbackTiming> timing);

}  // namespace zuno::audio::output
