#pragma once
// Duration arithmetic of the online client: sums and products stop at the largest duration
// instead of overflowing, and a difference below zero is zero. Arguments are never negative.
#include <chrono>
#include <cstdint>

namespace zuno::online {

using Duration = std::chrono::nanoseconds;

constexpr Duration saturating_add(Duration a, Duration b) noexcept {
    Duration::rep sum = 0;
    return __builtin_add_overflow(a.count(), b.count(), &sum) ? Duration::max() : Duration(sum);
}

// a − b, or zero when b is larger.
constexpr Duration saturating_sub(Duration a, Duration b) noexcept {
    return a > b ? a - b : Duration::zero();
}

constexpr Duration saturating_mul(Duration a, std::uint64_t factor) noexcept {
    Duration::rep product = 0;
    return __builtin_mul_overflow(a.count(), factor, &product) ? Duration::max()
                                                               : Duration(product);
}

}  // namespace zuno::online
