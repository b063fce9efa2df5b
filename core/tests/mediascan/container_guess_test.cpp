// The content half of the container guess on hand-made heads: signatures after junk, the Ogg
// first packet, kinds no reader of ours opens, and frame headers that must come in pairs.
#include <gtest/gtest.h>

#include <string>

#include "zuno/core/mediascan/container_guess.hpp"

namespace zuno::core::mediascan {
namespace {

using taglib::ContainerKind;

// The span takes its size from the string, so NUL bytes inside a head count like the rest; it
// points into head and is used for this one call.
std::optional<ContainerKind> guess(const std::string& head) {
    return container_from_head(
        std::span(reinterpret_cast<const std::byte*>(head.data()), head.size()));
}

std::string ogg_page(std::string_view packet) {
    // Signature and 22 zero bytes, checksum included, bring the header to 26 bytes; the segment
    // count is the 27th. The packet length follows as a one-byte segment table, where 255 would
    // mean the packet goes on, so packets here must stay shorter.
    std::string page = "OggS" + std::string(22, '\0');
    page.push_back('\x01');  // one segment
    page.push_back(static_cast<char>(packet.size()));
    return page + std::string(packet);
}

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417-byte frames.
std::string mp3_frame() {
    // The length 4 is given because the last header byte is NUL. 144 * 128,000 / 44,100 is 417.96,
    // cut to 417 without padding, so 413 bytes follow.
    std::string frame("\xFF\xFB\x90\x00", 4);
    return frame + std::string(413, '\0');
}

// ADTS, 44.1 kHz, a 20-byte frame.
std::string adts_frame() {
    // The frame length sits across bytes 3 to 5: 0x02 << 3 is 16, plus 0x9F >> 5, which is 4,
    // gives 20. The next header must start exactly there.
    std::string frame("\xFF\xF1\x50\x80\x02\x9F\xFC", 7);
    return frame + std::string(13, '\0');
}

TEST(ContainerGuessTest, ContentTable) {
    struct Row {
        std::string head;
        std::optional<ContainerKind> kind;
        std::string reason;
    };
    // Other means recognised but not readable here, nullopt means not recognised. Literals are
    // split where the next letter would be read as part of a hex escape.
    const std::vector<Row> rows = {
        {"fLaC" + std::string(40, '\0'), ContainerKind::Flac, "FLAC signature"},
        {std::string(1'024, 'j') + "fLaC", ContainerKind::Flac, "after 1,024 junk bytes"},
        {std::string(1'025, 'j') + "fLaC", std::nullopt, "past the junk limit"},
        {ogg_page("\x01vorbis"), ContainerKind::Vorbis, "Vorbis first packet"},
        {ogg_page("OpusHead"), ContainerKind::Opus, "Opus first packet"},
        {ogg_page("Speex   "), ContainerKind::Speex, "Speex first packet"},
        {ogg_page("\x7F"
                  "FLAC"),
         ContainerKind::Other, "Ogg FLAC has no reader of ours"},
        {std::string("\x1A\x45\xDF\xA3", 4), ContainerKind::Other, "Matroska"},
        {"TTA1", ContainerKind::Other, "TTA"},
        {"DSD ", ContainerKind::Other, "DSF"},
        {std::string("RIFF\x10\0\0\0WAVE", 12), ContainerKind::Wav, "RIFF WAVE"},
        {std::string("FORM\x10\0\0\0AIFC", 12), ContainerKind::Aiff, "AIFF-C"},
        {std::string("\0\0\0\x20"
                     "ftypM4A ",
                     12),
         ContainerKind::Mp4, "ftyp box"},
        {"MAC \x96\x0f", ContainerKind::Ape, "Monkey's Audio"},
        {"MPCK", ContainerKind::Musepack, "Musepack SV8"},
        {"wvpk", ContainerKind::WavPack, "WavPack"},
        {mp3_frame() + mp3_frame(), ContainerKind::Mpeg, "two MPEG frames in a row"},
        {"junk" + mp3_frame() + mp3_frame(), ContainerKind::Mpeg, "frames after junk"},
        {mp3_frame(), std::nullopt, "one lone frame header is no proof"},
        {adts_frame() + adts_frame(), ContainerKind::Aac, "ADTS: layer bits 00"},
        {"plain text", std::nullopt, "nothing known"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(guess(row.head), row.kind);
    }
}

TEST(ContainerGuessTest, ExtensionsAnyCase) {
    EXPECT_EQ(container_from_extension("a/b.MP3"), ContainerKind::Mpeg);
    EXPECT_EQ(container_from_extension("a/b.Mp+"), ContainerKind::Musepack);
    // The name alone cannot tell Opus from Vorbis in an Ogg file; the first packet can, as the
    // table above shows.
    EXPECT_EQ(container_from_extension("a/b.ogg"), ContainerKind::Vorbis);
    EXPECT_EQ(container_from_extension("a/b.mka"), std::nullopt);
    EXPECT_EQ(container_from_extension("a/.flac"), std::nullopt) << "a stem, no extension";
}

}  // namespace
}  // namespace zuno::core::mediascan
