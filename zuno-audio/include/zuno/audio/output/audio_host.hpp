#pragma once
// The system's audio output as the engine uses it: enumerate output devices, find the default
// one, read a device's name, its supported output configurations and its default rate, build
// an output stream with a data callback and an error callback, and start it. The sound server
// binding and the test host both implement this.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/audio/error.hpp"
#include "zuno/audio/track_spec.hpp"

namespace zuno::audio::output {

enum class SampleFormat : std::uint8_t { I16, I24, I32, F32, Other };

struct BufferRange {
    std::uint32_t min = 0;  // frames
    std::uint32_t max = 0;
    bool operator==(const BufferRange&) const = default;
};

// One supported output configuration: channels, sample format, a rate range and the buffer
// sizes the device accepts (absent when it leaves them open).
struct OutputConfigRange {
    std::uint16_t channels = 2;
    SampleFormat format = SampleFormat::F32;
    RateRange rates;
    std::optional<BufferRange> buffer;
    bool operator==(const OutputConfigRange&) const = default;
};

// What a stream is built with: always interleaved 32-bit float.
struct StreamConfig {
    std::uint16_t channels = 2;
    std::uint32_t sample_rate = 0;
    std::optional<std::uint32_t> buffer_frames;  // none = the library's own default
    bool operator==(const StreamConfig&) const = default;
};

// The library's timing of one call: when it ran and when its buffer will be heard (ns).
struct CallbackTiming {
    std::uint64_t callback_ns = 0;
    std::uint64_t play_ns = 0;
};

// Called on the library's render thread: fill the interleaved buffer (its length in samples).
using DataCallback = std::function<void(std::span<float>, std::optional<CallbackTiming>)>;
// Called on the library's render thread when the stream fails; its render loop ends after.
using ErrorCallback = std::function<void(const SourceError&)>;

// A built stream; dropping it stops the library's render thread for it.
class HostStream {
  public:
    virtual ~HostStream() = default;
    virtual std::expected<void, SourceError> play() = 0;
};

class HostDevice {
  public:
    virtual ~HostDevice() = default;
    virtual std::expected<std::string, SourceError> name() const = 0;
    virtual std::expected<std::vector<OutputConfigRange>, SourceError> supported_output_configs()
        const = 0;
    // The rate of the device's default configuration, when it can be read.
    virtual std::optional<std::uint32_t> default_output_rate() const = 0;
    virtual std::expected<std::unique_ptr<HostStream>, SourceError> build_output_stream(
        const StreamConfig& config, DataCallback data, ErrorCallback error) = 0;
};

class AudioHost {
  public:
    virtual ~AudioHost() = default;
    // The system's default output device; null when there is none.
    virtual std::unique_ptr<HostDevice> default_output_device() = 0;
    virtual std::expected<std::vector<std::unique_ptr<HostDevice>>, SourceError>
    output_devices() = 0;
};

}  // namespace zuno::audio::output
