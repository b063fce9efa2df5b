/*
 * Opening runs from a device lookup through the stereo float filter and the rate and buffer
 * choices to an OutputDevice, which has no stream yet. A later build_stream call takes over the
 * callback state, builds the stream and starts it. The backend, its devices and their stream
 * callbacks share one error handler, so it lives as long as the last of them.
 */
#include "output/output_backend.hpp"

#include <algorithm>
#include <vector>

#include "log_targets.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio::output {
namespace {

class HostOutputBackend final : public OutputBackend {
  public:
    HostOutputBackend(std::shared_ptr<AudioHost> host, StreamErrorCallback handler)
        : host_(std::move(host))
        , handler_(std::make_shared<const StreamErrorCallback>(std::move(handler))) {}

    std::expected<OpenedDevice, AudioError> open_output_device(
        const std::optional<std::string>& device_name, std::uint8_t buffer_index,
        std::optional<std::uint32_t> preferred_rate) override {
        auto device = find_device(device_name);
        if (!device) {
            return std::unexpected(std::move(device.error()));
        }
        auto configs = (*device)->supported_output_configs();
        if (!configs) {
            return std::unexpected(audio_errors::QueryConfigs{std::move(configs.error())});
        }
        std::vector<OutputConfigRange> stereo_float;
        std::ranges::copy_if(*configs, std::back_inserter(stereo_float), [](const auto& c) {
            return c.channels == 2 && c.format == SampleFormat::F32;
        });
        // The rate is settled first because the buffer limits are looked up for that rate. With no
        // stereo float range the choice comes back empty and opening ends in NoCompatibleConfig.
        const auto rate =
            choose_sample_rate(stereo_float, preferred_rate, (*device)->default_output_rate());
        // Below 2 Hz the ring would hold nothing.
        if (!rate || *rate < 2) {
            return std::unexpected(audio_errors::NoCompatibleConfig{});
        }
        const auto buffer = choose_buffer_frames(stereo_float, *rate, buffer_index);
        std::string name;
        if (device_name) {
            name = *device_name;
        } else if (auto read = (*device)->name()) {
            name = std::move(*read);
        }
        return OpenedDevice{std::move(name),
                            OutputDevice(std::move(*device), *rate, buffer, handler_)};
    }

  private:
    std::expected<std::unique_ptr<HostDevice>, AudioError> find_device(
        const std::optional<std::string>& device_name) {
        if (!device_name) {
            auto device = host_->default_output_device();
            if (!device) {
                return std::unexpected(audio_errors::NoOutputDevice{});
            }
            return device;
        }
        auto devices = host_->output_devices();
        // A failed listing is reported as NoOutputDevice; the host's own error is not passed on.
        if (!devices) {
            return std::unexpected(audio_errors::NoOutputDevice{});
        }
        // Names are compared whole and the first match wins, so of two devices with the same name
        // only the earlier can be opened. A device whose name cannot be read is passed over.
        for (auto& device : *devices) {
            const auto name = device->name();
            if (name && *name == *device_name) {
                return std::move(device);
            }
        }
        return std::unexpected(audio_errors::NoSuchDevice{*device_name});
    }

    std::shared_ptr<AudioHost> host_;
    std::shared_ptr<const StreamErrorCallback> handler_;
};

}  // namespace

// The exchange sets and reads the flag in one step, so errors arriving together still yield one
// command. Without a flag nothing is sent.
void StreamErrorHandler::on_output_stream_error() const {
    if (reported && !reported->exchange(true)) {
        (void)commands.send(engine_commands::StreamError{});
    }
}

OutputDevice::OutputDevice(std::unique_ptr<HostDevice> device, std::uint32_t sample_rate,
                           std::optional<std::uint32_t> fixed_buffer,
                           std::shared_ptr<const StreamErrorCallback> error_handler)
    : buffer_choice_(fixed_buffer ? BufferChoice::Fixed : BufferChoice::LibraryDefault)
    , fixed_buffer_frames_(fixed_buffer.value_or(0))
    , sample_rate_(sample_rate)
    , device_(std::move(device))
    , error_handler_(std::move(error_handler)) {}

// Members are destroyed in reverse order of declaration, which would leave stream_, declared
// first, until after device_; hence the explicit reset.
OutputDevice::~OutputDevice() {
    // The stream goes before the device it plays on.
    stream_.reset();
}

std::expected<std::optional<StreamHook>, AudioError> OutputDevice::build_stream(
    CallbackState state) {
    // The old stream goes before the new one is tried, so after a failure has_stream() is false
    // and the earlier stream is not restored.
    stream_.reset();
    StreamConfig config;
    config.channels = channels_;
    config.sample_rate = sample_rate_;
    if (buffer_choice_ == BufferChoice::Fixed) {
        config.buffer_frames = fixed_buffer_frames_;
    }
    // Copies of the data callback share this one state, which lives until the last copy is gone.
    auto callback_state = std::make_shared<CallbackState>(std::move(state));
    DataCallback data = [callback_state](std::span<float> buffer,
                                         std::optional<CallbackTiming> timing) {
        output_data_callback(*callback_state, buffer, timing);
    };
    // The handler is captured by itself rather than through `this`, because an OutputDevice can be
    // moved while its stream exists.
    ErrorCallback error = [handler = error_handler_](const SourceError& e) {
        domain::log::error(log_targets::kOutput, "audio stream error", {{"error", e.message}});
        if (handler && *handler) {
            (*handler)();
        }
    };
    auto stream = device_->build_output_stream(config, std::move(data), std::move(error));
    if (!stream) {
        return std::unexpected(audio_errors::BuildStream{std::move(stream.error())});
    }
    // The stream is kept only once it has started; on failure the local pointer destroys it on
    // return.
    if (auto started = (*stream)->play(); !started) {
        return std::unexpected(audio_errors::StartStream{std::move(started.error())});
    }
    stream_ = std::move(*stream);
    // The system output supplies no hook.
    return std::optional<StreamHook>{};
}

std::unique_ptr<OutputBackend> make_output_backend(std::shared_ptr<AudioHost> host,
                                                   StreamErrorCallback on_stream_error) {
    return std::make_unique<HostOutputBackend>(std::move(host), std::move(on_stream_error));
}

}  // namespace zuno::audio::output
