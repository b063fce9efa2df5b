#include "lib/png/png_decoder.hpp"

#include <csetjmp>
#include <cstring>
#include <string_view>
#include <vector>

#include <png.h>

namespace zuno::core::lib::png {
namespace {

// What the callbacks share with the decoder: the input, the error text and whether a chunk hit
// the allocation cap. Plain data only: libpng leaves its calls with longjmp.
struct PngSession {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    char message[256] = {};
    char last_warning[256] = {};
    bool over_chunk_cap = false;
};

void set_message(PngSession& session, const char* text) {
    std::strncpy(session.message, text ? text : "unknown libpng error",
                 sizeof(session.message) - 1);
}

void on_error(png_structp png, png_const_charp text) {
    set_message(*static_cast<PngSession*>(png_get_error_ptr(png)), text);
    png_longjmp(png, 1);
}

// libpng drops a chunk over the cap with a warning ("chunk data is too large", or "truncated"
// for a compressed text chunk whose text would pass it); the picture is refused then.
void on_warning(png_structp png, png_const_charp text) {
    auto& session = *static_cast<PngSession*>(png_get_error_ptr(png));
    const std::string_view warning = text ? text : "";
    std::strncpy(session.last_warning, warning.data(), sizeof(session.last_warning) - 1);
    const bool text_chunk = warning.starts_with("zTXt") || warning.starts_with("iTXt");
    if (warning.ends_with("chunk data is too large") ||
        (text_chunk && warning.ends_with("truncated"))) {
        session.over_chunk_cap = true;
        set_message(session, text);
    }
}

void on_read(png_structp png, png_bytep out, png_size_t length) {
    auto& session = *static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > session.size - session.offset)
        png_error(png, "the data ends inside the image");
    std::memcpy(out, session.data + session.offset, length);
    session.offset += length;
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::uint32_t bytes_per_pixel = 0;  // of the picture's own layout
};

// Reads the header and sets the transformations to 8-bit RGB. Holds no C++ object with a
// destructor: libpng leaves it with longjmp.
bool read_header(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    std::uint32_t channels = 3;
    switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
            channels = transparency ? 2 : 1;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            channels = 2;
            break;
        case PNG_COLOR_TYPE_PALETTE:
        case PNG_COLOR_TYPE_RGB:
            channels = transparency ? 4 : 3;
            break;
        default:
            channels = 4;
    }
    header.bytes_per_pixel = channels * (depth == 16 ? 2 : 1);

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{header.width} * 3)
        png_error(png, "the image does not convert to 8-bit RGB");
    return true;
}

bool read_rows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// libpng's error, with the warning before it that tells why (a refused IHDR names the user
// limit it broke only in a warning).
std::string failure_text(const PngSession& session) {
    std::string text = session.message;
    if (session.last_warning[0] != '\0' && !session.over_chunk_cap)
        text += std::string(" (") + session.last_warning + ")";
    return text;
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

std::expected<image::RgbImage, std::string> decode_png(std::span<const std::uint8_t> bytes,
                                                       const image::PixelBudget& budget) {
    PngSession session;
    session.data = bytes.data();
    session.size = bytes.size();
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
    if (!read.png)
        return std::unexpected(std::string("libpng could not start"));
    read.info = png_create_info_struct(read.png);
    if (!read.info)
        return std::unexpected(std::string("libpng could not start"));
    png_set_user_limits(read.png, budget.max_side, budget.max_side);
    png_set_chunk_malloc_max(read.png, kChunkAllocationCap);
    png_set_chunk_cache_max(read.png, 1000);
    png_set_read_fn(read.png, &session, on_read);

    PngHeader header;
    if (!read_header(read.png, read.info, header))
        return std::unexpected(failure_text(session));
    if (session.over_chunk_cap)
        return std::unexpected(std::string(session.message));
    if (auto refused =
            image::exceeds_budget(budget, header.width, header.height, header.bytes_per_pixel)) {
        return std::unexpected(std::move(*refused));
    }

    image::RgbImage picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.resize(picture.stride() * picture.height);
    std::vector<png_bytep> rows(picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        rows[y] = picture.pixels.data() + picture.stride() * y;
    if (!read_rows(read.png, rows.data()))
        return std::unexpected(failure_text(session));
    if (session.over_chunk_cap)
        return std::unexpected(std::string(session.message));
    return picture;
}

}  // namespace zuno::core::lib::png
