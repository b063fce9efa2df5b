/*
 * Compares extract_cover_accents with a slow, plain second form of the same rules on 200 pictures
 * of seeded noise. reference_accents cuts the pixels into at most eight boxes, scores the average
 * colour of each and adjusts the winner's contrast. Both sides must agree exactly, so the order of
 * the boxes and the handling of ties are part of what is tested. The contrast step is called from
 * the reference as well, so it is not checked independently here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/accents.hpp"

namespace zuno::core::covers {
namespace {

// The accent rules written plainly, with pixels as three-byte arrays sorted by one channel and
// every box's spread measured anew on each split: the cut must choose the same boxes, down to
// which of the pixels tied at a median go to which half.
using RefPixel = std::array<std::uint8_t, 3>;
using RefBox = std::vector<RefPixel>;

std::pair<int, std::size_t> reference_spread(const RefBox& box) {
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (const auto& p : box) {
        for (std::size_t c = 0; c < 3; ++c) {
            low[c] = std::min<int>(low[c], p[c]);
            high[c] = std::max<int>(high[c], p[c]);
        }
    }
    const int r = high[0] - low[0], g = high[1] - low[1], b = high[2] - low[2];
    // On equal ranges blue goes before green and green before red: ranges of 10, 10 and 4 give 10
    // and channel 1.
    return {std::max({r, g, b}), (b >= r && b >= g) ? 2u : (g >= r ? 1u : 0u)};
}

std::optional<CoverAccents> reference_accents(const lib::image::RgbImage& picture) {
    RefBox pixels(std::size_t{picture.width} * picture.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = {picture.pixels[i * 3], picture.pixels[i * 3 + 1], picture.pixels[i * 3 + 2]};
    }
    const double total = static_cast<double>(pixels.size());
    std::vector<RefBox> boxes{std::move(pixels)};
    while (boxes.size() < 8) {
        std::optional<std::size_t> widest;
        std::pair<int, std::size_t> widest_spread;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto spread = reference_spread(boxes[i]);
            // A box of one pixel or one colour cannot be split, so a picture of few colours may
            // end with fewer than eight boxes. Of equally wide boxes the last wins.
            if (boxes[i].size() >= 2 && spread.first > 0 &&
                (!widest || spread.first >= widest_spread.first)) {
                widest = i;
                widest_spread = spread;
            }
        }
        if (!widest)
            break;
        RefBox box = std::move(boxes[*widest]);
        // The last box fills the gap, which changes the order of the boxes and so who wins later
        // ties. The test avoids moving a box onto itself.
        if (*widest + 1 != boxes.size())
            boxes[*widest] = std::move(boxes.back());
        boxes.pop_back();
        const std::size_t c = widest_spread.second;
        // std::sort does not keep the order of equal keys, so which tied pixels fall in which half
        // depends on the algorithm; a stable sort here could fill the halves differently.
        std::sort(box.begin(), box.end(),
                  [c](const RefPixel& a, const RefPixel& b) { return a[c] < b[c]; });
        // An odd box gives its extra pixel to the upper half: 5 become 2 and 3. With at least two
        // pixels neither half is empty.
        const auto half = static_cast<std::ptrdiff_t>(box.size() / 2);
        boxes.emplace_back(box.begin(), box.begin() + half);
        boxes.emplace_back(box.begin() + half, box.end());
    }
    std::optional<Rgb> chosen;
    double best = 0;
    for (const auto& box : boxes) {
        std::array<std::uint64_t, 3> sum{};
        for (const auto& p : box) {
            for (std::size_t c = 0; c < 3; ++c)
                sum[c] += p[c];
        }
        const Rgb colour{static_cast<std::uint8_t>(sum[0] / box.size()),
                         static_cast<std::uint8_t>(sum[1] / box.size()),
                         static_cast<std::uint8_t>(sum[2] / box.size())};
        const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
        const double v = std::max({r, g, b});
        const double s = v == 0 ? 0 : (v - std::min({r, g, b})) / v;
        // Dark and greyish averages are no accents: (200, 180, 180) is bright enough, but its
        // saturation is 20 / 200 = 0.1.
        if (v < 0.2 || s < 0.2)
            continue;
        // A pure red box with a quarter of the pixels scores (0.5 + 0.5) * 1 * 0.5 = 0.5.
        const double score = (0.5 * v + 0.5) * s * std::sqrt(box.size() / total);
        if (!chosen || score >= best) {
            chosen = colour;
            best = score;
        }
    }
    if (!chosen)
        return std::nullopt;
    return CoverAccents{accent_text(adjust_accent_contrast(*chosen, {0xff, 0xff, 0xff})),
                        accent_text(adjust_accent_contrast(*chosen, {0x12, 0x12, 0x12}))};
}

// A 64 x 64 picture (kept as it is by the reduction) of seeded noise: `levels` values a channel,
// so that many pixels tie on the channel a box is sorted by.
lib::image::RgbImage noise_picture(unsigned seed, int levels) {
    auto picture = testing::flat_picture(64, 64, 0, 0, 0);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, levels - 1);
    for (auto& byte : picture.pixels) {
        // Spreads the levels over 0 to 255: three give 0, 127 and 255. levels must be at least 2,
        // or this divides by zero.
        byte = static_cast<std::uint8_t>(level(random) * 255 / (levels - 1));
    }
    return picture;
}

TEST(CoverAccents, MedianCutMatchesThePlainRulesOnTiedAndVariedPixels) {
    int with_accent = 0;
    for (const int levels : {2, 3, 5, 17, 256}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const auto picture = noise_picture(seed * 7919 + levels, levels);
            const auto expected = reference_accents(picture);
            with_accent += expected.has_value();
            EXPECT_EQ(extract_cover_accents(picture), expected)
                << "levels " << levels << ", seed " << seed;
        }
    }
    // Two empty results also count as equal, so more than half of the 200 pictures must yield an
    // accent.
    EXPECT_GT(with_accent, 100) << "the pictures exercise the choice, not only its absence";
}

}  // namespace
}  // namespace zuno::core::covers
