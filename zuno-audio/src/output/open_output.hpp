#pragma once
// The engine's open output: the opened device with its running stream, the decode thread fed
// through a fresh sample ring, the analysis thread, and the two channels to the decode thread.
// Opened by open_output_and_workers, closed by close_output, both on the engine thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "output/output_backend.hpp"
#include "zuno/audio/channel.hpp"
#include "zuno/audio/decode/decoder_messages.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/audio/error.hpp"
#include "zuno/audio/worker.hpp"

namespace zuno::audio::output {

struct OpenOutput {
    Sender<DecoderCommand> decoder;
    Receiver<DecodeEvent> decode_events;
    std::optional<AudioWorker> decode_worker;
    std::optional<AudioWorker> analysis_worker;
    std::string device_name;
    std::optional<OutputDevice> device;  // keeps the running stream
};

// Opens the configured device (or, when it fails, the default with a warning), resets
// OutputShared for the new rate, builds and starts the stream over a new ring, starts
// zuno-decode and zuno-analysis, and re-sends the stored analysis subscription.
std::expected<OpenOutput, AudioError> open_output_and_workers(
    OutputBackend& backend, const std::optional<std::string>& configured_device,
    std::uint8_t buffer_index, EngineShared& shared);

// Stops the decode thread, then the analysis thread (2 s each at most), then drops the
// stream, the device name and the decode thread's channels, in that order.
void close_output(EngineShared& shared, OpenOutput output);

}  // namespace zuno::audio::output
