#pragma once
// Where the sample chain gets its decoded audio: one step of the packet reader gives a
// decoded buffer, nothing (a packet was skipped), or the end of the stream.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/audio/error.hpp"

namespace zuno::audio::chain {

enum class SampleFormat : std::uint8_t { U8, S16, S32, S64, F32, F64 };

struct DecodedBuffer {
    SampleFormat format = SampleFormat::F32;
    bool planar = false;
    std::uint32_t channels = 0;
    std::size_t frames = 0;
    std::uint32_t channel_mask = 0;  // 0 = none declared: the track's layout stays
    // Planar: one plane per channel; interleaved: one plane.
    std::span<const void* const> planes;
};

enum class PacketStepKind : std::uint8_t { Audio, Nothing, EndOfStream };

struct PacketStep {
    PacketStepKind kind = PacketStepKind::Nothing;
    DecodedBuffer buffer;  // valid until the next call, for Audio only
};

class PacketSource {
  public:
    virtual ~PacketSource() = default;
    virtual std::expected<PacketStep, AudioError> next_packet() = 0;
};

}  // namespace zuno::audio::chain
