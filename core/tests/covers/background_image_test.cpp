/*
 * Runs picture files through check_background_image, which reads a file, checks it and hands back
 * a newly encoded JPEG. One test covers files that are accepted, up to the exact size limit, and
 * decodes the result to learn its dimensions. The other covers refusals and tells two stages apart
 * by their message: the file could not be read, or its content was not acceptable.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/background_image.hpp"
#include "zuno/core/covers/decode_image.hpp"

namespace zuno::core::covers {
namespace {

namespace stdfs = std::filesystem;
using testing::PictureMaker;
using testing::write_bytes;

// Each row decodes the returned bytes again, since the check hands back only JPEG data and no
// dimensions. For the wide picture the height follows from the width: 2000 * 3840 / 5000 = 1536.
TEST(BackgroundImage, PicturesAreReencodedWithinTheirBounds) {
    PictureMaker make;
    const auto made = make.make_all({
        {"wide.png", "testsrc2=s=5000x2000"},
        {"uhd.png", "testsrc2=s=3840x2160"},
        {"alpha.png", "color=c=red@0.3:s=64x64,format=rgba", "-pix_fmt rgba"},
        {"padded.jpg", "testsrc2=s=64x64"},
    });
    // A JPEG padded after its end marker to exactly the 30 MiB read limit.
    auto padded = made.at("padded.jpg");
    padded.resize(kMaxBackgroundFileBytes, '\0');
    // The check reads from disk, so the padded bytes have to replace the small file that the maker
    // left in the folder.
    write_bytes(make.folder() / "padded.jpg", padded);
    struct Case {
        const char* reason;
        const char* name;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"5,000 x 2,000 is fitted into 3,840 x 3,840", "wide.png", 3840, 1536},
        {"3,840 x 2,160 keeps its size", "uhd.png", 3840, 2160},
        {"transparency becomes an opaque JPEG", "alpha.png", 64, 64},
        {"exactly 31,457,280 bytes are read", "padded.jpg", 64, 64},
    };
    for (const auto& c : cases) {
        auto jpeg = check_background_image(make.folder() / c.name);
        ASSERT_TRUE(jpeg) << c.reason << ": " << jpeg.error().message();
        EXPECT_EQ(sniff_image_format(*jpeg), ImageFormat::Jpeg) << c.reason;
        // The result has to pass the same limits that were applied to the input.
        auto decoded = decode_image_limited(*jpeg, BACKGROUND_IMAGE_LIMITS);
        ASSERT_TRUE(decoded) << c.reason;
        EXPECT_EQ(decoded->width, c.width) << c.reason;
        EXPECT_EQ(decoded->height, c.height) << c.reason;
    }
}

TEST(BackgroundImage, RefusalsSayWhichStepRefused) {
    PictureMaker make;
    const auto made = make.make_all({
        {"a.gif", "color=c=red:s=16x16"},
        {"a.bmp", "color=c=red:s=16x16"},
        {"narrow.png", "color=c=red:s=9000x100"},
        {"real.png", "color=c=red:s=16x16"},
        {"over.jpg", "testsrc2=s=64x64"},
    });
    // The target is a good picture, so only the link itself can be the reason for the refusal.
    stdfs::create_symlink(make.folder() / "real.png", make.folder() / "link.png");
    auto over = made.at("over.jpg");
    // One byte more than the size that the accepting test shows to be readable.
    over.resize(kMaxBackgroundFileBytes + 1, '\0');
    write_bytes(make.folder() / "over.jpg", over);
    stdfs::create_directory(make.folder() / "folder.png");

    const std::string unreadable =
        "The selected background could not be read within the size limit";
    const std::string unsafe = "The selected background is not a safe image";
    struct Case {
        const char* reason;
        const char* name;
        // Refers to one of the two strings above, which therefore have to outlive the table.
        const std::string& message;
        std::string source;  // the first cause's text, when the row checks it
    };
    const Case cases[] = {
        {"a GIF", "a.gif", unsafe, "the data is not a PNG, JPEG or WebP image"},
        {"a BMP", "a.bmp", unsafe, "the data is not a PNG, JPEG or WebP image"},
        {"9,000 pixels wide is over the side limit", "narrow.png", unsafe,
         "the image could not be decoded"},
        {"31,457,281 bytes", "over.jpg", unreadable, ""},
        {"a symbolic link to a good picture", "link.png", unreadable, ""},
        {"a folder", "folder.png", unreadable, ""},
        {"a missing file", "missing.png", unreadable, ""},
    };
    for (const auto& c : cases) {
        auto refused = check_background_image(make.folder() / c.name);
        ASSERT_FALSE(refused) << c.reason;
        EXPECT_EQ(refused.error().code(), "BACKGROUND_IMAGE_REJECTED") << c.reason;
        EXPECT_EQ(refused.error().severity(), domain::Severity::Warning) << c.reason;
        EXPECT_EQ(refused.error().message(), c.message) << c.reason;
        // A cause is required in every row, but its text is compared only where the row gives one.
        // The rows that fail while reading leave it open.
        ASSERT_TRUE(refused.error().source()) << c.reason;
        if (!c.source.empty()) {
            EXPECT_EQ(refused.error().source()->text(), c.source) << c.reason;
        }
    }
}

}  // namespace
}  // namespace zuno::core::covers
