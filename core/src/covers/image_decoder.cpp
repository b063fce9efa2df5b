/*
 * Wraps decode_image_limited as an ImageDecoder, the callable that the cover functions take as a
 * parameter.
 */
#include "zuno/core/covers/image_decoder.hpp"

#include "zuno/core/covers/decode_image.hpp"

namespace zuno::core::covers {

ImageDecoder limited_image_decoder() {
    return [](std::string_view bytes, const ImageLimits& limits) {
        return decode_image_limited(bytes, limits);
    };
}

}  // namespace zuno::core::covers
