/*
 * Produces random numbers from the ChaCha block function. A seed, given or drawn from random
 * bytes, fills the key words of the state; refill turns the state into a block and steps the
 * counter, next_u32 hands the block out word by word, and next_u64 and below draw through it. The
 * same seed gives the same sequence, so adding or dropping a draw shifts all that follow.
 */
#include "zuno/core/queue/chacha_rng.hpp"

#include <bit>
#include <cstring>
#include <limits>

#include "zuno/domain/random_bytes.hpp"

namespace zuno::core::queue {

namespace {

void chacha_quarter_round(ChaChaBlock& x, int a, int b, int c, int d) {
    x[a] += x[b];
    x[d] = std::rotl(x[d] ^ x[a], 16);
    x[c] += x[d];
    x[b] = std::rotl(x[b] ^ x[c], 12);
    x[a] += x[b];
    x[d] = std::rotl(x[d] ^ x[a], 8);
    x[c] += x[d];
    x[b] = std::rotl(x[b] ^ x[c], 7);
}

ChaChaBlock chacha_initial_state(const ChaChaRng::Seed& seed) {
    ChaChaBlock state{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (std::size_t word = 0; word < 8; ++word) {
        const std::size_t at = word * 4;
        // The bytes are joined lowest first by shifts, so the words do not depend on the machine's
        // byte order.
        state[4 + word] = static_cast<std::uint32_t>(seed[at]) |
                          (static_cast<std::uint32_t>(seed[at + 1]) << 8) |
                          (static_cast<std::uint32_t>(seed[at + 2]) << 16) |
                          (static_cast<std::uint32_t>(seed[at + 3]) << 24);
    }
    return state;  // counter and nonce start at zero
}

ChaChaRng::Seed chacha_os_seed() {
    ChaChaRng::Seed seed{};
    domain::fill_random_bytes(seed);
    return seed;
}

}  // namespace

ChaChaBlock chacha_block(const ChaChaBlock& input, int rounds) {
    ChaChaBlock x = input;
    // Each pass does two rounds, first on the columns, then on the diagonals, so an odd count is
    // rounded up: 3 runs 4 rounds.
    for (int round = 0; round < rounds; round += 2) {
        chacha_quarter_round(x, 0, 4, 8, 12);
        chacha_quarter_round(x, 1, 5, 9, 13);
        chacha_quarter_round(x, 2, 6, 10, 14);
        chacha_quarter_round(x, 3, 7, 11, 15);
        chacha_quarter_round(x, 0, 5, 10, 15);
        chacha_quarter_round(x, 1, 6, 11, 12);
        chacha_quarter_round(x, 2, 7, 8, 13);
        chacha_quarter_round(x, 3, 4, 9, 14);
    }
    // Without adding the input back, the rounds could be run in reverse to recover the state.
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] += input[i];
    }
    return x;
}

ChaChaRng::ChaChaRng() : ChaChaRng(chacha_os_seed()) {}

ChaChaRng::ChaChaRng(const Seed& seed) : state_(chacha_initial_state(seed)) {}

void ChaChaRng::refill() {
    block_ = chacha_block(state_, kRounds);
    // Words 12 and 13 are one 64-bit counter.
    if (++state_[12] == 0) {
        ++state_[13];
    }
    used_ = 0;
}

std::uint32_t ChaChaRng::next_u32() {
    if (used_ == block_.size()) {
        refill();
    }
    return block_[used_++];
}

std::uint64_t ChaChaRng::next_u64() {
    // Two separate statements fix the order of the draws: low half first.
    const std::uint64_t low = next_u32();
    const std::uint64_t high = next_u32();
    return low | (high << 32);
}

// The bound must not be zero, as it is a divisor. A plain remainder would favour small results, so
// draws from the uneven tail are repeated. For a bound of 10, reject_from is 10 * 429496729 =
// 4294967290, and the six draws from there up are thrown away.
std::uint64_t ChaChaRng::below(std::uint64_t bound) {
    if (bound <= std::numeric_limits<std::uint32_t>::max()) {
        const auto narrow = static_cast<std::uint32_t>(bound);
        // Draws at or above the last whole multiple of the bound are thrown away.
        const std::uint32_t reject_from =
            narrow * (std::numeric_limits<std::uint32_t>::max() / narrow);
        for (;;) {
            const std::uint32_t draw = next_u32();
            if (draw < reject_from) {
                return draw % narrow;
            }
        }
    }
    const std::uint64_t reject_from = bound * (std::numeric_limits<std::uint64_t>::max() / bound);
    for (;;) {
        const std::uint64_t draw = next_u64();
        if (draw < reject_from) {
            return draw % bound;
        }
    }
}

}  // namespace zuno::core::queue
