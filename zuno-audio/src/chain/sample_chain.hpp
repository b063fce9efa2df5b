#pragma once
// One production step of one track: a decoded packet in, a chunk of interleaved stereo
// float at the device rate out.
#include <vector>

#include "chain/packet_source.hpp"
#include "chain/track_chain.hpp"

namespace zuno::audio::chain {

// Fails at once for a poisoned track; otherwise runs convert_and_resample as a contained
// section, and poisons the track when it throws (Panicked with the exception's text).
std::expected<void, AudioError> decode_chunk_guarded(TrackChain& chain, PacketSource& source,
                                                     std::vector<float>& chunk);

// The step itself: layout, conversion, seek skip, downmix, rate conversion (with the tail
// flushed at the end of the stream), gain, limiter, range-start discard and range end.
std::expected<void, AudioError> convert_and_resample(TrackChain& chain, PacketSource& source,
                                                     std::vector<float>& chunk);

// A ReplayGain change while the track plays: the gain glides to `new_db` over 1024 frames.
void update_replay_gain(TrackChain& chain, float new_db);

}  // namespace zuno::audio::chain
