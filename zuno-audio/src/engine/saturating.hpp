/*
 * Keeps signed 64-bit arithmetic at the nearest end of its range where plain signed overflow would
 * be undefined behaviour.
 */
#pragma once
// Saturating arithmetic for positions and listened time.
#include <cstdint>
#include <limits>

namespace zuno::audio::engine_detail {

constexpr std::int64_t kMaxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinI64 = std::numeric_limits<std::int64_t>::min();

constexpr std::int64_t to_i64(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(kMaxI64) ? kMaxI64 : static_cast<std::int64_t>(value);
}

constexpr std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) {
        // An addition can overflow only when both operands have the same sign, so the sign of b
        // alone picks the end.
        return b > 0 ? kMaxI64 : kMinI64;
    }
    return out;
}

constexpr std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) {
        // A subtraction can overflow only when the signs differ, so a negative b means the result
        // went past the maximum.
        return b < 0 ? kMaxI64 : kMinI64;
    }
    return out;
}

}  // namespace zuno::audio::engine_detail
