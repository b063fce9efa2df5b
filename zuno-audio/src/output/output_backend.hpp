#pragma once
// The engine's way to the speakers: an output backend over an audio host opens a device (the
// configured one or the system default), chooses a stereo float stream configuration and
// yields an OutputDevice, which builds and starts the stream with the data callback.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "output/data_callback.hpp"
#include "zuno/audio/channel.hpp"
#include "zuno/audio/engine_messages.hpp"
#include "zuno/audio/error.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::output {

// Called by the decode thread after every flush request when the stream supplies one (the
// same type the decode thread takes).
using StreamHook = std::function<void()>;

// What the backend calls, on the render thread, after logging a stream error.
using StreamErrorCallback = std::function<void()>;

// A stream-error handler: one StreamError command until the engine clears the flag. A failed
// send (the engine is gone) is ignored.
struct StreamErrorHandler {
    Sender<EngineCommand> commands;
    std::shared_ptr<std::atomic<bool>> reported;

    void on_output_stream_error() const;
    void operator()() const { on_output_stream_error(); }
};

enum class BufferChoice : std::uint8_t { LibraryDefault, Fixed };

// The `bufferMs` setting as an index: 0 = the library's default, then 20, 50, 100, 200 ms.
// Any other index means the library's default.
std::optional<std::uint32_t> buffer_setting_ms(std::uint8_t index);

// The rate rule over the stereo float configurations: the preferred rate, 48000, 44100, the
// default configuration's rate (each when some range holds it), else the smallest minimum.
std::optional<std::uint32_t> choose_sample_rate(std::span<const OutputConfigRange> configs,
                                                std::optional<std::uint32_t> preferred,
                                                std::optional<std::uint32_t> default_rate);

// The fixed buffer in frames for a setting index at `rate`, clamped into the first matching
// configuration's range; none = the library's default buffer.
std::optional<std::uint32_t> choose_buffer_frames(std::span<const OutputConfigRange> configs,
                                                  std::uint32_t rate, std::uint8_t index);

class OutputDevice {
  public:
    OutputDevice(std::unique_ptr<HostDevice> device, std::uint32_t sample_rate,
                 std::optional<std::uint32_t> fixed_buffer,
                 std::shared_ptr<const StreamErrorCallback> error_handler);
    OutputDevice(OutputDevice&&) noexcept = default;
    OutputDevice& operator=(OutputDevice&&) noexcept = default;
    ~OutputDevice();

    std::uint32_t sample_rate() const { return sample_rate_; }
    std::uint16_t channels() const { return channels_; }
    BufferChoice buffer_choice() const { return buffer_choice_; }
    std::uint32_t fixed_buffer_frames() const { return fixed_buffer_frames_; }
    bool has_stream() const { return stream_ != nullptr; }

    // Builds and starts the stream running the data callback over `state`, keeping it here
    // (a stream kept before is dropped first). Failure: BuildStream or StartStream.
    std::expected<std::optional<StreamHook>, AudioError> build_stream(CallbackState state);

  private:
    std::unique_ptr<HostStream> stream_;  // dropped first
    BufferChoice buffer_choice_;
    std::uint32_t fixed_buffer_frames_;
    std::uint32_t sample_rate_;
    std::uint16_t channels_ = 2;
    std::unique_ptr<HostDevice> device_;
    std::shared_ptr<const StreamErrorCallback> error_handler_;
};

struct OpenedDevice {
    std::string name;  // as the system reports it; empty when it cannot be read
    OutputDevice device;
};

class OutputBackend {
  public:
    virtual ~OutputBackend() = default;
    // `device_name` none = the system default; `buffer_index` is the `bufferMs` index.
    virtual std::expected<OpenedDevice, AudioError> open_output_device(
        const std::optional<std::string>& device_name, std::uint8_t buffer_index,
        std::optional<std::uint32_t> preferred_rate) = 0;
};

// The backend over an audio host (the sound server, or the test host); `on_stream_error`
// is the engine's stream-error handler.
std::unique_ptr<OutputBackend> make_output_backend(std::shared_ptr<AudioHost> host,
                                                   StreamErrorCallback on_stream_error);

}  // namespace zuno::audio::output
