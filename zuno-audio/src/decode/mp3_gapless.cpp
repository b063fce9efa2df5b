/*
 * Walks a cursor over the head of the file: past an ID3v2 tag, on to the first frame header, over
 * the side information to the Xing or Info tag, then over its optional fields to the encoder's
 * extension. Bounds are checked before each stage reads, and a head that ends too early gives
 * nothing.
 */
#include "decode/mp3_gapless.hpp"

#include <cstring>

namespace zuno::audio::decode {

std::optional<Mp3Gapless> read_mp3_gapless(std::span<const std::uint8_t> head) {
    std::size_t pos = 0;
    if (head.size() >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
        // Seven bits count per byte: 00 00 02 01 gives 2 * 128 + 1 = 257. The size leaves out the
        // 10-byte header and the optional footer, both added below.
        const std::size_t size = (head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 |
                                 (head[8] & 0x7f) << 7 | (head[9] & 0x7f);
        pos = 10 + size + ((head[5] & 0x10) ? 10 : 0);
    }
    // The first frame header: 11 sync bits.
    while (pos + 4 <= head.size() && !(head[pos] == 0xff && (head[pos + 1] & 0xe0) == 0xe0)) {
        ++pos;
    }
    if (pos + 4 > head.size()) {
        return std::nullopt;
    }
    const bool mpeg1 = (head[pos + 1] & 0x18) == 0x18;
    const bool mono = (head[pos + 3] & 0xc0) == 0xc0;
    const std::size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    std::size_t tag = pos + 4 + side;
    if (tag + 8 > head.size() || (std::memcmp(head.data() + tag, "Xing", 4) != 0 &&
                                  std::memcmp(head.data() + tag, "Info", 4) != 0)) {
        return std::nullopt;
    }
    const std::uint32_t flags = static_cast<std::uint32_t>(head[tag + 4]) << 24 |
                                head[tag + 5] << 16 | head[tag + 6] << 8 | head[tag + 7];
    std::size_t lame = tag + 8;
    lame += (flags & 1) ? 4 : 0;    // frames
    lame += (flags & 2) ? 4 : 0;    // bytes
    lame += (flags & 4) ? 100 : 0;  // seek table
    lame += (flags & 8) ? 4 : 0;    // quality
    if (lame + 24 > head.size()) {
        return std::nullopt;
    }
    // The LAME extension: a 9-byte encoder string, then the delay and padding at offset 21.
    if (std::memcmp(head.data() + lame, "LAME", 4) != 0 &&
        std::memcmp(head.data() + lame, "Lavc", 4) != 0 &&
        std::memcmp(head.data() + lame, "Lavf", 4) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* p = head.data() + lame + 21;
    Mp3Gapless g;
    // Two 12-bit values share three bytes: 24 05 1C gives delay 0x240 = 576 and padding 0x51C =
    // 1308.
    g.delay = static_cast<std::uint32_t>(p[0] << 4 | p[1] >> 4);
    g.padding = static_cast<std::uint32_t>((p[1] & 0x0f) << 8 | p[2]);
    return g;
}

}  // namespace zuno::audio::decode
