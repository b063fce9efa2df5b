// The accent colour of a picture: area reduction, median cut, and the vivid-and-present score.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "lib/swscale/resample.hpp"
#include "zuno/core/covers/accents.hpp"

namespace zuno::core::covers {
namespace {

// The longer side is scaled to this length, which bounds the work at 64 by 64, or 4096 pixels,
// whatever the picture's size.
constexpr double kReducedSide = 64.0;
constexpr std::size_t kMaxBoxes = 8;
constexpr double kMinimumValue = 0.2;
constexpr double kMinimumSaturation = 0.2;
// The surfaces against which the two returned accents are adjusted, light first and dark second.
constexpr Rgb kLightSurface{0xff, 0xff, 0xff};
constexpr Rgb kDarkSurface{0x12, 0x12, 0x12};

// A pixel packed as red | green << 8 | blue << 16: sorting four-byte words by one channel makes
// the same comparisons, and so the same order, as sorting three-byte arrays.
using Pixel = std::uint32_t;
using Box = std::vector<Pixel>;

constexpr int channel_of(Pixel p, std::size_t c) {
    return static_cast<int>((p >> (8 * c)) & 0xff);
}

// Keeps very thin pictures from vanishing: at 1000 by 5 the ratio is 0.064, the short side scales
// to 0.32 and rounds to 0, so 1 is used.
std::uint32_t reduced_side(std::uint32_t side, double ratio) {
    const double scaled = std::round(side * ratio);
    return scaled < 1 ? 1 : static_cast<std::uint32_t>(scaled);
}

struct Spread {
    int range = 0;
    std::size_t channel = 0;
};

// Finds the channel with the widest range, which is where a cut separates the colours best. On
// equal ranges blue wins over green, and green over red.
Spread spread_of(const Box& box) {
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (const Pixel p : box) {
        for (std::size_t c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel_of(p, c));
            high[c] = std::max(high[c], channel_of(p, c));
        }
    }
    const int r = high[0] - low[0], g = high[1] - low[1], b = high[2] - low[2];
    Spread out;
    out.range = std::max({r, g, b});
    out.channel = (b >= r && b >= g) ? 2 : (g >= r ? 1 : 0);
    return out;
}

// A box with its spread, measured once when the box is made.
struct SpreadBox {
    // Must stay declared before spread: members are initialised in declaration order, and spread
    // is measured from pixels.
    Box pixels;
    Spread spread;
    explicit SpreadBox(Box box) : pixels(std::move(box)), spread(spread_of(pixels)) {}
};

// Splits the widest box in two until there are eight boxes or nothing can be split. Ties go to
// the box that stands later in the list.
std::vector<SpreadBox> median_cut(Box first) {
    std::vector<SpreadBox> boxes;
    // Each round removes one box and adds two, so the list grows by one, never passes eight and is
    // not reallocated.
    boxes.reserve(kMaxBoxes);
    boxes.emplace_back(std::move(first));
    while (boxes.size() < kMaxBoxes) {
        std::optional<std::size_t> widest;
        Spread widest_spread;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].pixels.size() < 2)
                continue;
            const Spread& spread = boxes[i].spread;
            // A range of zero means all pixels share one colour, so cutting the box would only
            // give two equal averages.
            if (spread.range > 0 && (!widest || spread.range >= widest_spread.range)) {
                widest = i;
                widest_spread = spread;
            }
        }
        if (!widest)
            break;
        // Taken out before its slot is reused below; the range and channel were already copied
        // into widest_spread.
        Box box = std::move(boxes[*widest].pixels);
        // The last box fills the gap, which changes the order: cutting A in [A, B, C] leaves [C,
        // B], then the halves are appended. Since ties depend on position, another way of removing
        // could change the chosen accent. The test avoids moving a box onto itself.
        if (*widest + 1 != boxes.size())
            boxes[*widest] = std::move(boxes.back());
        boxes.pop_back();
        const std::size_t c = widest_spread.channel;
        std::sort(box.begin(), box.end(),
                  [c](Pixel a, Pixel b) { return channel_of(a, c) < channel_of(b, c); });
        // Cuts by pixel count, not by colour value: five pixels become two and three. With at
        // least two pixels, neither half is empty.
        const auto half = static_cast<std::ptrdiff_t>(box.size() / 2);
        boxes.emplace_back(Box(box.begin(), box.begin() + half));
        boxes.emplace_back(Box(box.begin() + half, box.end()));
    }
    return boxes;
}

// Needs a box with at least one pixel, which median_cut keeps true. The division drops the
// fraction, so 10 and 13 average to 11.
Rgb average_of(const Box& box) {
    std::array<std::uint64_t, 3> sum{};
    for (const Pixel p : box) {
        for (std::size_t c = 0; c < 3; ++c)
            sum[c] += static_cast<std::uint64_t>(channel_of(p, c));
    }
    const std::uint64_t n = box.size();
    return Rgb{static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
               static_cast<std::uint8_t>(sum[2] / n)};
}

}  // namespace

// Gives nothing for an empty picture, a failed reduction, or a picture whose boxes are all too
// dark or too grey.
std::optional<CoverAccents> extract_cover_accents(const lib::image::RgbImage& picture) {
    if (picture.width == 0 || picture.height == 0)
        return std::nullopt;
    // The smaller ratio makes both sides fit. It may exceed 1, so a 32 by 16 picture is enlarged
    // to 64 by 32.
    const double ratio = std::min(kReducedSide / picture.width, kReducedSide / picture.height);
    auto reduced =
        lib::swscale::resample(picture, reduced_side(picture.width, ratio),
                               reduced_side(picture.height, ratio), lib::swscale::Filter::Area);
    if (!reduced)
        return std::nullopt;

    Box pixels(std::size_t{reduced->width} * reduced->height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = Pixel{reduced->pixels[i * 3]} | Pixel{reduced->pixels[i * 3 + 1]} << 8 |
                    Pixel{reduced->pixels[i * 3 + 2]} << 16;
    }
    // Taken before pixels is moved into median_cut, after which its size could no longer be relied
    // on.
    const double total = static_cast<double>(pixels.size());

    std::optional<Rgb> chosen;
    double best_score = 0;
    for (const SpreadBox& cut : median_cut(std::move(pixels))) {
        const Box& box = cut.pixels;
        const Rgb colour = average_of(box);
        const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
        const double v = std::max({r, g, b});
        const double s = v == 0 ? 0 : (v - std::min({r, g, b})) / v;
        if (v < kMinimumValue || s < kMinimumSaturation)
            continue;
        // The square root softens the weight of area: a fully vivid box (v and s both 1) with a
        // quarter of the pixels scores 0.5, while one with v 0.6, s 0.5 and three quarters scores
        // about 0.35.
        const double score = (0.5 * v + 0.5) * s * std::sqrt(box.size() / total);
        // On equal scores the later box wins, so the outcome depends on the order median_cut
        // leaves.
        if (!chosen || score >= best_score) {
            chosen = colour;
            best_score = score;
        }
    }
    if (!chosen)
        return std::nullopt;
    // Both accents start from the same colour; the first is darkened as needed for white, the
    // second lightened for the dark surface.
    return CoverAccents{accent_text(adjust_accent_contrast(*chosen, kLightSurface)),
                        accent_text(adjust_accent_contrast(*chosen, kDarkSurface))};
}

}  // namespace zuno::core::covers
