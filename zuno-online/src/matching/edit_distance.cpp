// The edit distance by the bit-parallel method (Myers, in Hyyrö's form for patterns longer than
// one machine word): the distance table is kept as bit vectors of its vertical differences, 64
// rows a word, so comparing two 240-character texts takes some thousand word operations.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "matching/match_forms.hpp"

namespace zuno::online::match_forms {
namespace {

constexpr std::size_t kWordBits = 64;

// For each character of the pattern, the bit of every row that holds it, a word per block. A
// character the pattern does not hold reads as a row of zeros.
class PatternBits {
  public:
    PatternBits(std::u32string_view pattern, std::size_t blocks) : blocks_(blocks) {
        ascii_.fill(kAbsent);
        // One row for absence, then one per distinct character at most.
        rows_.reserve(blocks * (pattern.size() + 1));
        rows_.resize(blocks, 0);
        for (std::size_t row = 0; row < pattern.size(); ++row) {
            std::uint64_t* bits = rows_.data() + std::size_t{slot_for(pattern[row])} * blocks_;
            bits[row / kWordBits] |= std::uint64_t{1} << (row % kWordBits);
        }
    }

    const std::uint64_t* find(char32_t c) const {
        return rows_.data() + std::size_t{slot_of(c)} * blocks_;
    }

  private:
    static constexpr std::uint32_t kAbsent = 0;

    std::uint32_t slot_of(char32_t c) const {
        if (c < ascii_.size())
            return ascii_[c];
        for (const auto& [other, slot] : others_)
            if (other == c)
                return slot;
        return kAbsent;
    }

    std::uint32_t slot_for(char32_t c) {
        std::uint32_t slot = slot_of(c);
        if (slot != kAbsent)
            return slot;
        slot = static_cast<std::uint32_t>(rows_.size() / blocks_);
        rows_.resize(rows_.size() + blocks_, 0);
        if (c < ascii_.size())
            ascii_[c] = slot;
        else
            others_.emplace_back(c, slot);
        return slot;
    }

    std::size_t blocks_;
    std::array<std::uint32_t, 128> ascii_{};
    std::vector<std::pair<char32_t, std::uint32_t>> others_;
    std::vector<std::uint64_t> rows_;
};

// The same walk when the pattern fits one word: no carries between blocks.
std::size_t one_word_distance(const PatternBits& pattern, std::size_t rows,
                              std::u32string_view text) {
    std::uint64_t pv = ~std::uint64_t{0};
    std::uint64_t mv = 0;
    const unsigned last = static_cast<unsigned>(rows - 1);
    std::size_t distance = rows;
    for (const char32_t c : text) {
        const std::uint64_t eq = *pattern.find(c);
        const std::uint64_t xv = eq | mv;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        // A row's horizontal difference is +1 or -1, never both.
        distance += (ph >> last) & 1;
        distance -= (mh >> last) & 1;
        ph = (ph << 1) | 1;
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
    }
    return distance;
}

// One column through all blocks, without branches: the horizontal difference leaving a block
// (+1, -1 or 0) enters the next as the bits `carry_plus` and `carry_minus`.
std::size_t block_distance(const PatternBits& pattern, std::size_t rows, std::size_t blocks,
                           std::uint64_t* plus, std::uint64_t* minus, std::u32string_view text) {
    const unsigned last = static_cast<unsigned>((rows - 1) % kWordBits);
    std::size_t distance = rows;
    for (const char32_t c : text) {
        const std::uint64_t* equal = pattern.find(c);
        // The top row grows by one per column: a horizontal +1 enters the first block.
        std::uint64_t carry_plus = 1;
        std::uint64_t carry_minus = 0;
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::uint64_t pv = plus[k];
            const std::uint64_t mv = minus[k];
            const std::uint64_t eq = equal[k] | carry_minus;
            const std::uint64_t xv = equal[k] | mv;
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            const std::uint64_t ph = mv | ~(xh | pv);
            const std::uint64_t mh = pv & xh;
            if (k + 1 == blocks) {
                // The last row's difference: +1 or -1, never both.
                distance += (ph >> last) & 1;
                distance -= (mh >> last) & 1;
            }
            const std::uint64_t ph_in = (ph << 1) | carry_plus;
            const std::uint64_t mh_in = (mh << 1) | carry_minus;
            plus[k] = mh_in | ~(xv | ph_in);
            minus[k] = ph_in & xv;
            carry_plus = ph >> 63;
            carry_minus = mh >> 63;
        }
    }
    return distance;
}

}  // namespace

std::size_t edit_distance(std::u32string_view a, std::u32string_view b) {
    // The shorter text is the pattern: fewer blocks per column.
    if (a.size() > b.size())
        std::swap(a, b);
    if (a.empty())
        return b.size();
    const std::size_t rows = a.size();
    const std::size_t blocks = (rows + kWordBits - 1) / kWordBits;
    const PatternBits pattern(a, blocks);
    if (blocks == 1)
        return one_word_distance(pattern, rows, b);
    // Vertical differences of the first column are all +1 (the distance to the empty text).
    constexpr std::size_t kStackBlocks = 8;
    if (blocks <= kStackBlocks) {
        std::array<std::uint64_t, kStackBlocks> plus;
        std::array<std::uint64_t, kStackBlocks> minus{};
        plus.fill(~std::uint64_t{0});
        return block_distance(pattern, rows, blocks, plus.data(), minus.data(), b);
    }
    std::vector<std::uint64_t> plus(blocks, ~std::uint64_t{0});
    std::vector<std::uint64_t> minus(blocks, 0);
    return block_distance(pattern, rows, blocks, plus.data(), minus.data(), b);
}

}  // namespace zuno::online::match_forms
