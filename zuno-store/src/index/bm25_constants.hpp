#pragma once
// SQLite's bm25 constants and the share of a row's score that depends on its length alone,
// written as the full-text module works it out so that every value is the same double.
namespace zuno::store::index {

inline constexpr double kBm25K1 = 1.2;
inline constexpr double kBm25B = 0.75;

// `k1 * (1 - b + b * d / avgdl)` of a row of `d` tokens, `avgdl` the table's mean.
inline double bm25_length_norm(double d, double avgdl) {
    return kBm25K1 * (1 - kBm25B + kBm25B * d / avgdl);
}

}  // namespace zuno::store::index
