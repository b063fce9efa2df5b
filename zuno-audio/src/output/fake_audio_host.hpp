#pragma once
// An audio host for tests: devices, configurations and failures are set by the test, and a
// built stream renders only when the test asks, on the test's own thread, so playback runs in
// simulated time. Safe to use from the engine thread and the test thread at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::output {

struct FakeDeviceSpec {
    std::string name;
    std::vector<OutputConfigRange> configs;
    std::optional<std::uint32_t> default_rate;
    bool is_default = false;
    bool name_fails = false;
    bool configs_fail = false;
    bool build_fails = false;
    bool start_fails = false;
};

// A stereo float configuration of `min`..`max` Hz, with an optional buffer range.
OutputConfigRange stereo_float_config(std::uint32_t min, std::uint32_t max,
                                      std::optional<BufferRange> buffer = std::nullopt);

// The test's side of one built stream.
class FakeStream {
  public:
    FakeStream(std::string device_name, StreamConfig config, DataCallback data,
               ErrorCallback error);

    const std::string& device_name() const { return device_name_; }
    const StreamConfig& config() const { return config_; }
    // Started and neither failed nor dropped.
    bool running() const;
    bool dropped() const;

    // One call of the data callback for `frames` frames; empty when not running.
    std::vector<float> render(std::size_t frames, std::optional<CallbackTiming> timing = {});
    // Reports a stream error as the library would; the stream renders nothing after it.
    void fail(const std::string& message);

    // Used by the host's stream handle.
    void start();
    void drop();

  private:
    const std::string device_name_;
    const StreamConfig config_;
    mutable std::mutex mutex_;
    DataCallback data_;    // under mutex_; released on drop
    ErrorCallback error_;  // under mutex_
    bool started_ = false;
    bool failed_ = false;
    bool dropped_ = false;
};

// Made with std::make_shared: its devices report their streams back to it.
class FakeAudioHost final : public AudioHost, public std::enable_shared_from_this<FakeAudioHost> {
  public:
    void set_devices(std::vector<FakeDeviceSpec> devices);
    void set_enumeration_fails(bool fails);

    // Every stream built so far, oldest first; the last one is the live one, if any.
    std::vector<std::shared_ptr<FakeStream>> streams() const;
    std::shared_ptr<FakeStream> last_stream() const;

    std::unique_ptr<HostDevice> default_output_device() override;
    std::expected<std::vector<std::unique_ptr<HostDevice>>, SourceError> output_devices() override;

    // Used by the fake devices.
    void record_stream(std::shared_ptr<FakeStream> stream);

  private:
    mutable std::mutex mutex_;
    std::vector<FakeDeviceSpec> devices_;
    bool enumeration_fails_ = false;
    std::vector<std::shared_ptr<FakeStream>> streams_;
};

}  // namespace zuno::audio::output
