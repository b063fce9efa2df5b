#include "zuno/audio/engine/system_engine.hpp"

#include "zuno/audio/device/device_probe.hpp"
#include "zuno/audio/device/device_watcher.hpp"
#include "zuno/audio/engine/start_engine.hpp"
#include "zuno/audio/output/open_output.hpp"
#include "zuno/audio/output/output_backend.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {

class SystemOutput final : public EngineOutput {
  public:
    SystemOutput(output::OpenOutput output, std::shared_ptr<EngineShared> shared)
        : output_(std::move(output)), shared_(std::move(shared)) {}
    ~SystemOutput() override { close(); }

    const std::string& device_name() const override { return output_->device_name; }
    const Sender<DecoderCommand>& decoder() const override { return output_->decoder; }
    const Receiver<DecodeEvent>& decode_events() const override { return output_->decode_events; }
    void close() override {
        if (auto output = std::exchange(output_, std::nullopt)) {
            output::close_output(*shared_, std::move(*output));
        }
    }

  private:
    std::optional<output::OpenOutput> output_;
    std::shared_ptr<EngineShared> shared_;
};

class SystemOpener final : public EngineOutputOpener {
  public:
    SystemOpener(std::unique_ptr<output::OutputBackend> backend,
                 std::shared_ptr<EngineShared> shared)
        : backend_(std::move(backend)), shared_(std::move(shared)) {}

    std::expected<std::unique_ptr<EngineOutput>, AudioError> open(
        const std::optional<std::string>& configured_device, std::uint8_t buffer) override {
        auto opened =
            output::open_output_and_workers(*backend_, configured_device, buffer, *shared_);
        if (!opened) {
            return std::unexpected(std::move(opened.error()));
        }
        return std::make_unique<SystemOutput>(std::move(*opened), shared_);
    }

  private:
    std::unique_ptr<output::OutputBackend> backend_;
    std::shared_ptr<EngineShared> shared_;
};

}  // namespace

EngineOutputFactory system_output_factory(std::shared_ptr<output::AudioHost> host,
                                          std::shared_ptr<EngineShared> shared) {
    return [host = std::move(host), shared = std::move(shared)](
               std::function<void()> on_stream_error) -> std::unique_ptr<EngineOutputOpener> {
        return std::make_unique<SystemOpener>(
            output::make_output_backend(host, std::move(on_stream_error)), shared);
    };
}

std::expected<std::unique_ptr<EngineHandle>, AudioError> start_system_engine(
    std::shared_ptr<output::AudioHost> host, std::shared_ptr<EngineEventSink> sink,
    const SystemEngineOptions& options) {
    auto shared = std::make_shared<EngineShared>();
    DeviceProbe probe = device::make_device_probe(host);
    EngineStartConfig config;
    config.configured_device = options.configured_device;
    config.on_device_lost = options.on_device_lost;
    config.buffer = options.buffer;
    config.sink = std::move(sink);
    config.probe = probe;
    config.shared = shared;
    config.outputs = system_output_factory(std::move(host), shared);
    auto handle = start_engine(std::move(config));
    if (!handle || !options.watch_devices) {
        return handle;
    }
    auto& engine = **handle;
    auto watcher =
        device::start_device_watcher(std::get<Sender<EngineCommand>>(engine.commands), probe);
    if (!watcher) {
        domain::log::warn("zuno_audio::engine", "the device watcher could not start",
                          {{"error", audio_error_debug(watcher.error())}});
    } else {
        std::lock_guard lock(engine.threads_lock);
        engine.device_poll = std::move(*watcher);
    }
    return handle;
}

void stop_system_engine(EngineHandle& handle) {
    std::optional<DevicePoll> watcher;
    std::optional<AudioWorker> engine;
    {
        std::lock_guard lock(handle.threads_lock);
        watcher = std::exchange(handle.device_poll, std::nullopt);
        engine = std::exchange(handle.engine_thread, std::nullopt);
    }
    if (watcher) {
        watcher->stop.reset();
        stop_audio_thread(std::move(watcher->worker), 2);
    }
    send_engine_command(handle, engine_commands::Shutdown{});
    if (engine) {
        stop_audio_thread(std::move(*engine), 5);
    }
}

}  // namespace zuno::audio
