// The contrast step of the accent colours, in HSV with hue fixed.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "zuno/core/covers/accents.hpp"

namespace zuno::core::covers {
namespace {

constexpr double kMinimumContrast = 4.5;
constexpr double kStep = 0.02;
// Enough to cross both scales: value and saturation each span 1, about 50 steps of 0.02, so some
// 100 steps lead from black to white.
constexpr int kMaxSteps = 200;

// Undoes the sRGB curve, because luminance must be summed from linear light and not from stored
// channel values.
double linear_channel(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour) {
    return 0.2126 * linear_channel(colour.r) + 0.7152 * linear_channel(colour.g) +
           0.0722 * linear_channel(colour.b);
}

struct Hsv {
    double h = 0;
    double s = 0;
    double v = 0;
};

// Hue is in degrees from 0 up to 360. Greys have no hue and keep 0, which also avoids dividing by
// a zero chroma.
Hsv to_hsv(Rgb colour) {
    const double r = colour.r / 255.0;
    const double g = colour.g / 255.0;
    const double b = colour.b / 255.0;
    const double max = std::max({r, g, b});
    const double chroma = max - std::min({r, g, b});
    Hsv out;
    out.v = max;
    if (chroma != 0) {
        if (max == r) {
            // fmod keeps the sign, so reds leaning to blue come out negative: (255, 0, 128) gives
            // about -0.5, which becomes 5.5 and a hue near 330.
            double sector = std::fmod((g - b) / chroma, 6.0);
            if (sector < 0)
                sector += 6.0;
            out.h = 60.0 * sector;
        } else if (max == g) {
            out.h = 60.0 * ((b - r) / chroma + 2.0);
        } else {
            out.h = 60.0 * ((r - g) / chroma + 4.0);
        }
    }
    out.s = max == 0 ? 0 : chroma / max;
    return out;
}

std::uint8_t to_channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::round(value * 255.0), 0.0, 255.0));
}

Rgb from_hsv(const Hsv& hsv) {
    const double chroma = hsv.v * hsv.s;
    const double x = chroma * (1.0 - std::fabs(std::fmod(hsv.h / 60.0, 2.0) - 1.0));
    const double m = hsv.v - chroma;
    double r = 0, g = 0, b = 0;
    // Sector 5 falls to the default. At hue 330, x is half the chroma, so red is full and blue
    // half, matching the example in to_hsv.
    switch (static_cast<int>(std::floor(std::fmod(hsv.h, 360.0) / 60.0))) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    return Rgb{to_channel(r + m), to_channel(g + m), to_channel(b + m)};
}

}  // namespace

std::string accent_text(Rgb colour) {
    return fmt::format("#{:02x}{:02x}{:02x}", colour.r, colour.g, colour.b);
}

// Moves the colour in small steps until it stands out enough. The first pass tests the colour as
// given, so one that already fits is returned without a trip through HSV.
Rgb adjust_accent_contrast(Rgb colour, Rgb background) {
    const double lb = luminance(background);
    Hsv hsv = to_hsv(colour);
    Rgb current = colour;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double l = luminance(current);
        const double ratio = (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05);
        if (ratio >= kMinimumContrast)
            return current;
        // On a light background the colour darkens. On a dark one it brightens first, and once
        // value is full it fades towards white: pure blue already has full value, so losing
        // saturation is its one way to gain luminance.
        if (lb > 0.5) {
            hsv.v = std::max(hsv.v - kStep, 0.0);
        } else if (hsv.v < 1.0) {
            hsv.v = std::min(hsv.v + kStep, 1.0);
        } else {
            hsv.s = std::max(hsv.s - kStep, 0.0);
        }
        // Rebuilt from the unrounded hsv on each step, so rounding to bytes does not add up.
        current = from_hsv(hsv);
    }
    // Reached when the steps run out; this last colour may still be below the wanted ratio.
    return current;
}

}  // namespace zuno::core::covers
