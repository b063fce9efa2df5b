#pragma once
// The sample rates the engine decodes from and converts to: 8 kHz to 768 kHz, both included.
#include <cstdint>

namespace zuno::audio::decode {

inline constexpr std::uint32_t kMinRate = 8000;
inline constexpr std::uint32_t kMaxRate = 768000;

constexpr bool rate_in_bounds(std::uint64_t rate) {
    return rate >= kMinRate && rate <= kMaxRate;
}

}  // namespace zuno::audio::decode
