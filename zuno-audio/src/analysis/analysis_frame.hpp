#pragma once
// One analysis frame for the visualisers and its byte layout (57 bytes, 569 with the
// waveform): version 1, flags (bit 0 beat, bit 1 waveform), sequence (u32 LE), rms, peak,
// band count 48, the bands lowest first, then 512 signed waveform points.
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

    std::vector<std::uint8_t> encode() const;
};

}  // namespace zuno::audio::analysis
