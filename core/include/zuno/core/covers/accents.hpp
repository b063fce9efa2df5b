#pragma once
// The two accent colours of a cover: the most vivid, most present colour of the picture, pushed
// until it reads on white (`light`) and on the dark surface #121212 (`dark`).
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::covers {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb&) const = default;
};

// Both as "#rrggbb", lowercase.
struct CoverAccents {
    std::string light;
    std::string dark;

    bool operator==(const CoverAccents&) const = default;
};

// "#rrggbb" in lowercase hexadecimal.
std::string accent_text(Rgb colour);

// Nothing for a picture without a colour vivid enough (grey, black, white, washed out). The
// picture is reduced to at most 64 pixels a side by area averaging, split into at most eight
// boxes by median cut, and the best-scoring box average is adjusted for each background.
std::optional<CoverAccents> extract_cover_accents(const lib::image::RgbImage& picture);

// `colour` moved in HSV, 0.02 a step (value down on a light background, else value up and then
// saturation down), until its WCAG contrast against `background` is at least 4.5, or for at most
// 200 steps.
Rgb adjust_accent_contrast(Rgb colour, Rgb background);

}  // namespace zuno::core::covers
