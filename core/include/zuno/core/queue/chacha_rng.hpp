#pragma once
// The play queue's random generator: the ChaCha stream cipher's keystream read as random words,
// with 12 rounds. State layout: words 0-3 the constants, 4-11 the key (the seed), 12-13 a 64-bit
// block counter, 14-15 a 64-bit nonce (zero).
#include <array>
#include <cstdint>

namespace zuno::core::queue {

using ChaChaBlock = std::array<std::uint32_t, 16>;

// One keystream block of `input` after `rounds` rounds (an even number), the input added back.
ChaChaBlock chacha_block(const ChaChaBlock& input, int rounds);

class ChaChaRng {
  public:
    static constexpr int kRounds = 12;
    using Seed = std::array<std::uint8_t, 32>;

    // Seeded once from the operating system's random source.
    ChaChaRng();
    // A fixed seed, for tests.
    explicit ChaChaRng(const Seed& seed);

    std::uint32_t next_u32();
    std::uint64_t next_u64();
    // A uniform draw in [0, bound), bound > 0; rejection sampling, no modulo bias. 32-bit draws
    // while the bound fits 32 bits, 64-bit draws above.
    std::uint64_t below(std::uint64_t bound);

  private:
    void refill();

    ChaChaBlock state_{};
    ChaChaBlock block_{};
    std::size_t used_ = 16;
};

}  // namespace zuno::core::queue
