/*
 * Adapts open_output_and_workers and close_output to the engine's opener and output interfaces.
 * The factory makes an opener with its own backend, and each successful open wraps the result in
 * an object that closes it at the latest on destruction. All of them share ownership of the
 * EngineShared record, so it is still there when an output closes.
 */
#include "output/engine_outputs.hpp"

#include <utility>

#include "output/open_output.hpp"

namespace zuno::audio::output {
namespace {

class HostEngineOutput final : public EngineOutput {
  public:
    HostEngineOutput(OpenOutput output, std::shared_ptr<EngineShared> shared)
        : output_(std::move(output)), shared_(std::move(shared)) {}
    ~HostEngineOutput() override { close(); }

    const std::string& device_name() const override { return output_.device_name; }
    const Sender<DecoderCommand>& decoder() const override { return output_.decoder; }
    const Receiver<DecodeEvent>& decode_events() const override { return output_.decode_events; }

    // Runs the shutdown once, whether called directly, repeatedly or from the destructor. It moves
    // output_ away, so the accessors describe the open output only before this call.
    void close() override {
        if (!closed_) {
            closed_ = true;
            close_output(*shared_, std::move(output_));
        }
    }

  private:
    OpenOutput output_;
    std::shared_ptr<EngineShared> shared_;
    bool closed_ = false;
};

class HostEngineOutputOpener final : public EngineOutputOpener {
  public:
    HostEngineOutputOpener(std::unique_ptr<OutputBackend> backend,
                           std::shared_ptr<EngineShared> shared)
        : backend_(std::move(backend)), shared_(std::move(shared)) {}

    std::expected<std::unique_ptr<EngineOutput>, AudioError> open(
        const std::optional<std::string>& configured_device, std::uint8_t buffer) override {
        // The same backend serves every open made through this opener.
        auto output = open_output_and_workers(*backend_, configured_device, buffer, *shared_);
        if (!output) {
            return std::unexpected(std::move(output.error()));
        }
        return std::make_unique<HostEngineOutput>(std::move(*output), shared_);
    }

  private:
    std::unique_ptr<OutputBackend> backend_;
    std::shared_ptr<EngineShared> shared_;
};

}  // namespace

EngineOutputFactory make_engine_outputs(std::shared_ptr<AudioHost> host,
                                        std::shared_ptr<EngineShared> shared) {
    // The host is copied on each call, not moved, so the factory can make more than one opener.
    return [host = std::move(host), shared = std::move(shared)](
               std::function<void()> on_stream_error) -> std::unique_ptr<EngineOutputOpener> {
        return std::make_unique<HostEngineOutputOpener>(
            make_output_backend(host, std::move(on_stream_error)), shared);
    };
}

}  // namespace zuno::audio::output
