#pragma once
// Pieces of the decode loop shared between its source files.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "decode/decoder_state.hpp"

namespace zuno::audio::decode {

inline constexpr std::string_view kDecodeTarget = "zuno_audio::decode";
inline constexpr auto kPollSleep = std::chrono::milliseconds(2);
inline constexpr int kFlushPolls = 50;
inline constexpr auto kProduceWait = std::chrono::milliseconds(5);
// A production step starts only with at least this many free samples in the ring.
inline constexpr std::size_t kMinFreeSamples = 2049;
inline constexpr std::uint64_t kCrossfadeSetupLead = 16384;
inline constexpr std::size_t kCrossfadeRoundSamples = 2048;
inline constexpr float kFromCurrentLevel = std::numeric_limits<float>::quiet_NaN();

// Where the loop goes after a production step: back to the waiting receive, or to the poll.
enum class NextStep : std::uint8_t { Top, Poll };

// Writes the four fields of the fade ramp, then bumps its request counter.
void request_fade(DecoderState& state, float start, float target, std::uint32_t length_frames,
                  bool pause_at_end);

// Asks the callback to discard what is queued now and waits for it (2 ms polls, at most 50).
// A request the callback takes after the wait still discards only what was queued before it.
void flush_output(DecoderState& state);

// Pushes what the ring takes of the chunk, copying it to the analysis tap; true when at
// least one sample went in.
bool push_chunk(DecoderState& state);

// Sends the waiting NextStarted once the output has reached its join frame.
void check_start_notice(DecoderState& state);

// Sends the waiting NextStarted now.
void deliver_start_notice(DecoderState& state);

// A track failure while playing: the current track is dropped, the output paused, Failed sent.
void report_track_failure(DecoderState& state, AudioError error);

// Track transitions, run inside the production step.
void preopen_next_track(DecoderState& state);
bool setup_crossfade_if_due(DecoderState& state);
void crossfade_round(DecoderState& state);
NextStep handle_track_end(DecoderState& state);

// Frames of the current track already written.
std::uint64_t decoded_frames(const DecoderState& state);

void send_event(DecoderState& state, DecodeEvent event);

}  // namespace zuno::audio::decode
