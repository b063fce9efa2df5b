// Our Opus adapter: identification header checks, output gain, pre-skip and trims.
#include <gtest/gtest.h>

#include <opus/opus.h>

#include <cmath>
#include <cstring>

#include "decode/opus_stream_decoder.hpp"

namespace zuno::audio::decode {
namespace {

// Checks OpusStreamDecoder with identification headers put together byte by byte and with a packet
// encoded by libopus during the test. The headers cover what try_new accepts or refuses and the
// gain it reads. The packet then goes through decode_packet to check scaling and how many frames
// are left after trimming, and malformed packets check the errors.
std::vector<std::uint8_t> head(std::uint8_t channels, std::int16_t gain, std::uint8_t family,
                               std::size_t size = 19) {
    // Kept at 19 bytes or more so that the fixed offsets below stay in bounds; the resize at the
    // end cuts it to the size asked for. For size 18 the family byte is written and then lost.
    std::vector<std::uint8_t> h(std::max<std::size_t>(size, 19), 0);
    std::memcpy(h.data(), "OpusHead", 8);
    h[8] = 1;
    h[9] = channels;
    h[10] = 0x38;  // pre-skip 312, unused by the adapter
    h[11] = 0x01;
    h[12] = 0x80;  // 48000 Hz input rate
    h[13] = 0xbb;
    // The gain is stored low byte first in two's complement: -256 is 0xff00, which gives 0x00 here
    // and 0xff in the next byte.
    h[16] = static_cast<std::uint8_t>(gain & 0xff);
    h[17] = static_cast<std::uint8_t>((gain >> 8) & 0xff);
    h[18] = family;
    h.resize(size);
    return h;
}

// One 20 ms packet of a stereo tone, made by libopus's encoder.
std::vector<std::uint8_t> stereo_packet() {
    int err = 0;
    OpusEncoder* enc = opus_encoder_create(48000, 2, OPUS_APPLICATION_AUDIO, &err);
    // 20 ms at 48000 Hz is 960 frames, and two interleaved channels make 1920 samples. opus_encode
    // is given the count per channel, 960.
    std::vector<opus_int16> pcm(960 * 2);
    for (std::size_t i = 0; i < 960; ++i) {
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<opus_int16>(8000 * std::sin(i * 0.05));
    }
    std::vector<std::uint8_t> packet(4000);
    const int n =
        opus_encode(enc, pcm.data(), 960, packet.data(), static_cast<opus_int32>(packet.size()));
    opus_encoder_destroy(enc);
    // opus_encode returns a negative code on failure. Cast directly, that would become a huge
    // size; clamped to 0 it gives an empty packet, which the decoder refuses.
    packet.resize(static_cast<std::size_t>(std::max(n, 0)));
    return packet;
}

TEST(OpusAdapter, IdentificationHeaderChecks) {
    struct Case {
        std::vector<std::uint8_t> header;
        // Empty means the header must be accepted; message is then not compared.
        std::optional<OpusErrorKind> kind;
        const char* message;
        const char* reason;
    };
    std::vector<std::uint8_t> wrong_magic = head(2, 0, 0);
    // The rest of the header stays valid, so the magic is the sole reason to refuse it.
    wrong_magic[0] = 'X';
    const Case cases[] = {
        {{},
         OpusErrorKind::Unsupported,
         "opus: the container gave no identification header",
         "no extra data"},
        {head(2, 0, 0, 18), OpusErrorKind::Decode, "opus: identification header too short",
         "18 bytes"},
        {wrong_magic, OpusErrorKind::Decode, "opus: missing OpusHead", "wrong magic"},
        {head(2, 0, 1), OpusErrorKind::Unsupported,
         "opus: only mono and stereo files are supported", "mapping family 1 (surround)"},
        {head(3, 0, 0), OpusErrorKind::Unsupported,
         "opus: only mono and stereo files are supported", "three channels"},
        {head(0, 0, 0), OpusErrorKind::Unsupported,
         "opus: only mono and stereo files are supported", "no channels"},
        {head(1, 0, 0), std::nullopt, "", "mono opens"},
        {head(2, 0, 0), std::nullopt, "", "stereo opens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto made = OpusStreamDecoder::try_new(c.header, 0);
        if (c.kind) {
            ASSERT_FALSE(made.has_value());
            EXPECT_EQ(made.error().kind, *c.kind);
            EXPECT_EQ(made.error().message, c.message);
        } else {
            ASSERT_TRUE(made.has_value());
            // One bit per channel: 1 for mono, and 3, binary 11, for stereo.
            EXPECT_EQ((*made)->channel_mask(), (*made)->channels() == 1 ? 1u : 3u);
        }
    }
}

TEST(OpusAdapter, OutputGainScalesEverySample) {
    const auto packet = stereo_packet();
    auto plain = OpusStreamDecoder::try_new(head(2, 0, 0), 0);
    // The header's gain is in 1/256 dB, so -256 is -1 dB, a factor of about 0.891.
    auto quieter = OpusStreamDecoder::try_new(head(2, -256, 0), 0);
    ASSERT_TRUE(plain && quieter);
    EXPECT_FLOAT_EQ((*quieter)->output_gain(), std::pow(10.0f, -1.0f / 20.0f));
    ASSERT_TRUE((*plain)->decode_packet(packet, 960, 0, 0));
    // Each decoder gets the packet as its first. Opus decoding carries state from packet to
    // packet, so the outputs can be compared only when both have the same history.
    ASSERT_TRUE((*quieter)->decode_packet(packet, 960, 0, 0));
    ASSERT_EQ((*plain)->output_frames(), 960u);
    for (std::size_t f = 0; f < 960; f += 37) {
        EXPECT_FLOAT_EQ((*quieter)->plane(0)[f], (*plain)->plane(0)[f] * (*quieter)->output_gain());
    }
}

TEST(OpusAdapter, PreSkipAndTrims) {
    const auto packet = stereo_packet();
    struct Case {
        std::uint64_t pre_skip, timestamp, trim_start, trim_end;
        std::size_t frames;
        const char* reason;
    };
    // The packet has 960 frames. At timestamp 0 a pre-skip of 312 leaves 648, and a container trim
    // of 312 still leaves 648, where cutting both would leave 336. In the last row 312 + 700 is
    // more than 960, and the result must stop at 0 instead of wrapping round.
    const Case cases[] = {
        {312, 0, 0, 0, 648, "the first packet loses the pre-skip: frames from the 313th on"},
        {312, 0, 312, 0, 648, "a container trim equal to the pre-skip is not cut twice"},
        {312, 960, 0, 0, 960, "past the pre-skip nothing is lost"},
        {312, 960, 100, 0, 860, "unless the container trims the start"},
        {0, 0, 0, 200, 760, "trim at the end"},
        {312, 0, 0, 700, 0, "trims that cover the packet leave it empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new decoder for each case, so no state is left from the one before. The pre-skip comes
        // from this argument, not from the header, which says 312 even in the row that passes 0.
        auto d = OpusStreamDecoder::try_new(head(2, 0, 0), c.pre_skip);
        ASSERT_TRUE(d.has_value());
        ASSERT_TRUE((*d)->decode_packet(packet, c.timestamp, c.trim_start, c.trim_end));
        EXPECT_EQ((*d)->output_frames(), c.frames);
    }
}

TEST(OpusAdapter, BadPacketsAreDecodeErrors) {
    auto d = OpusStreamDecoder::try_new(head(2, 0, 0), 0);
    ASSERT_TRUE(d.has_value());
    // An empty packet has its own message, so it can be told apart from data that libopus can't
    // parse.
    auto empty = (*d)->decode_packet({}, 0, 0, 0);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "opus: empty packet");
    const std::vector<std::uint8_t> garbage = {0xff, 0xff, 0xff};  // code 3 with a bad count
    auto bad = (*d)->decode_packet(garbage, 0, 0, 0);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "opus: invalid packet");
    EXPECT_EQ(bad.error().kind, OpusErrorKind::Decode);
}

}  // namespace
}  // namespace zuno::audio::decode
