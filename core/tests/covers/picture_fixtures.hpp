#pragma once
// Pictures for the cover tests, made at test time with ffmpeg (and Debian's python for the few
// hand-built files), in a temporary folder removed at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuno/core/lib/image/rgb_image.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::covers::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One frame of the lavfi `source` ("color=c=red:s=300x200", "testsrc2=s=64x64") for the file
// `name`, whose extension picks the format unless `options` say otherwise.
struct Picture {
    std::string name;
    std::string source;
    std::string options = "";
};

class PictureMaker {
  public:
    const std::filesystem::path& folder() const { return folder_.path(); }

    // The picture written to the folder; its bytes. Throws when ffmpeg fails, so a missing tool
    // fails the test instead of skipping it.
    std::string make(const std::string& name, const std::string& source,
                     const std::string& options = "") const {
        return make_all({{name, source, options}}).at(name);
    }

    // Several pictures from one ffmpeg run, each the same bytes as `make` writes, by name: a
    // start of ffmpeg costs more than making a small picture.
    std::map<std::string, std::string> make_all(const std::vector<Picture>& pictures) const {
        std::string inputs;
        std::string outputs;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = pictures[i];
            // RGB from the start: the sources' default YUV 4:2:0 would round odd sizes.
            const std::string graph = p.source.find("format=") == std::string::npos
                                          ? p.source + ",format=rgb24"
                                          : p.source;
            inputs += " -f lavfi -i '" + graph + "'";
            outputs += " -map " + std::to_string(i) + " -frames:v 1 -update 1 " + p.options + " '" +
                       (folder_ / p.name).string() + "'";
        }
        const std::string command =
            "ffmpeg -nostdin -v error -y" + inputs + outputs + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ffmpeg could not make the pictures: " + command);
        std::map<std::string, std::string> made;
        for (const Picture& p : pictures)
            made[p.name] = read_bytes(folder_ / p.name);
        return made;
    }

    // Runs a Python program (Debian's interpreter) in the folder; its standard output is the
    // file's bytes.
    std::string python(const std::string& name, const std::string& program) const {
        const auto script = folder_ / (name + ".py");
        write_bytes(script, program);
        const auto path = folder_ / name;
        const std::string command =
            "/usr/bin/python3 '" + script.string() + "' > '" + path.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("python could not make " + name);
        return read_bytes(path);
    }

  private:
    zuno::testing::TempFolder folder_{"zuno-cover-pictures"};
};

// A picture of one colour.
inline lib::image::RgbImage flat_picture(std::uint32_t width, std::uint32_t height, std::uint8_t r,
                                         std::uint8_t g, std::uint8_t b) {
    lib::image::RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(picture.stride() * height);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
        picture.pixels[i] = r;
        picture.pixels[i + 1] = g;
        picture.pixels[i + 2] = b;
    }
    return picture;
}

// The first `count` pixels (in row order) of `picture` set to one colour.
inline void paint_first(lib::image::RgbImage& picture, std::size_t count, std::uint8_t r,
                        std::uint8_t g, std::uint8_t b) {
    for (std::size_t i = 0; i < count; ++i) {
        picture.pixels[i * 3] = r;
        picture.pixels[i * 3 + 1] = g;
        picture.pixels[i * 3 + 2] = b;
    }
}

// A PNG of 4 × 4 red pixels whose header claims `width` × `height`, with valid checksums.
inline const char* kPngWithClaimedSize = R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
w, h = 60000, 60000
rows = b''.join(b'\x00' + b'\xff\x00\x00' * 4 for _ in range(4))
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
)";

// A valid 4 × 4 PNG carrying a zTXt chunk of 50 KB that inflates to 50 MB.
inline const char* kPngWithTextBomb = R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = b''.join(b'\x00' + b'\xff\x00\x00' * 4 for _ in range(4))
text = b'Comment\x00\x00' + zlib.compress(b'a' * (50 * 1024 * 1024), 9)
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 4, 8, 2, 0, 0, 0))
    + chunk(b'zTXt', text) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
)";

// `jpeg` with the frame header's height and width replaced.
inline std::string with_jpeg_size(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xff);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xff);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header in the JPEG");
}

}  // namespace zuno::core::covers::testing
