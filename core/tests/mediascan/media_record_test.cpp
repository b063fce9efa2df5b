// The record's technical part on a hand-filled view: zeros from the reader are absent, and
// the codec and container follow the kind alone.
#include <gtest/gtest.h>

#include "zuno/core/mediascan/media_record.hpp"

namespace zuno::core::mediascan {
namespace {

using taglib::ContainerKind;
using taglib::TagViewData;

TEST(MediaRecordTest, ZeroPropertiesAreAbsentAndTheKindNamesTheCodec) {
    TagViewData view;
    view.kind = ContainerKind::Wav;
    MediaProperties properties;
    // The bit rate is left unset and the bit depth is 0: both must come out as absent, while
    // values above zero pass through unchanged.
    properties.duration_ms = 1'000;
    properties.sample_rate_hz = 96'000;
    properties.channels = 2;
    properties.bit_depth = 0;  // and no bit rate
    const ScannedMedia media = media_record(view, properties, "/nowhere/x.wav", {});
    EXPECT_FALSE(media.extras.bitrate_kbps.has_value());
    EXPECT_FALSE(media.extras.bit_depth.has_value());
    EXPECT_EQ(media.extras.sample_rate_hz, 96'000u);
    EXPECT_EQ(media.extras.codec, "pcm") << "whatever the sample format";
    EXPECT_EQ(media.extras.container, "wav");
}

TEST(MediaRecordTest, CodecTable) {
    // The second argument is the codec the probe found. An MP4 file can hold several codecs, so
    // its kind alone does not settle the name.
    EXPECT_EQ(codec_names(ContainerKind::Mp4, std::nullopt).codec, "aac") << "no probe answer";
    EXPECT_EQ(codec_names(ContainerKind::Mp4, "alac").codec, "alac");
    EXPECT_EQ(codec_names(ContainerKind::Musepack, std::nullopt).container, "mpc");
    EXPECT_EQ(codec_names(ContainerKind::Aac, std::nullopt).container, "adts");
    EXPECT_FALSE(codec_names(ContainerKind::Other, std::nullopt).codec.has_value());
}

TEST(MediaRecordTest, NumbersAndYears) {
    // 4,294,967,295 is the largest 32-bit unsigned value; one more must give nothing rather than
    // wrap round to 0.
    EXPECT_EQ(tag_number("4294967295"), 4'294'967'295u);
    EXPECT_EQ(tag_number("4294967296"), std::nullopt) << "overflow";
    EXPECT_EQ(tag_number("+"), std::nullopt);
    EXPECT_EQ(year_from_text("2003-05-01"), 2003u);
    // The three bytes are U+2003, an em space. The literal is split because the digits of 1999
    // would otherwise be read as part of the last hex escape.
    EXPECT_EQ(year_from_text("\xE2\x80\x83"
                             "1999"),
              1999u)
        << "Unicode white space skipped";
    EXPECT_EQ(year_from_text("99"), std::nullopt);
    // The byte FF occurs nowhere in valid UTF-8, so the stem cannot be used as a title.
    EXPECT_EQ(title_from_file_name("/a/\xFF.flac"), "Unknown Title") << "a stem that is not UTF-8";
    EXPECT_EQ(title_from_file_name("/a/.."), "..");
}

}  // namespace
}  // namespace zuno::core::mediascan
