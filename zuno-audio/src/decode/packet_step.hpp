#pragma once
// The packet step: one packet read and decoded, sorted into a decoded buffer, nothing, the
// end of the stream, a skipped undecodable packet, or a failure, with the counters and the
// limits that stop a track whose packets keep failing.
#include <cstdint>
#include <expected>

#include "chain/packet_source.hpp"
#include "zuno/audio/error.hpp"

namespace zuno::audio::decode {

// What the container reader and the codec decoder gave for one packet.
struct RawStep {
    enum class Kind : std::uint8_t {
        Buffer,       // a decoded buffer
        Decoded,      // the packet decoded but gave no audio yet (codec delay)
        OtherTrack,   // a packet of another stream: dropped, not counted
        EndOfStream,  // end of data, also a truncated file or a reset-required signal
        BadPacket,    // corrupt packet, or the container failed to frame one
        ReadError,    // an I/O error
        OtherError,   // any other reader or decoder error
    };
    Kind kind = Kind::EndOfStream;
    chain::DecodedBuffer buffer;
    std::uint64_t bad_frames = 0;  // source frames of a corrupt packet (0 when unknown)
    SourceError error;
};

class RawPacketReader {
  public:
    virtual ~RawPacketReader() = default;
    virtual RawStep step() = 0;
};

struct PacketCounters {
    std::uint32_t skipped_packets = 0;  // never reset while the track is open
    std::uint32_t packets_seen = 0;
    std::uint32_t bad_packets = 0;
    std::uint32_t bad_in_a_row = 0;

    void reset_after_seek() { packets_seen = bad_packets = bad_in_a_row = 0; }
};

inline constexpr std::uint32_t kBadInARowLimit = 500;
inline constexpr std::uint32_t kJudgeAfterPackets = 1000;

// Counts one undecodable packet; false when the track must fail with TooManyDecodeErrors.
bool count_bad_packet(PacketCounters& counters);
void count_good_packet(PacketCounters& counters);

// The chain's packet source over a raw reader: applies the triage and the counters, and takes
// a skipped packet's frames off the pending seek skip.
class PacketStepper : public chain::PacketSource {
  public:
    PacketStepper(RawPacketReader& reader, PacketCounters& counters, std::uint64_t& skip_frames)
        : reader_(reader), counters_(counters), skip_frames_(skip_frames) {}
    std::expected<chain::PacketStep, AudioError> next_packet() override;

  private:
    RawPacketReader& reader_;
    PacketCounters& counters_;
    std::uint64_t& skip_frames_;
};

}  // namespace zuno::audio::decode
