/*
 * A picture whose buffer matches its size is handed row by row to libjpeg, which writes into
 * memory it allocates, and the result is copied into a string. The library's errors jump back into
 * create or compress, which then return false. OutputBuffer and Compress live in encode_jpeg,
 * outside the jump, so their destructors run on success and failure alike.
 */
#include "lib/jpeg/jpeg_encoder.hpp"

#include <cstdlib>

#include "lib/jpeg/jpeg_error.hpp"

namespace zuno::core::lib::jpeg {
namespace {

// The buffer libjpeg grows with malloc; freed by its owner after the bytes are copied out.
struct OutputBuffer {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~OutputBuffer() { std::free(data); }
};

struct Compress {
    jpeg_compress_struct info{};
    JpegError error;
    // Set by encode_jpeg only once create has succeeded, so a failed create is not followed by a
    // destroy.
    bool created = false;
    ~Compress() {
        if (created)
            jpeg_destroy_compress(&info);
    }
};

bool create(jpeg_compress_struct& info, JpegError& error) {
    if (setjmp(error.jump))
        return false;
    jpeg_create_compress(&info);
    return true;
}

// Holds no C++ object with a destructor: libjpeg leaves it with longjmp.
bool compress(jpeg_compress_struct& info, JpegError& error, const image::RgbImage& picture,
              int quality, OutputBuffer& out) {
    if (setjmp(error.jump))
        return false;
    jpeg_mem_dest(&info, &out.data, &out.size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality follows. Its TRUE keeps the quantisation tables within baseline's 8-bit
    // range.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = picture.stride();
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as mutable pointers but only reads them.
        JSAMPROW row = const_cast<JSAMPLE*>(picture.pixels.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::expected<std::string, std::string> encode_jpeg(const image::RgbImage& picture, int quality) {
    // compress reads the rows by stride without further checks, so a buffer of another length is
    // refused here.
    if (picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() != picture.stride() * picture.height) {
        return std::unexpected(std::string("the picture has no pixels to encode"));
    }
    Compress c;
    install_jpeg_error(reinterpret_cast<jpeg_common_struct*>(&c.info), c.error);
    if (!create(c.info, c.error))
        return std::unexpected(std::string(c.error.message));
    c.created = true;
    OutputBuffer out;
    if (!compress(c.info, c.error, picture, quality, out))
        return std::unexpected(std::string(c.error.message));
    return std::string(reinterpret_cast<const char*>(out.data), out.size);
}

}  // namespace zuno::core::lib::jpeg
