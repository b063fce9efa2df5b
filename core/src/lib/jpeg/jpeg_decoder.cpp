/*
 * A JPEG passes through create, read_header and read_scanlines, each of which sets its own jump
 * point, because a jump buffer is dead once the function that filled it returns. They report
 * failure as false, and decode_jpeg then copies the text out of JpegError. Between header and
 * scanlines it checks the budget and allocates the output. CMYK pictures take a detour through a
 * four-channel buffer that cmyk_to_rgb folds into RGB.
 */
#include "lib/jpeg/jpeg_decoder.hpp"

#include <vector>

#include "lib/jpeg/jpeg_error.hpp"

namespace zuno::core::lib::jpeg {
namespace {

struct JpegHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;
    bool cmyk = false;
};

// Each of these holds no C++ object with a destructor: libjpeg leaves them with longjmp.
bool read_header(jpeg_decompress_struct& info, JpegError& error, const std::uint8_t* data,
                 std::size_t size, std::uint64_t max_alloc, JpegHeader& header) {
    if (setjmp(error.jump))
        return false;
    // info.mem exists only after jpeg_create_decompress, so the cap cannot be set sooner.
    info.mem->max_memory_to_use = static_cast<long>(max_alloc);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    header.width = info.image_width;
    header.height = info.image_height;
    header.components = static_cast<std::uint32_t>(info.num_components);
    header.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not into RGB, so both leave as CMYK. Set after
    // jpeg_read_header, which writes its own default here.
    info.out_color_space = header.cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

bool read_scanlines(jpeg_decompress_struct& info, JpegError& error, std::uint8_t* out,
                    std::size_t stride) {
    if (setjmp(error.jump))
        return false;
    jpeg_start_decompress(&info);
    // jpeg_read_scanlines advances output_scanline, which both picks the row and ends the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool create(jpeg_decompress_struct& info, JpegError& error) {
    if (setjmp(error.jump))
        return false;
    jpeg_create_decompress(&info);
    return true;
}

struct Decompress {
    jpeg_decompress_struct info{};
    JpegError error;
    bool created = false;
    ~Decompress() {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// Adobe CMYK, stored inverted: each colour is its channel scaled by K.
void cmyk_to_rgb(const std::vector<std::uint8_t>& cmyk, image::RgbImage& picture) {
    const std::size_t pixels = std::size_t{picture.width} * picture.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        // A K of 255 leaves a colour as it is and 0 makes it black; a channel of 200 with a K of
        // 128 gives 25600 / 255 = 100.
        const unsigned k = cmyk[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c)
            picture.pixels[i * 3 + c] = static_cast<std::uint8_t>(cmyk[i * 4 + c] * k / 255);
    }
}

}  // namespace

std::expected<image::RgbImage, std::string> decode_jpeg(std::span<const std::uint8_t> bytes,
                                                        const image::PixelBudget& budget) {
    Decompress d;
    // Must come before create, as jpeg_create_decompress can already fail and needs the error
    // manager to jump.
    install_jpeg_error(reinterpret_cast<jpeg_common_struct*>(&d.info), d.error);
    if (!create(d.info, d.error))
        return std::unexpected(std::string(d.error.message));
    d.created = true;

    JpegHeader header;
    if (!read_header(d.info, d.error, bytes.data(), bytes.size(), budget.max_alloc, header))
        return std::unexpected(std::string(d.error.message));
    // A CMYK picture of 1000 by 1000 pixels counts as 4,000,000 bytes and a grey one as 3,000,000,
    // since the output has three channels.
    if (auto refused =
            image::exceeds_budget(budget, header.width, header.height, header.components)) {
        return std::unexpected(std::move(*refused));
    }

    image::RgbImage picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.resize(picture.stride() * picture.height);
    if (!header.cmyk) {
        if (!read_scanlines(d.info, d.error, picture.pixels.data(), picture.stride()))
            return std::unexpected(std::string(d.error.message));
        return picture;
    }
    std::vector<std::uint8_t> cmyk(std::size_t{picture.width} * 4 * picture.height);
    if (!read_scanlines(d.info, d.error, cmyk.data(), std::size_t{picture.width} * 4))
        return std::unexpected(std::string(d.error.message));
    cmyk_to_rgb(cmyk, picture);
    return picture;
}

}  // namespace zuno::core::lib::jpeg
