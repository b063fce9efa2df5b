#pragma once
// The engine thread's view of its output: an open output is the decode thread's two channels
// and the name of the device; the opener opens one on the configured device (falling back to
// the default inside) with the buffer-size index. Production wires the real output stream and
// its threads behind these; tests put a scripted decode side there.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zuno/audio/channel.hpp"
#include "zuno/audio/decode/decoder_messages.hpp"
#include "zuno/audio/engine_messages.hpp"
#include "zuno/audio/error.hpp"

namespace zuno::audio {

class EngineOutput {
  public:
    virtual ~EngineOutput() = default;
    // The device name as the system reports it (empty when it could not be read).
    virtual const std::string& device_name() const = 0;
    virtual const Sender<DecoderCommand>& decoder() const = 0;
    virtual const Receiver<DecodeEvent>& decode_events() const = 0;
    // Stops the decode and analysis threads (bounded waits) and drops the stream.
    virtual void close() = 0;
};

class EngineOutputOpener {
  public:
    virtual ~EngineOutputOpener() = default;
    virtual std::expected<std::unique_ptr<EngineOutput>, AudioError> open(
        const std::optional<std::string>& configured_device, std::uint8_t buffer) = 0;
};

// Builds the engine's opener with the handler its streams report errors to.
// `on_stream_error` is what a stream calls on its render thread when it fails: it sends one
// StreamError until the engine has handled it (the reported flag of EngineShared), and it does
// not keep the engine's command channel open.
using EngineOutputFactory =
    std::function<std::unique_ptr<EngineOutputOpener>(std::function<void()> on_stream_error)>;

}  // namespace zuno::audio
