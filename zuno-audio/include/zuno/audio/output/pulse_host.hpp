#pragma once
// The audio host over the sound server (PulseAudio, or PipeWire through its Pulse layer).
// Devices are the server's sinks, named by their descriptions; the default device is the
// server's default sink. Every enumeration uses a connection of its own, never a stream's.
#include <cstdint>
#include <memory>

#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::output {

// The buffer a stream gets when the setting leaves it to the library.
inline constexpr std::uint32_t kPulseDefaultBufferMs = 50;

// What a sink reports: one stereo float configuration at the sink's own rate, with a
// buffer range of 5 ms to 250 ms (the length of the sample ring).
OutputConfigRange pulse_sink_config(std::uint32_t sink_rate);

std::shared_ptr<AudioHost> make_pulse_host();

}  // namespace zuno::audio::output
