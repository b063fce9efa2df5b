#pragma once
// SQLite's bm25 constants and the pieces of a row's score, written as the full-text module works
// them out so that every value is the same double.
#include <cmath>
#include <cstdint>

namespace zuno::store::index {

inline constexpr double kBm25K1 = 1.2;
inline constexpr double kBm25B = 0.75;

// `k1 * (1 - b + b * d / avgdl)` of a row of `d` tokens, `avgdl` the table's mean.
inline double bm25_length_norm(double d, double avgdl) {
    return kBm25K1 * (1 - kBm25B + kBm25B * d / avgdl);
}

// The inverse document frequency of a phrase that `hits` of the table's `rows` rows match,
// never below 1e-6 (a phrase in more than half the rows would otherwise count against a row).
inline double bm25_idf(std::int64_t rows, std::int64_t hits) {
    double idf = std::log((rows - hits + 0.5) / (hits + 0.5));
    if (idf <= 0.0)
        idf = 1e-6;
    return idf;
}

// A phrase's weight in a row before its inverse document frequency: `f` its frequency there,
// `norm` the row's length norm. It grows with `f` and falls with `norm`.
inline double bm25_term_weight(double f, double norm) {
    return (f * (kBm25K1 + 1.0)) / (f + norm);
}

// One phrase's share of a row's score.
inline double bm25_share(double idf, double f, double norm) {
    return idf * bm25_term_weight(f, norm);
}

}  // namespace zuno::store::index
