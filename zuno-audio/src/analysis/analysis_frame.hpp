#pragma once
// One analysis frame for the visualisers and its byte layout (57 bytes, 569 with the
// waveform): version 1, flags (bit 0 beat, bit 1 waveform, bit 2 lead), sequence (u32 LE), rms,
// peak, band count 48, the bands lowest first, then 512 signed waveform points, then with the
// lead 4 more bytes (u32 LE): how many microseconds after its message was sent the frame's
// audio is heard.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zuno::audio::analysis {

inline constexpr std::size_t kBands = 48;
inline constexpr std::size_t kWaveformPoints = 512;

struct AnalysisFrame {
    std::array<std::uint8_t, kBands> bands{};
    std::uint32_t sequence = 0;
    std::uint8_t rms = 0;
    std::uint8_t peak = 0;
    std::optional<std::array<std::int8_t, kWaveformPoints>> waveform;
    bool beat = false;
    std::optional<std::uint32_t> lead_us;

    std::vector<std::uint8_t> encode() const;
};

}  // namespace zuno::audio::analysis
