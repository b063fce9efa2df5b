/*
 * Resampling splits the RGB picture into three single-channel planes, scales each as a grey image
 * with one shared libswscale context, and interleaves the results. Empty sizes are refused and an
 * unchanged size returns a copy, both before a context is made. Planes have padded rows while
 * pictures keep their own stride, so each buffer must be walked with the stride that belongs to
 * it.
 */
#include "lib/swscale/resample.hpp"

#include <array>
#include <memory>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

namespace zuno::core::lib::swscale {
namespace {

struct ContextFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using Context = std::unique_ptr<SwsContext, ContextFree>;

// Planes are padded to a multiple of 32 bytes a row, the alignment libswscale prefers.
constexpr std::size_t aligned(std::size_t width) {
    // A width of 100 gives 131 / 32 = 4 blocks, so 128; a width of 128 stays 128.
    return (width + 31) / 32 * 32;
}

struct Plane {
    // Declared before `bytes`, whose initialiser reads it: members are initialised in declaration
    // order.
    std::size_t stride = 0;
    std::vector<std::uint8_t> bytes;
    Plane(std::size_t width, std::size_t height) : stride(aligned(width)), bytes(stride * height) {}
};

}  // namespace

std::expected<image::RgbImage, std::string> resample(const image::RgbImage& picture,
                                                     std::uint32_t width, std::uint32_t height,
                                                     Filter filter) {
    if (picture.width == 0 || picture.height == 0 || width == 0 || height == 0)
        return std::unexpected(std::string("a picture without pixels cannot be resampled"));
    if (width == picture.width && height == picture.height)
        return picture;
    // For Lanczos the first value sets the width of the filter, here 3; the area filter is given
    // no parameters.
    double params[2] = {3.0, SWS_PARAM_DEFAULT};
    const int flags = (filter == Filter::Lanczos3 ? SWS_LANCZOS : SWS_AREA) | SWS_ACCURATE_RND |
                      SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    // Grey on both sides means no colour conversion: each channel's bytes are only scaled.
    Context context(sws_getContext(
        static_cast<int>(picture.width), static_cast<int>(picture.height), AV_PIX_FMT_GRAY8,
        static_cast<int>(width), static_cast<int>(height), AV_PIX_FMT_GRAY8, flags, nullptr,
        nullptr, filter == Filter::Lanczos3 ? params : nullptr));
    if (!context)
        return std::unexpected(std::string("libswscale refused the sizes"));

    // Split once into three planes, scale each, and interleave once.
    std::array<Plane, 3> sources{Plane(picture.width, picture.height),
                                 Plane(picture.width, picture.height),
                                 Plane(picture.width, picture.height)};
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.pixels.data() + picture.stride() * y;
        std::uint8_t* r = sources[0].bytes.data() + sources[0].stride * y;
        std::uint8_t* g = sources[1].bytes.data() + sources[1].stride * y;
        std::uint8_t* b = sources[2].bytes.data() + sources[2].stride * y;
        // Fills the first `width` bytes of each plane row; the padding after them stays zero.
        for (std::size_t x = 0; x < picture.width; ++x) {
            r[x] = in[x * 3];
            g[x] = in[x * 3 + 1];
            b[x] = in[x * 3 + 2];
        }
    }
    std::array<Plane, 3> targets{Plane(width, height), Plane(width, height), Plane(width, height)};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // libswscale takes arrays of four planes, of which a grey picture uses just the first.
        const std::uint8_t* src_planes[4] = {sources[channel].bytes.data(), nullptr, nullptr,
                                             nullptr};
        const int src_strides[4] = {static_cast<int>(sources[channel].stride), 0, 0, 0};
        std::uint8_t* dst_planes[4] = {targets[channel].bytes.data(), nullptr, nullptr, nullptr};
        const int dst_strides[4] = {static_cast<int>(targets[channel].stride), 0, 0, 0};
        // Starting at row 0 with the full height makes each call a whole picture, so the same
        // context can serve the next channel.
        const int rows = sws_scale(context.get(), src_planes, src_strides, 0,
                                   static_cast<int>(picture.height), dst_planes, dst_strides);
        // sws_scale returns the number of rows it wrote; a negative error code fails this test
        // too.
        if (rows != static_cast<int>(height))
            return std::unexpected(std::string("libswscale did not fill the picture"));
    }
    image::RgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(out.stride() * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* r = targets[0].bytes.data() + targets[0].stride * y;
        const std::uint8_t* g = targets[1].bytes.data() + targets[1].stride * y;
        const std::uint8_t* b = targets[2].bytes.data() + targets[2].stride * y;
        std::uint8_t* row = out.pixels.data() + out.stride() * y;
        // Pixel 2 fills bytes 6, 7 and 8 of the row. Stopping at `width` leaves the padding of the
        // planes behind.
        for (std::size_t x = 0; x < width; ++x) {
            row[x * 3] = r[x];
            row[x * 3 + 1] = g[x];
            row[x * 3 + 2] = b[x];
        }
    }
    return out;
}

}  // namespace zuno::core::lib::swscale
