// The edit distance by the bit-parallel method (Myers, in Hyyrö's form for patterns longer than
// one machine word): the distance table is kept as bit vectors of its vertical differences, 64
// rows a word, so comparing two 240-character texts takes some thousand word operations.
#include <algorithm>
#include <array>
#include <cstdint>

#include "matching/match_forms.hpp"

namespace zuno::online::match_forms {
namespace {

constexpr std::size_t kWordBits = 64;

// For each character of the pattern, the bit of every row that holds it, a word per block.
class PatternBits {
  public:
    PatternBits(std::u32string_view pattern, std::size_t blocks) : blocks_(blocks) {
        ascii_.fill(kNone);
        for (std::size_t row = 0; row < pattern.size(); ++row) {
            std::uint64_t* bits = bits_of(pattern[row], true);
            bits[row / kWordBits] |= std::uint64_t{1} << (row % kWordBits);
        }
    }

    // The bits of `c`, or nullptr when the pattern does not hold it.
    const std::uint64_t* find(char32_t c) {
        if (c < ascii_.size()) {
            const std::uint32_t slot = ascii_[c];
            return slot == kNone ? nullptr : rows_.data() + std::size_t{slot} * blocks_;
        }
        return bits_of(c, false);
    }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::uint64_t* bits_of(char32_t c, bool add) {
        std::uint32_t* slot = nullptr;
        if (c < ascii_.size()) {
            slot = &ascii_[c];
        } else {
            auto it = std::find_if(others_.begin(), others_.end(),
                                   [c](const auto& entry) { return entry.first == c; });
            if (it == others_.end()) {
                if (!add)
                    return nullptr;
                others_.emplace_back(c, kNone);
                it = others_.end() - 1;
            }
            slot = &it->second;
        }
        if (*slot == kNone) {
            if (!add)
                return nullptr;
            *slot = static_cast<std::uint32_t>(rows_.size() / blocks_);
            rows_.resize(rows_.size() + blocks_, 0);
        }
        return rows_.data() + static_cast<std::size_t>(*slot) * blocks_;
    }

    std::size_t blocks_;
    std::array<std::uint32_t, 128> ascii_{};
    std::vector<std::pair<char32_t, std::uint32_t>> others_;
    std::vector<std::uint64_t> rows_;
};

// The same walk when the pattern fits one word: no carries between blocks.
std::size_t one_word_distance(PatternBits& pattern, std::size_t rows, std::u32string_view text) {
    std::uint64_t pv = ~std::uint64_t{0};
    std::uint64_t mv = 0;
    const std::uint64_t last_row = std::uint64_t{1} << (rows - 1);
    std::size_t distance = rows;
    for (const char32_t c : text) {
        const std::uint64_t* equal = pattern.find(c);
        const std::uint64_t eq = equal != nullptr ? *equal : 0;
        const std::uint64_t xv = eq | mv;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        if (ph & last_row)
            ++distance;
        else if (mh & last_row)
            --distance;
        ph = (ph << 1) | 1;
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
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
    PatternBits pattern(a, blocks);
    if (blocks == 1)
        return one_word_distance(pattern, rows, b);
    // Vertical differences of the first column are all +1 (the distance to the empty text).
    std::vector<std::uint64_t> plus(blocks, ~std::uint64_t{0});
    std::vector<std::uint64_t> minus(blocks, 0);
    const std::uint64_t last_row = std::uint64_t{1} << ((rows - 1) % kWordBits);
    std::size_t distance = rows;
    for (const char32_t c : b) {
        const std::uint64_t* equal = pattern.find(c);
        // The top row grows by one per column: a horizontal +1 enters the first block.
        int carry = 1;
        for (std::size_t k = 0; k < blocks; ++k) {
            std::uint64_t eq = equal != nullptr ? equal[k] : 0;
            const std::uint64_t pv = plus[k];
            const std::uint64_t mv = minus[k];
            const std::uint64_t xv = eq | mv;
            if (carry < 0)
                eq |= 1;
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            if (k + 1 == blocks) {
                if (ph & last_row)
                    ++distance;
                else if (mh & last_row)
                    --distance;
            }
            const int out = (ph >> 63) != 0 ? 1 : ((mh >> 63) != 0 ? -1 : 0);
            ph <<= 1;
            mh <<= 1;
            if (carry < 0)
                mh |= 1;
            else if (carry > 0)
                ph |= 1;
            plus[k] = mh | ~(xv | ph);
            minus[k] = ph & xv;
            carry = out;
        }
    }
    return distance;
}

}  // namespace zuno::online::match_forms
