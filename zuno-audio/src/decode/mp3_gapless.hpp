#pragma once
// The encoder padding an MPEG audio file records in its LAME tag: the decoder trims it at the
// end, so the frame count the container declares must lose it too.
#include <cstdint>
#include <optional>
#include <span>

namespace zuno::audio::decode {

struct Mp3Gapless {
    std::uint32_t delay = 0;    // encoder delay in samples
    std::uint32_t padding = 0;  // encoder padding in samples
};

// Reads the first bytes of the file (an ID3v2 tag is skipped); nothing without a LAME tag.
std::optional<Mp3Gapless> read_mp3_gapless(std::span<const std::uint8_t> head);

}  // namespace zuno::audio::decode
