/*
 * Presents the sound server's sinks as host devices. Each device lookup or listing makes a fresh
 * query and moves the sink entries it found into PulseDevice objects, which then answer from that
 * snapshot without asking again. Playback streams are created from the stored sink name and the
 * requested configuration.
 */
#include "zuno/audio/output/pulse_host.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "lib/pulse/error.hpp"
#include "lib/pulse/playback_stream.hpp"
#include "lib/pulse/sink_query.hpp"

namespace zuno::audio::output {
namespace {

// Passed to every sink query as its limit, for the default lookup and the full listing alike.
constexpr std::chrono::milliseconds kQueryLimit{3000};

class PulseDevice final : public HostDevice {
  public:
    explicit PulseDevice(pulse::SinkEntry sink) : sink_(std::move(sink)) {}

    // The description serves as the device's name, and it is what the output backend compares with
    // a configured name. The sink's own name is used for finding the default and for opening the
    // stream.
    std::expected<std::string, SourceError> name() const override {
        if (!sink_.description) {
            return std::unexpected(pulse::pulse_error_text("the sink has no description"));
        }
        return *sink_.description;
    }

    std::expected<std::vector<OutputConfigRange>, SourceError> supported_output_configs()
        const override {
        // A zero rate would give a range of 0 to 0 Hz, so it is reported as an error here and as
        // no rate in default_output_rate().
        if (sink_.rate == 0) {
            return std::unexpected(pulse::pulse_error_text("the sink reports no rate"));
        }
        return std::vector<OutputConfigRange>{pulse_sink_config(sink_.rate)};
    }

    std::optional<std::uint32_t> default_output_rate() const override {
        if (sink_.rate == 0) {
            return std::nullopt;
        }
        return sink_.rate;
    }

    std::expected<std::unique_ptr<HostStream>, SourceError> build_output_stream(
        const StreamConfig& config, DataCallback data, ErrorCallback error) override {
        pulse::PlaybackSetup setup;
        setup.sink_name = sink_.name;
        setup.rate = config.sample_rate;
        setup.channels = config.channels;
        // Without a fixed size the buffer is worked out from the default duration at the stream's
        // rate. The product is taken in 64 bits so that a high rate cannot overflow before the
        // division.
        setup.buffer_frames = config.buffer_frames.value_or(static_cast<std::uint32_t>(
            std::uint64_t{config.sample_rate} * kPulseDefaultBufferMs / 1000));
        auto stream =
            pulse::PlaybackStream::create(std::move(setup), std::move(data), std::move(error));
        if (!stream) {
            return std::unexpected(std::move(stream.error()));
        }
        return std::unique_ptr<HostStream>(std::move(*stream));
    }

  private:
    pulse::SinkEntry sink_;
};

class PulseHost final : public AudioHost {
  public:
    std::unique_ptr<HostDevice> default_output_device() override {
        auto snapshot = pulse::query_sinks(kQueryLimit);
        // A failed query, an unset default and a default missing from the list all give a null
        // pointer, which the output backend turns into NoOutputDevice.
        if (!snapshot || !snapshot->default_sink) {
            return nullptr;
        }
        for (auto& sink : snapshot->sinks) {
            if (sink.name == *snapshot->default_sink) {
                return std::make_unique<PulseDevice>(std::move(sink));
            }
        }
        return nullptr;
    }

    std::expected<std::vector<std::unique_ptr<HostDevice>>, SourceError> output_devices() override {
        auto snapshot = pulse::query_sinks(kQueryLimit);
        if (!snapshot) {
            return std::unexpected(std::move(snapshot.error()));
        }
        std::vector<std::unique_ptr<HostDevice>> devices;
        for (auto& sink : snapshot->sinks) {
            devices.push_back(std::make_unique<PulseDevice>(std::move(sink)));
        }
        return devices;
    }
};

}  // namespace

OutputConfigRange pulse_sink_config(std::uint32_t sink_rate) {
    // The server converts any sample format and channel count, so every sink takes stereo
    // float; at the sink's own rate the server passes the samples on untouched.
    const auto frames = [sink_rate](std::uint32_t ms) {
        return static_cast<std::uint32_t>(std::uint64_t{sink_rate} * ms / 1000);
    };
    // Minimum and maximum rate are equal, so choose_sample_rate can settle only on the sink's
    // rate. At 48000 Hz the buffer range is 240 to 12000 frames. Below 200 Hz the 5 ms figure
    // truncates to 0 and is raised to 1.
    return OutputConfigRange{2, SampleFormat::F32, RateRange{sink_rate, sink_rate},
                             BufferRange{std::max<std::uint32_t>(frames(5), 1), frames(250)}};
}

std::shared_ptr<AudioHost> make_pulse_host() {
    return std::make_shared<PulseHost>();
}

}  // namespace zuno::audio::output
