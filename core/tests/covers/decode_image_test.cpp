/*
 * Tests decode_image_limited, which turns untrusted bytes into 8-bit RGB pixels, and
 * encode_cover_jpeg, which goes the other way. The decoder's checks have an order that the tests
 * pin down through the error kind: the byte count first, then the signature, then the picture's
 * own header, and only after that the pixels. Each kind is provoked by input that passes the
 * earlier checks. The limits are passed in by the caller, so the same picture can be refused as a
 * cover and accepted as a background.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/core/covers/encode_cover_jpeg.hpp"

namespace zuno::core::covers {
namespace {

using testing::PictureMaker;

TEST(DecodeImageLimited, TheContentAloneDecidesTheFormat) {
    // The first entry forces the PNG encoder under a .jpg name, giving a file whose name and
    // content disagree.
    const auto made = PictureMaker().make_all({
        {"png-named.jpg", "color=c=red:s=8x6", "-c:v png -f image2"},
        {"a.jpg", "color=c=red:s=8x6"},
        {"a.webp", "color=c=red:s=8x6"},
        {"a.gif", "color=c=red:s=8x6"},
        {"a.bmp", "color=c=red:s=8x6"},
        {"a.tiff", "color=c=red:s=8x6"},
    });
    struct Case {
        const char* reason;
        std::string bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"a PNG named .jpg is a PNG", made.at("png-named.jpg"), true},
        {"a JPEG", made.at("a.jpg"), true},
        {"a WebP", made.at("a.webp"), true},
        {"a GIF is refused", made.at("a.gif"), false},
        {"a BMP is refused", made.at("a.bmp"), false},
        {"a TIFF is refused", made.at("a.tiff"), false},
        {"random bytes are refused", "\x13\x37 not a picture at all, just some bytes", false},
        {"nothing at all is refused", "", false},
    };
    for (const auto& c : cases) {
        auto decoded = decode_image_limited(c.bytes, COVER_IMAGE_LIMITS);
        if (c.decodes) {
            ASSERT_TRUE(decoded) << c.reason << ": " << decoded.error().debug();
            EXPECT_EQ(decoded->width, 8u) << c.reason;
            EXPECT_EQ(decoded->height, 6u) << c.reason;
            // Three bytes for each pixel: 8 * 6 * 3 = 144.
            EXPECT_EQ(decoded->pixels.size(), 8u * 6u * 3u) << c.reason;
        } else {
            ASSERT_FALSE(decoded) << c.reason;
            // The kind matters as well as the refusal: these formats are turned away by their
            // signature, before a decoder reports anything.
            EXPECT_EQ(decoded.error().kind(), ImageCheckErrorKind::UnsupportedFormat) << c.reason;
            EXPECT_EQ(decoded.error().display(), "the data is not a PNG, JPEG or WebP image");
        }
    }
}

TEST(DecodeImageLimited, TheByteLimitComesFirstAndIsInclusive) {
    PictureMaker make;
    const auto png = make.make("a.png", "color=c=blue:s=4x4");
    // The values are the largest byte count, the allocation cap and the largest side. A 4 x 4
    // picture is far below the last two, so only the first decides here.
    const ImageLimits exact{png.size(), 1 << 20, 64};
    EXPECT_TRUE(decode_image_limited(png, exact)) << "exactly max_bytes passes";

    const ImageLimits under{png.size() - 1, 1 << 20, 64};
    auto refused = decode_image_limited(png, under);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), ImageCheckErrorKind::TooLarge);
    EXPECT_EQ(refused.error().display(), "the image is " + std::to_string(png.size()) +
                                             " bytes, over the " + std::to_string(png.size() - 1) +
                                             " byte limit");

    // Too many bytes is told before the content is looked at.
    const std::string junk(40, 'x');
    // 40 bytes against a limit of 39. Were the content looked at first, the kind would be
    // UnsupportedFormat.
    auto junk_refused = decode_image_limited(junk, ImageLimits{39, 1 << 20, 64});
    ASSERT_FALSE(junk_refused);
    EXPECT_EQ(junk_refused.error().kind(), ImageCheckErrorKind::TooLarge);
}

TEST(DecodeImageLimited, PixelLimitsHoldFromTheHeader) {
    PictureMaker make;
    const auto made = make.make_all({
        {"wide.png", "color=c=green:s=4097x10"},
        {"small.jpg", "color=c=red:s=16x16"},
        {"square.png", "color=c=red:s=64x64"},
    });
    const auto& wide = made.at("wide.png");
    auto as_cover = decode_image_limited(wide, COVER_IMAGE_LIMITS);
    ASSERT_FALSE(as_cover) << "4,097 pixels is over the cover side limit";
    EXPECT_EQ(as_cover.error().kind(), ImageCheckErrorKind::Decode);
    EXPECT_EQ(as_cover.error().display(), "the image could not be decoded");
    // The same bytes pass under the larger limits, so the refusal above came from the limit and
    // not from the file.
    auto as_background = decode_image_limited(wide, BACKGROUND_IMAGE_LIMITS);
    ASSERT_TRUE(as_background) << as_background.error().debug();
    EXPECT_EQ(as_background->width, 4097u);

    // A few hundred bytes that claim 60,000 × 60,000: refused from the header, by its size, not
    // after the 10 GB of pixels were taken.
    struct Case {
        const char* reason;
        std::string bytes;
    };
    const Case claims[] = {
        {"a PNG header", make.python("claim.png", testing::kPngWithClaimedSize)},
        {"a JPEG frame header", testing::with_jpeg_size(made.at("small.jpg"), 60000, 60000)},
    };
    for (const auto& c : claims) {
        // Makes sure that the claim is false: so few bytes can't come from a real picture of that
        // size.
        ASSERT_LT(c.bytes.size(), 1000u) << c.reason;
        auto refused = decode_image_limited(c.bytes, BACKGROUND_IMAGE_LIMITS);
        ASSERT_FALSE(refused) << c.reason;
        EXPECT_EQ(refused.error().kind(), ImageCheckErrorKind::Decode) << c.reason;
        // A damaged file gives the same kind of error. The word in the decoder's text shows that
        // the size was the cause.
        EXPECT_NE(refused.error().decoder_error().find("limit"), std::string::npos)
            << c.reason << ": " << refused.error().decoder_error();
    }

    // The allocation cap binds on its own: 64 × 64 RGB needs 12,288 bytes.
    const auto& square = made.at("square.png");
    // 64 * 64 * 3 = 12,288, so the cap is inclusive and one byte less is refused. The side limit
    // of 64 is met exactly in both calls.
    EXPECT_TRUE(decode_image_limited(square, ImageLimits{1 << 20, 12'288, 64}));
    EXPECT_FALSE(decode_image_limited(square, ImageLimits{1 << 20, 12'287, 64}));
}

// Every input here starts with a valid signature, so it gets past the format check and fails
// inside the decoder. Even the three bytes of a bare JPEG signature give Decode and not
// UnsupportedFormat.
TEST(DecodeImageLimited, BrokenContentIsADecodeErrorWithTheDecodersText) {
    PictureMaker make;
    const auto made =
        make.make_all({{"whole.jpg", "testsrc2=s=128x128"}, {"whole.png", "testsrc2=s=128x128"}});
    const auto& jpeg = made.at("whole.jpg");
    const auto& png = made.at("whole.png");
    struct Case {
        const char* reason;
        std::string bytes;
    };
    const Case cases[] = {
        {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"a PNG cut in half", png.substr(0, png.size() / 2)},
        {"a JPEG signature and nothing else", "\xff\xd8\xff"},
        // 50 KB that would inflate to 50 MB: the chunk cap stops it.
        {"a PNG with a compressed text bomb", make.python("bomb.png", testing::kPngWithTextBomb)},
    };
    for (const auto& c : cases) {
        auto decoded = decode_image_limited(c.bytes, COVER_IMAGE_LIMITS);
        ASSERT_FALSE(decoded) << c.reason;
        EXPECT_EQ(decoded.error().kind(), ImageCheckErrorKind::Decode) << c.reason;
        EXPECT_FALSE(decoded.error().decoder_error().empty()) << c.reason;
        // The cause has two levels: the general text and, as its source, the decoder's own words.
        // Callers that log the chain therefore keep the detail.
        const auto cause = decoded.error().as_cause();
        ASSERT_TRUE(cause->source()) << "the decoder's error is the source";
        EXPECT_EQ(cause->source()->text(), decoded.error().decoder_error());
    }
}

TEST(DecodeImageLimited, EveryLayoutBecomesEightBitRgb) {
    PictureMaker make;
    struct Case {
        const char* reason;
        // Used both as the ffmpeg pixel format and as the file name, so it has to be unique within
        // the table.
        std::string pixel_format;
        std::uint8_t r, g, b;
        // Allowed difference for each channel. The grey rows leave colour and tolerance at 0,
        // because they are checked by a range instead.
        int tolerance;
    };
    // 0x336699 in grey is 0x5e-ish; the grey rows check the expansion, not the weighting.
    const Case cases[] = {
        {"8-bit grey is expanded", "gray", 0, 0, 0, 0},
        {"16-bit grey is expanded and reduced", "gray16be", 0, 0, 0, 0},
        {"16-bit colour is reduced", "rgb48be", 0x33, 0x66, 0x99, 1},
        {"alpha is dropped, colour kept", "rgba", 0x33, 0x66, 0x99, 1},
        {"16-bit colour with alpha", "rgba64be", 0x33, 0x66, 0x99, 1},
        // ffmpeg dithers into its palette: the colour is only near.
        {"a palette is expanded", "pal8", 0x33, 0x66, 0x99, 40},
    };
    // Collected first so that a single make_all call produces all the files.
    std::vector<testing::Picture> pictures;
    for (const auto& c : cases) {
        pictures.push_back(
            {c.pixel_format + ".png", "color=c=0x336699:s=5x3", "-pix_fmt " + c.pixel_format});
    }
    const auto made = make.make_all(pictures);
    for (const auto& c : cases) {
        const auto& png = made.at(c.pixel_format + ".png");
        auto decoded = decode_image_limited(png, COVER_IMAGE_LIMITS);
        ASSERT_TRUE(decoded) << c.reason << ": " << decoded.error().debug();
        // 5 * 3 pixels of 3 bytes are 45, whatever the source layout. This leaves no room for an
        // alpha channel or for padding at the end of the 15-byte rows.
        ASSERT_EQ(decoded->pixels.size(), 5u * 3u * 3u) << c.reason;
        const auto* p = decoded->pixels.data();
        if (c.pixel_format.starts_with("gray")) {
            // Grey has to arrive as three equal channels. The wide range also catches a 16-bit
            // sample reduced by the wrong byte or not scaled at all, without fixing the exact
            // grey.
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[0] > 0x40 && p[0] < 0x80)
                << c.reason << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        } else {
            EXPECT_NEAR(p[0], c.r, c.tolerance) << c.reason;
            EXPECT_NEAR(p[1], c.g, c.tolerance) << c.reason;
            EXPECT_NEAR(p[2], c.b, c.tolerance) << c.reason;
        }
    }
}

// Encodes a flat picture and reads it back with the decoder under test. A flat colour has no edges
// to blur, so a small tolerance is enough for a lossy format.
TEST(EncodeCoverJpeg, WritesABaselineJpegThatDecodesAtItsSize) {
    auto picture = testing::flat_picture(30, 20, 0x20, 0x80, 0xe0);
    auto encoded = encode_cover_jpeg(picture);
    ASSERT_TRUE(encoded);
    ASSERT_TRUE(encoded->starts_with("\xff\xd8\xff"));
    // Baseline: a SOF0 frame header, no progressive SOF2.
    EXPECT_NE(encoded->find("\xff\xc0"), std::string::npos);
    // Searching the whole file works because compressed scan data never contains either marker
    // pair: a 0xff there is followed by a zero byte or a restart marker.
    EXPECT_EQ(encoded->find("\xff\xc2"), std::string::npos);
    auto back = decode_image_limited(*encoded, COVER_IMAGE_LIMITS);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 30u);
    EXPECT_EQ(back->height, 20u);
    // Pixel 45 in rows of 30 is column 15 of the second row, so a wrong row length would not go
    // unnoticed in the sizes above while an interior pixel is compared here.
    EXPECT_NEAR(back->pixels[3 * 45], 0x20, 3);
    EXPECT_NEAR(back->pixels[3 * 45 + 1], 0x80, 3);
    EXPECT_NEAR(back->pixels[3 * 45 + 2], 0xe0, 3);

    // A picture with no pixels has to come back as an error value with a cause, not as an empty
    // JPEG.
    auto empty = encode_cover_jpeg(lib::image::RgbImage{});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code(), "ERROR_SAVE_COVER_IMAGE");
    EXPECT_EQ(empty.error().message(), "Could not encode the cover image");
    EXPECT_FALSE(empty.error().source_chain_text().empty());
}

}  // namespace
}  // namespace zuno::core::covers
