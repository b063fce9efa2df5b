/*
 * Checks how square thumbnails are made from a stored cover, cached beside it and shared between
 * simultaneous requests. The fixture puts a picture into the store, then asks for a thumbnail by
 * content hash and size; the returned JPEG is decoded again and judged by its sides and pixel
 * colours. The loads of one test share a single in-flight register, which is where two threads
 * asking for the same thumbnail meet. Failures appear as an empty result plus warnings, so the
 * recording sink has to exist before the load whose warnings are checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/core/covers/thumbnails.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::covers {
namespace {

namespace stdfs = std::filesystem;
using testing::PictureMaker;
using testing::read_bytes;
using testing::write_bytes;

class Thumbnails : public ::testing::Test {
  protected:
    Thumbnails() {
        folders_.local = root_ / "local";
        folders_.covers = folders_.local / "covers";
    }
    // Stores `bytes` and gives the content hash.
    std::string stored(const std::string& bytes) {
        auto cover = store_cover_art(folders_, bytes, CoverSource::Embedded);
        // Throws because GoogleTest's ASSERT macros return without a value and so cannot be used
        // in a function that returns a string.
        if (!cover)
            throw std::runtime_error(cover.error().message());
        // Drops the .jpg suffix: the 32 characters before it name the cover's folder under covers.
        return cover->hash.substr(0, 32);
    }
    // Tests can pass their own decoder to hold a request in the middle of decoding or to make it
    // throw.
    std::optional<std::string> load(const std::string& hash, std::uint32_t size,
                                    const ImageDecoder& decode = limited_image_decoder()) {
        return load_cover_thumbnail(folders_, hash, size, in_flight_, decode);
    }

    zuno::testing::TempFolder root_{"zuno-thumbnails"};
    ipc::AppFolders folders_;
    ThumbnailsInFlight in_flight_;
    PictureMaker make_;
};

TEST_F(Thumbnails, SquaresAreCutFromTheMiddleAndNeverEnlarged) {
    // 300 × 200: the left 50 columns red, the middle 200 green, the right 50 blue.
    const auto picture =
        make_.make("bands.png",
                   "color=c=green:s=300x200[g];color=c=red:s=50x200[r];color=c=blue:s=50x200[b];"
                   "[g][r]overlay=0:0[gr];[gr][b]overlay=250:0");
    const auto hash = stored(picture);
    struct Case {
        const char* reason;
        std::uint32_t size;
        std::uint32_t side;
    };
    // The shorter side is scaled to the requested size, at most to its own length. At 128 the
    // picture becomes 192 x 128 and loses 32 columns on each side. In every case the cut equals
    // the width of the coloured bands, 50 columns in the original.
    const Case cases[] = {
        {"at 512 the picture's own 200 x 200 middle", 512, 200},
        {"at 64: scaled to 96 x 64, 16 columns cut from each side", 64, 64},
        {"at 128", 128, 128},
    };
    for (const auto& c : cases) {
        auto bytes = load(hash, c.size);
        ASSERT_TRUE(bytes) << c.reason;
        // The file is named after the requested size, not the resulting side: 512.jpg holds a
        // square of 200 x 200.
        EXPECT_EQ(read_bytes(folders_.covers / hash / (std::to_string(c.size) + ".jpg")), *bytes)
            << c.reason << ": cached under its size";
        auto square = decode_image_limited(*bytes, COVER_IMAGE_LIMITS);
        ASSERT_TRUE(square) << c.reason;
        EXPECT_EQ(square->width, c.side) << c.reason;
        EXPECT_EQ(square->height, c.side) << c.reason;
        // Near either edge it is green: the red and blue bands are cut away.
        const auto row = square->pixels.data() + square->stride() * (c.side / 2);
        // Samples a sixteenth of the side in from each edge, in the middle row: columns 4 and 59
        // of 64, or 12 and 187 of 200. The distance keeps colour bleeding at the cut out of the
        // samples. A pixel takes three bytes.
        const auto* left = row + std::size_t{c.side / 16} * 3;
        const auto* right = row + std::size_t{c.side - 1 - c.side / 16} * 3;
        for (const auto* p : {left, right}) {
            // The bounds are wide because JPEG is lossy; ffmpeg's "green" is (0, 128, 0).
            EXPECT_LT(p[0], 60) << c.reason;
            EXPECT_GT(p[1], 90) << c.reason;
            EXPECT_LT(p[2], 60) << c.reason;
        }
    }
}

TEST_F(Thumbnails, WhatIsNotAThumbnailGivesNothing) {
    const auto hash = stored(make_.make("a.jpg", "testsrc2=s=80x80"));
    struct Case {
        const char* reason;
        std::string hash;
        std::uint32_t size;
    };
    // In the last case both hash and size have an accepted form, and just the picture is missing.
    const Case cases[] = {
        {"a size that is not 64, 128, 256 or 512", hash, 100},
        {"a size of 1024", hash, 1024},
        {"the cover hash with its .jpg", hash + ".jpg", 64},
        {"upper-case digits",
         [&] {
             std::string upper = hash;
             for (auto& ch : upper)
                 ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             return upper;
         }(),
         64},
        {"a parent step", "../../../../../../../etc/passwd", 64},
        {"a hash without a stored picture", std::string(32, 'a'), 64},
    };
    // Created after the picture is stored, so it records the loads alone.
    zuno::testing::ScopedRecordingSink sink;
    for (const auto& c : cases)
        EXPECT_FALSE(load(c.hash, c.size)) << c.reason;
    EXPECT_TRUE(sink->records().empty()) << "none of these is logged";
}

TEST_F(Thumbnails, TheStoredJpegIsPreferredAndACorruptPictureLogsEachTime) {
    const auto hash = stored(make_.make("red.png", "color=c=red:s=40x40"));
    // A blue src.jpg beside the red src.png: the JPEG is used.
    write_bytes(folders_.covers / hash / "src.jpg", make_.make("blue.jpg", "color=c=blue:s=40x40"));
    auto bytes = load(hash, 64);
    ASSERT_TRUE(bytes);
    auto square = decode_image_limited(*bytes, COVER_IMAGE_LIMITS);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->width, 40u) << "never enlarged";
    // Byte 2 is the first pixel's blue and byte 0 its red, so the two checks tell src.jpg from
    // src.png.
    EXPECT_GT(square->pixels[2], 200);
    EXPECT_LT(square->pixels[0], 50);

    const auto broken = stored(make_.make("b.jpg", "testsrc2=s=32x32"));
    // Overwrites the file directly, since the hash and its folder must come from a picture that
    // the store accepted.
    write_bytes(folders_.covers / broken / "src.jpg", "\xff\xd8\xff broken");
    zuno::testing::ScopedRecordingSink sink;
    // Failures are not remembered here, unlike in the folder image cache: two loads give two
    // warnings.
    EXPECT_FALSE(load(broken, 64));
    EXPECT_FALSE(load(broken, 64));
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 2u) << "once per request";
    for (const auto& record : records) {
        EXPECT_EQ(record.level, domain::log::Level::Warn);
        EXPECT_EQ(record.target, "zuno_lib::covers");
        EXPECT_EQ(record.message, "Stored cover could not be decoded");
        EXPECT_EQ(record.fields[0].name, "cover");
        EXPECT_EQ(std::get<std::string>(record.fields[0].value), broken);
        EXPECT_EQ(record.fields[1].name, "error");
    }

    stdfs::remove(folders_.covers / hash / "src.jpg");
    stdfs::remove(folders_.covers / hash / "src.png");
    // The cached thumbnail has to go as well, or it could still answer the request.
    stdfs::remove(folders_.covers / hash / "64.jpg");
    EXPECT_FALSE(load(hash, 64)) << "the stored picture is gone";
}

TEST_F(Thumbnails, ACacheThatCannotBeWrittenStillAnswers) {
    const auto hash = stored(make_.make("a.jpg", "testsrc2=s=80x80"));
    // A folder where the thumbnail file would go: the write fails every time.
    stdfs::create_directory(folders_.covers / hash / "512.jpg");
    // Makes 512.jpg a non-empty folder, which a plain remove cannot clear out of the way.
    stdfs::create_directory(folders_.covers / hash / "512.jpg" / "inside");
    zuno::testing::ScopedRecordingSink sink;
    ASSERT_TRUE(load(hash, 512));
    ASSERT_TRUE(load(hash, 512));
    // Nothing could be cached by the first load, so the second makes the thumbnail again and warns
    // again.
    EXPECT_EQ(sink->records().size(), 2u);
    EXPECT_TRUE(sink->has_message("Could not cache a thumbnail"));
    EXPECT_EQ(cover_thumbnail_file(folders_, hash, in_flight_), folders_.covers / hash / "512.jpg");
}

TEST_F(Thumbnails, TwoFirstRequestsDecodeOnceAndThrowsAreContained) {
    const auto hash = stored(make_.make("a.jpg", "testsrc2=s=300x300"));
    // Atomic because the decoder runs on the request threads while the test thread reads and sets
    // these.
    std::atomic<int> decodes{0};
    std::atomic<bool> release{false};
    ImageDecoder slow = [&](std::string_view bytes, const ImageLimits& limits) {
        ++decodes;
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return decode_image_limited(bytes, limits);
    };
    std::optional<std::string> first, second;
    std::thread a([&] { first = load(hash, 256, slow); });
    // The second request arrives while the first is decoding.
    const std::string key = "covers/" + hash + "/256.jpg";
    // Waits until thread a has claimed the key, so that b is certain to come second.
    while (!in_flight_.holds(key))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread b([&] { second = load(hash, 256, slow); });
    // EXPECT rather than ASSERT: returning here would destroy two joinable threads, which ends the
    // process, and would leave the decoder waiting for release.
    EXPECT_TRUE(zuno::testing::eventually([&] { return in_flight_.waiting() == 1; }))
        << "the second request waits for the first one's thumbnail";
    // Set only after the second request is seen waiting. Earlier, the first could finish and b
    // might find the cached file, and one decode would prove nothing about waiting.
    release = true;
    // Both joins must come before first and second are read, as these are plain variables written
    // by the threads.
    a.join();
    b.join();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(decodes.load(), 1);
    EXPECT_FALSE(in_flight_.holds(key));

    // A throw inside the decoder: nothing, a warning, and the key is free again.
    zuno::testing::ScopedRecordingSink sink;
    // The return type is spelled out because a body that only throws would be deduced as void.
    // Size 128 has no cached thumbnail yet, so the decoder is really called.
    ImageDecoder throwing =
        [](std::string_view,
           const ImageLimits&) -> std::expected<lib::image::RgbImage, ImageCheckError> {
        throw std::runtime_error("broken");
    };
    EXPECT_FALSE(load(hash, 128, throwing));
    EXPECT_TRUE(sink->has_message("A stored cover panicked the image decoder"));
    EXPECT_FALSE(in_flight_.holds("covers/" + hash + "/128.jpg"));
    EXPECT_TRUE(load(hash, 128)) << "a later request is not blocked";
}

}  // namespace
}  // namespace zuno::core::covers
