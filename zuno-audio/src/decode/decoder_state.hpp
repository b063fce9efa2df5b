#pragma once
// The decode thread's own state: the open tracks, what follows the current one, the chunk on
// its way into the ring, the equaliser and the gain settings, and the ends it shares with the
// output callback and the analysis thread. Only the decode thread touches it.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "decode/track_decoder.hpp"
#include "dsp/equalizer.hpp"
#include "dsp/replaygain.hpp"
#include "output/sample_ring.hpp"
#include "output_shared.hpp"
#include "zuno/audio/analysis_records.hpp"
#include "zuno/audio/channel.hpp"
#include "zuno/audio/decode/decoder_messages.hpp"
#include "zuno/audio/worker.hpp"

namespace zuno::audio::decode {

// The output stream's optional hook, called after every flush request. When present, fades
// out are instant (the stream handles its own).
using StreamHook = std::function<void()>;

// How tracks are opened and stepped; the real ones unless a test puts its own in.
struct TrackOps {
    std::function<std::expected<OpenedTrack, AudioError>(
        std::uint32_t device_rate, std::uint8_t quality, const dsp::ReplayGainSettings& gain,
        const TrackSpec& spec, std::uint64_t load_id)>
        open = open_track_decoder;
    std::function<std::expected<void, AudioError>(TrackDecoder&, std::vector<float>&)> step =
        decode_track_chunk;
    std::function<SeekResult(TrackDecoder&, double)> seek = seek_track_decoder;
};

// The last accepted SetNext, not opened yet.
struct PendingNext {
    TrackSpec spec;
    std::uint64_t load_id = 0;
    std::uint32_t crossfade_frames = 0;
};

// The next track, already open.
struct PreopenedNext {
    TrackSpec spec;
    TrackDecoder track;
    std::uint64_t load_id = 0;
    std::uint64_t duration_ms = 0;
    std::uint32_t crossfade_frames = 0;
};

// A NextStarted waiting until the output reaches `join_frame`.
struct StartNotice {
    TrackSpec spec;
    std::uint64_t previous_load_id = 0;
    std::uint64_t load_id = 0;
    std::uint64_t duration_ms = 0;
    std::uint64_t join_frame = 0;
    std::uint64_t previous_played_ms = 0;
};

// A crossfade in progress; the positions count output frames of the outgoing track. The two
// track buffers are consumed from their read offsets.
struct Crossfade {
    PreopenedNext incoming;
    std::vector<float> outgoing_buffer;
    std::vector<float> incoming_buffer;
    std::vector<float> scratch;
    std::size_t outgoing_read = 0;
    std::size_t incoming_read = 0;
    std::uint64_t outgoing_pos = 0;
    std::uint64_t fade_start = 0;
    std::uint64_t fade_frames = 0;
    std::uint64_t fade_pos = 0;
};

// Everything the decode thread is started with.
struct DecodeThreadSetup {
    output::RingProducer ring;
    Receiver<DecoderCommand> commands;
    Sender<DecodeEvent> events;
    StreamHook stream_hook;  // empty: none (the system output supplies none)
    std::shared_ptr<AnalysisTap> tap;
    std::shared_ptr<OutputShared> shared;
    std::uint32_t device_rate = 0;
    TrackOps ops;
};

struct DecoderState {
    explicit DecoderState(DecodeThreadSetup setup);

    Sender<DecodeEvent> events;
    std::optional<TrackDecoder> current;
    std::optional<PendingNext> pending_next;
    std::optional<PreopenedNext> preopened;
    std::optional<StartNotice> notice;
    std::optional<Crossfade> crossfade;
    Receiver<DecoderCommand> commands;
    std::vector<float> chunk;
    dsp::EqualizerState equalizer;
    dsp::ReplayGainSettings replay_gain;
    output::RingProducer ring;
    std::shared_ptr<AnalysisTap> tap;
    std::shared_ptr<OutputShared> shared;
    StreamHook stream_hook;
    std::uint64_t pushed = 0;      // samples of `chunk` already in the ring
    std::uint64_t written = 0;     // samples written since the last Load or close (a seek sets it)
    std::uint64_t track_base = 0;  // frame at which the current track's output began
    std::uint32_t device_rate = 0;
    std::uint32_t fade_frames = 0;  // device rate × 120 ÷ 1000 at start
    std::uint8_t resampler_quality = 1;
    TrackOps ops;
};

// The body of zuno-decode: handles commands and produces samples until Shutdown or until the
// engine drops its command sender; then drops the whole state.
void decode_loop(DecoderState& state);

// Starts zuno-decode over a freshly built state. Failure: SpawnThread.
std::expected<AudioWorker, AudioError> start_decode_thread(DecodeThreadSetup setup);

// Lowers the output to silence over the short fade and waits (at most the fade + 100 ms)
// until the callback finished it or the ring drained. Changes no track.
void fade_out_current(DecoderState& state);

// Drops the current track and everything prepared behind it, empties the way to the output
// (flush, waiting at most 100 ms) and leaves the output paused at unity gain.
void close_current_track(DecoderState& state);

// Forgets the announced, pre-opened or crossfading next track and a waiting start notice.
void clear_next_slots(DecoderState& state);

// (join frame − track base) × 1000 ÷ rate, rounded half up; 0 at rate 0.
std::uint64_t played_ms(std::uint64_t join_frame, std::uint64_t track_base, std::uint32_t rate);

// ms × rate ÷ 1000, or the largest 32-bit value when the product reaches 1000 × 2^32.
std::uint32_t ms_to_frames_saturating(std::uint32_t ms, std::uint32_t rate);

}  // namespace zuno::audio::decode
