/*
 * Builds the whole playback chain and takes it down again. Samples go from the decode thread
 * through the ring to the stream's callback, while an AnalysisTap links the decode and analysis
 * threads. Opening works from the device outwards: shared state is reset, the stream is built,
 * then the two threads start. An error on the way returns early, and the parts already in the
 * local OpenOutput are released with it. Closing stops the threads before the stream.
 */
#include "output/open_output.hpp"

#include <memory>
#include <mutex>

#include "analysis/analysis_thread.hpp"
#include "decode/decoder_state.hpp"
#include "log_targets.hpp"
#include "output/sample_ring.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio::output {
namespace {

// Applies to each worker separately, so closing can wait about four seconds in total.
constexpr std::uint64_t kWorkerStopSeconds = 2;

void reset_for_stream(OutputShared& output, std::uint32_t rate) {
    // The stream begins paused: its callback writes silence and leaves the ring alone until the
    // flag is cleared.
    output.paused.store(1, std::memory_order_release);
    output.flush.store(0, std::memory_order_release);
    output.flush_mark.store(0, std::memory_order_relaxed);  // the new ring counts from 0
    output.frames_played.store(0, std::memory_order_relaxed);
    output.prev_track_start.store(0, std::memory_order_relaxed);
    output.track_start.store(-1, std::memory_order_relaxed);
    output.latency_frames.store(0, std::memory_order_relaxed);
    output.device_latency_frames.store(0, std::memory_order_relaxed);
    output.position_floor.store(0, std::memory_order_relaxed);
    output.sample_rate.store(rate, std::memory_order_release);
}

}  // namespace

std::expected<OpenOutput, AudioError> open_output_and_workers(
    OutputBackend& backend, const std::optional<std::string>& configured_device,
    std::uint8_t buffer_index, EngineShared& shared) {
    auto opened = backend.open_output_device(configured_device, buffer_index, std::nullopt);
    // The second try happens only if a device was named; with none, the first attempt already
    // asked for the default. If both fail, the caller gets the error of the second.
    if (!opened && configured_device) {
        domain::log::warn(log_targets::kOutput,
                          "the chosen output device is not available; using the default",
                          {{"error", audio_error_debug(opened.error())}});
        opened = backend.open_output_device(std::nullopt, buffer_index, std::nullopt);
    }
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    const std::uint32_t rate = opened->device.sample_rate();
    // The ring, the tap and the callback's time calculations are all based on the rate, so zero is
    // refused before anything is changed.
    if (rate == 0) {
        return std::unexpected(audio_errors::NoCompatibleConfig{});
    }
    const std::shared_ptr<OutputShared> output_shared = shared.output;
    // Must come before build_stream, because the callback may run as soon as the stream exists and
    // would otherwise see the previous stream's flush request and counters.
    reset_for_stream(*output_shared, rate);

    auto [producer, consumer] = make_sample_ring(rate);
    auto tap = std::make_shared<AnalysisTap>(rate);

    OpenOutput out;
    out.device_name = std::move(opened->name);
    out.device.emplace(std::move(opened->device));
    // The ring's consumer end goes to the callback and its producer end to the decode thread
    // below, so each end has a single owner.
    auto hook = out.device->build_stream(CallbackState(std::move(consumer), output_shared, rate));
    if (!hook) {
        return std::unexpected(std::move(hook.error()));
    }

    auto [decoder_tx, decoder_rx] = make_channel<DecoderCommand>();
    auto [events_tx, events_rx] = make_channel<DecodeEvent>();
    // The new thread gets the command receiver and the event sender; their counterparts stay here
    // and are put into `out` once both workers run.
    decode::DecodeThreadSetup setup{std::move(producer),
                                    std::move(decoder_rx),
                                    std::move(events_tx),
                                    hook->value_or(StreamHook{}),
                                    tap,
                                    output_shared,
                                    rate,
                                    decode::TrackOps{}};
    auto decode_worker = decode::start_decode_thread(std::move(setup));
    if (!decode_worker) {
        return std::unexpected(std::move(decode_worker.error()));
    }
    auto analysis_worker =
        analysis::start_analysis_thread(shared.analysis_rx.clone(), tap, output_shared);
    if (!analysis_worker) {
        // The decode thread ends once its command channel is gone; it is not waited for.
        decode_worker->thread.detach();
        return std::unexpected(std::move(analysis_worker.error()));
    }
    out.decoder = std::move(decoder_tx);
    out.decode_events = std::move(events_rx);
    out.decode_worker.emplace(std::move(*decode_worker));
    out.analysis_worker.emplace(std::move(*analysis_worker));

    {
        // The analysis thread is new and has to be told again what was subscribed. The lock keeps
        // the stored fields consistent while they are copied into the message; a waveform of 2
        // sends nothing.
        std::lock_guard lock(shared.subscriptions.lock);
        const StoredSubscription& stored = shared.subscriptions.stored;
        if (stored.waveform != 2) {
            (void)shared.analysis_tx.send(
                analysis_commands::Subscribe{stored.waveform, stored.fps, stored.id, stored.sink});
        }
    }
    // Queued after the subscription. Whatever nonzero value the counter has, the message carries
    // 1.
    if (shared.subscriptions.suspended.load() != 0) {
        (void)shared.analysis_tx.send(analysis_commands::Suspend{1});
    }
    return out;
}

// Takes the output by value, so the caller gives it up. The decode thread is told to stop first,
// and a failed send is ignored because that thread may have ended already.
void close_output(EngineShared& shared, OpenOutput output) {
    (void)output.decoder.send(decoder_commands::Shutdown{});
    if (output.decode_worker) {
        AudioWorker worker = std::move(*output.decode_worker);
        output.decode_worker.reset();
        stop_audio_thread(std::move(worker), kWorkerStopSeconds);
    }
    if (output.analysis_worker) {
        AudioWorker worker = std::move(*output.analysis_worker);
        output.analysis_worker.reset();
        // The analysis channel outlives its threads: a stop request nobody takes would end the
        // next output's analysis thread at once, so none is sent to a thread already gone.
        const auto finished = worker.done.try_recv();
        // Only an empty `done` channel counts as a thread still running; a received value or any
        // other error skips the request.
        if (!finished && finished.error() == RecvError::Empty) {
            (void)shared.analysis_tx.send(analysis_commands::Shutdown{});
        }
        stop_audio_thread(std::move(worker), kWorkerStopSeconds);
    }
    // The stream first (its render thread stops), then the name and the channels.
    output.device.reset();
    output.device_name.clear();
    output.decoder.reset();
    output.decode_events.reset();
}

}  // namespace zuno::audio::output
