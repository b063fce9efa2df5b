/*
 * Puts positions in a random order in which a larger weight makes an early place more likely. Each
 * weight takes one draw from the RandomSource, the draw's logarithm divided by the weight becomes
 * an integer key, and a sort by falling key gives the order. Draws are taken in input order, so
 * the same generator state and weights lead to the same result again.
 */
#include "zuno/store/weighted_order.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "zuno/domain/random_bytes.hpp"

namespace zuno::store {

namespace {

constexpr double kSmallestNormal = 2.2250738585072014e-308;

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// u in [2^-1022, 1): 52 random bits as the fraction of a double in [1, 2), minus 1, plus the
// smallest normal double; drawn again when that reaches 1.
double draw_unit(RandomSource& random) {
    while (true) {
        const std::uint64_t bits = (random.next() >> 12) | 0x3FF0000000000000ULL;
        const double u = std::bit_cast<double>(bits) - 1.0 + kSmallestNormal;
        if (u < 1.0)
            return u;
    }
}

// The IEEE total order of doubles, as an integer key.
std::int64_t total_order_key(double d) {
    auto bits = std::bit_cast<std::int64_t>(d);
    // A negative double has every bit but the sign flipped, which puts larger magnitudes lower;
    // other values keep their bits.
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

}  // namespace

RandomSource::RandomSource(const std::array<std::uint8_t, 32>& seed) {
    std::memcpy(state_.data(), seed.data(), seed.size());
    if (std::all_of(state_.begin(), state_.end(), [](std::uint64_t s) { return s == 0; })) {
        std::uint64_t x = 0;
        for (auto& s : state_)
            s = splitmix(x);  // the all-zero state would only ever give zeros
    }
}

RandomSource RandomSource::from_os() {
    std::array<std::uint8_t, 32> seed{};
    domain::fill_random_bytes(seed);
    return RandomSource(seed);
}

RandomSource RandomSource::from_seed(std::uint64_t seed) {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        // splitmix advances seed itself, so the four words differ.
        const std::uint64_t word = splitmix(seed);
        std::memcpy(bytes.data() + i * 8, &word, 8);
    }
    return RandomSource(bytes);
}

std::uint64_t RandomSource::next() {
    // This is xoshiro256**: the result comes from the state before it changes, and t must be taken
    // before state_[1] is overwritten.
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

std::vector<std::size_t> weighted_order(std::span<const double> weights, RandomSource& random) {
    struct Keyed {
        std::int64_t key;
        std::size_t position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double u = draw_unit(random);
        const double w = weights[i];
        // Zero, negative, subnormal and NaN weights count as the smallest normal double, so the
        // division never sees zero and such positions still get a place.
        const double floor = std::isnan(w) || w < kSmallestNormal ? kSmallestNormal : w;
        keyed.push_back({total_order_key(std::log(u) / floor), i});
    }
    // With both draws at 0.5, weight 1 gives -0.69 and weight 4 gives -0.17, so the heavier one
    // goes first. Quotients that overflow to minus infinity tie, and the position settles it.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key > b.key : a.position < b.position;
    });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.position);
    return order;
}

}  // namespace zuno::store
