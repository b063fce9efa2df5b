#pragma once
// Weighted random order (Efraimidis and Spirakis), over a generator seeded anew for each call
// of the radio and smart shuffle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zuno::store {

// xoshiro256**: uniform 64-bit values from a 32-byte seed.
class RandomSource {
  public:
    explicit RandomSource(const std::array<std::uint8_t, 32>& seed);
    // Seeded with 32 bytes from the operating system's random source.
    static RandomSource from_os();
    // A fixed seed spread over the state, for reproducible orders.
    static RandomSource from_seed(std::uint64_t seed);

    std::uint64_t next();

  private:
    std::array<std::uint64_t, 4> state_{};
};

// A permutation of the positions 0 to n-1: each position comes earlier with a probability that
// grows with its weight; equal weights give a uniform shuffle. Weights below the smallest
// normal double, and NaN, count as that floor.
std::vector<std::size_t> weighted_order(std::span<const double> weights, RandomSource& random);

}  // namespace zuno::store
