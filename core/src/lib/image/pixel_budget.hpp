#pragma once
// The bounds a decoder checks from a picture's header, before any pixel memory is taken.
#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace zuno::core::lib::image {

struct PixelBudget {
    std::uint32_t max_side = 0;   // the largest width and the largest height
    std::uint64_t max_alloc = 0;  // the most bytes the decoded picture may take
};

// Why a picture of `width` × `height` at `bytes_per_pixel` is refused, or nothing. The bytes per
// pixel are the larger of the picture's own layout and the RGB output's three.
inline std::optional<std::string> exceeds_budget(const PixelBudget& budget, std::uint64_t width,
                                                 std::uint64_t height,
                                                 std::uint64_t bytes_per_pixel) {
    if (width == 0 || height == 0)
        return std::string("the image has no pixels");
    if (width > budget.max_side || height > budget.max_side) {
        return fmt::format("the image is {} x {} pixels, over the {}-pixel limit", width, height,
                           budget.max_side);
    }
    const std::uint64_t bytes = width * height * (bytes_per_pixel < 3 ? 3 : bytes_per_pixel);
    if (bytes > budget.max_alloc) {
        return fmt::format("decoding needs {} bytes, over the {} byte limit", bytes,
                           budget.max_alloc);
    }
    return std::nullopt;
}

}  // namespace zuno::core::lib::image
