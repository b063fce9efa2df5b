/*
 * Translates each raw reader result into a chain step and keeps the counters that decide when a
 * failing track must stop. Good packets end a run of bad ones, while the totals go on growing
 * until a seek clears them.
 */
#include "decode/packet_step.hpp"

#include <limits>

namespace zuno::audio::decode {
namespace {
// Sticks at the maximum, because a wrap to 0 would upset the limits.
void bump(std::uint32_t& v) {
    if (v != std::numeric_limits<std::uint32_t>::max()) {
        ++v;
    }
}
}  // namespace

bool count_bad_packet(PacketCounters& c) {
    bump(c.skipped_packets);
    bump(c.packets_seen);
    bump(c.bad_packets);
    bump(c.bad_in_a_row);
    // 500 bad packets in a row are tolerated; the 501st fails the track.
    if (c.bad_in_a_row > kBadInARowLimit) {
        return false;
    }
    if (c.packets_seen < kJudgeAfterPackets) {
        return true;
    }
    // At 1000 packets seen, 500 bad ones pass and 501 fail. The 64-bit factor keeps the doubling
    // from overflowing.
    return !(2ull * c.bad_packets > c.packets_seen);
}

void count_good_packet(PacketCounters& c) {
    bump(c.packets_seen);
    c.bad_in_a_row = 0;
}

std::expected<chain::PacketStep, AudioError> PacketStepper::next_packet() {
    using Kind = RawStep::Kind;
    RawStep raw = reader_.step();
    switch (raw.kind) {
        case Kind::Buffer:
            count_good_packet(counters_);
            return chain::PacketStep{chain::PacketStepKind::Audio, raw.buffer};
        case Kind::Decoded:
            count_good_packet(counters_);
            return chain::PacketStep{chain::PacketStepKind::Nothing, {}};
        case Kind::OtherTrack:
            return chain::PacketStep{chain::PacketStepKind::Nothing, {}};
        case Kind::EndOfStream:
            return chain::PacketStep{chain::PacketStepKind::EndOfStream, {}};
        case Kind::BadPacket:
            // The lost frames count towards the pending skip, or good audio after the target would
            // be dropped instead. The min keeps the unsigned value from wrapping below zero.
            skip_frames_ -= std::min(skip_frames_, raw.bad_frames);
            if (!count_bad_packet(counters_)) {
                return std::unexpected(audio_errors::TooManyDecodeErrors{});
            }
            return chain::PacketStep{chain::PacketStepKind::Nothing, {}};
        case Kind::ReadError:
            return std::unexpected(audio_errors::Read{std::move(raw.error)});
        case Kind::OtherError:
            return std::unexpected(audio_errors::Decode{std::move(raw.error)});
    }
    return chain::PacketStep{chain::PacketStepKind::EndOfStream, {}};
}

}  // namespace zuno::audio::decode
