/*
 * Stores covers in temporary folders and inspects both the returned StoredCover and the files left
 * behind. A cover's folder is named by the digits of its hash and holds the picture as src with
 * its extension, plus a meta file with size and accents. Most checks turn on whether a second
 * store decodes again, which CountingDecoder makes visible: a complete folder, or an entry in a
 * KnownCovers table, answers without decoding. The remaining tests cover when a picture is
 * re-encoded, how failures are reported and what read_cached_file refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::covers {
namespace {

namespace stdfs = std::filesystem;
using testing::PictureMaker;
using testing::read_bytes;
using testing::write_bytes;

// Gives a test its own folder tree, so that covers stored by one test or table row can't be found
// by another.
struct StoreFolders {
    zuno::testing::TempFolder root{"zuno-cover-store"};
    ipc::AppFolders folders;
    // Only the paths are set; neither folder is created here. The failure test relies on that when
    // it puts a plain file where the local folder would be, and when it checks that no covers
    // folder appeared.
    StoreFolders() {
        folders.local = root / "local";
        folders.covers = folders.local / "covers";
    }
    // The hash is 32 hexadecimal digits followed by an extension such as .jpg. The folder name is
    // the digits alone.
    stdfs::path cover_folder(const StoredCover& cover) const {
        return folders.covers / cover.hash.substr(0, 32);
    }
};

// The real decoder, counting its calls.
struct CountingDecoder {
    // Shared with every decoder handed out, so the count stays correct when the store copies the
    // function object. The atomic keeps it correct if a decoder runs on another thread.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    ImageDecoder decoder() const {
        // Captures the counter itself rather than this struct, so the returned function does not
        // depend on the struct's lifetime.
        return [calls = calls](std::string_view bytes, const ImageLimits& limits) {
            ++*calls;
            return decode_image_limited(bytes, limits);
        };
    }
};

// Gets the expected name from the b3sum command line tool, so the hash is checked against a
// separate implementation. The tool has to be installed where the tests run, otherwise this
// throws.
std::string b3sum_prefix(const stdfs::path& file) {
    const std::string command = "b3sum --no-names '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[128] = {};
    if (!pipe || !std::fgets(line, sizeof line, pipe))
        throw std::runtime_error("b3sum failed");
    ::pclose(pipe);
    // The tool prints 64 hexadecimal digits; the store uses the first 32.
    return std::string(line, 32);
}

// Works through the table's states with one counter that is never reset, so each expected count
// includes the stores before it: 1 after the first store, 2 after the restore, and still 2 at the
// end.
TEST(CoverStore, AKnownCoverAnswersWhileItsPictureIsThereAndIsStoredAgainWhenItIsGone) {
    StoreFolders f;
    PictureMaker make;
    const auto jpeg = make.make("k.jpg", "testsrc2=s=120x80");
    CountingDecoder counting;
    KnownCovers known;

    auto first =
        store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder(), &known);
    ASSERT_TRUE(first) << first.error().message();
    const auto folder = f.cover_folder(*first);

    // Known: the details file is not read again (its loss goes unnoticed), nothing is decoded.
    stdfs::remove(folder / "meta");
    auto again = store_cover_art(f.folders, jpeg, CoverSource::Folder, counting.decoder(), &known);
    ASSERT_TRUE(again);
    EXPECT_EQ(counting.calls->load(), 1);
    // The source belongs to the call and not to the stored cover, so it is the one field allowed
    // to differ.
    auto expected = *first;
    expected.source = CoverSource::Folder;
    EXPECT_EQ(*again, expected) << "the same answer as the first store, with the caller's source";

    // The picture gone: the cover is stored again, decoded, with both files.
    stdfs::remove(folder / "src.jpg");
    auto restored =
        store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder(), &known);
    ASSERT_TRUE(restored);
    EXPECT_EQ(counting.calls->load(), 2);
    EXPECT_EQ(*restored, *first);
    EXPECT_TRUE(stdfs::is_regular_file(folder / "src.jpg"));
    EXPECT_TRUE(stdfs::is_regular_file(folder / "meta"));

    // A cover found complete on disk by a store without the table is remembered by the next.
    KnownCovers fresh;
    auto found =
        store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder(), &fresh);
    ASSERT_TRUE(found);
    EXPECT_EQ(counting.calls->load(), 2);
    // Without its details file the folder no longer counts as complete, so a store that looked at
    // the disk would decode and bring the count to 3. Only the entry made by the previous call can
    // prevent that.
    stdfs::remove(folder / "meta");
    auto remembered =
        store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder(), &fresh);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(*remembered, *found);
    EXPECT_EQ(counting.calls->load(), 2);
}

// No table is passed here, so the second store has to find the cover through its files.
TEST(CoverStore, TheHashIsBlake3OfTheBytesAndTheSecondStoreOnlyReads) {
    StoreFolders f;
    PictureMaker make;
    const auto jpeg = make.make("a.jpg", "testsrc2=s=120x80");
    CountingDecoder counting;

    auto first = store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder());
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->hash, b3sum_prefix(make.folder() / "a.jpg") + ".jpg");
    EXPECT_EQ(first->width, 120u);
    EXPECT_EQ(first->height, 80u);
    EXPECT_EQ(first->source, CoverSource::Embedded);
    const auto folder = f.cover_folder(*first);
    EXPECT_EQ(read_bytes(folder / "src.jpg"), jpeg) << "small enough: kept byte for byte";
    // The details are one line with four fields: width, height, accent and dark accent. A missing
    // accent is written as a dash.
    const auto meta = read_bytes(folder / "meta");
    EXPECT_EQ(meta, std::to_string(120) + " 80 " + first->accent.value_or("-") + " " +
                        first->accent_dark.value_or("-"));
    EXPECT_EQ(counting.calls->load(), 1);

    // A new file moved over the old one would bring its own inode number, so an equal number shows
    // that the details file was not replaced.
    struct stat before {};
    ASSERT_EQ(::stat((folder / "meta").c_str(), &before), 0);
    auto second = store_cover_art(f.folders, jpeg, CoverSource::Folder, counting.decoder());
    ASSERT_TRUE(second);
    EXPECT_EQ(counting.calls->load(), 1) << "a complete folder is not decoded again";
    EXPECT_EQ(second->hash, first->hash);
    EXPECT_EQ(second->source, CoverSource::Folder) << "the caller's source comes back";
    EXPECT_EQ(second->accent, first->accent);
    struct stat after {};
    ASSERT_EQ(::stat((folder / "meta").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing was rewritten";

    const auto changed = jpeg + '\0';  // past the end marker: another file, another folder
    auto other = store_cover_art(f.folders, changed, CoverSource::Embedded, counting.decoder());
    ASSERT_TRUE(other);
    EXPECT_NE(other->hash, first->hash);
    // Three stores leave two folders, because the first two had identical bytes.
    EXPECT_EQ(
        std::distance(stdfs::directory_iterator(f.folders.covers), stdfs::directory_iterator()), 2);
}

// A picture is kept byte for byte only if it is within 2 MiB and neither side is over 1,024;
// otherwise it becomes a JPEG. The returned size is the original's even when the stored picture is
// smaller: 3,000 x 2,000 is recorded, while the file holds 1,024 x 683, as 2000 * 1024 / 3000 =
// 682.7 is rounded.
TEST(CoverStore, KeptOrReencodedBySizeAndBytes) {
    // The maker is a temporary, so only the bytes in the map are used from here on, not the files
    // it wrote.
    const auto made = PictureMaker().make_all({
        {"square.jpg", "testsrc2=s=1024x1024", "-q:v 3"},
        {"wide.png", "testsrc2=s=1025x300"},
        {"big.jpg", "testsrc2=s=3000x2000"},
        {"alpha.png", "color=c=red@0.5:s=200x100,format=rgba", "-pix_fmt rgba"},
        {"alpha-big.png", "color=c=red@0.5:s=1100x100,format=rgba", "-pix_fmt rgba"},
        {"a.webp", "testsrc2=s=64x48"},
    });
    // A 1,024 square JPEG padded after its end marker to exactly 2 MiB, and one byte more.
    const auto& square = made.at("square.jpg");
    // The padding needs a base below the limit. A larger picture would be cut short by the resize
    // instead, and the row would then test a damaged file.
    ASSERT_LT(square.size(), kMaxKeptPictureBytes);
    std::string exact = square;
    exact.resize(kMaxKeptPictureBytes, '\0');
    std::string over = exact + '\0';

    struct Case {
        const char* reason;
        std::string bytes;
        const char* stored_name;
        bool unchanged;
        // What decoding the stored file gives, as opposed to the recorded size below, which is
        // what the store returns.
        std::uint32_t stored_width, stored_height;
        std::uint32_t recorded_width, recorded_height;
    };
    const Case cases[] = {
        {"2 MiB at 1,024 x 1,024 is kept", exact, "src.jpg", true, 1024, 1024, 1024, 1024},
        {"one byte more is re-encoded at its size", over, "src.jpg", false, 1024, 1024, 1024, 1024},
        {"1,025 x 300 is fitted to 1,024 x 300", made.at("wide.png"), "src.jpg", false, 1024, 300,
         1025, 300},
        {"3,000 x 2,000 is fitted to 1,024 x 683", made.at("big.jpg"), "src.jpg", false, 1024, 683,
         3000, 2000},
        {"a transparent PNG within the bounds keeps its transparency", made.at("alpha.png"),
         "src.png", true, 200, 100, 200, 100},
        {"a transparent PNG over 1,024 becomes an opaque JPEG", made.at("alpha-big.png"), "src.jpg",
         false, 1024, 93, 1100, 100},
        {"a WebP within the bounds is kept", made.at("a.webp"), "src.webp", true, 64, 48, 64, 48},
    };
    for (const auto& c : cases) {
        // New folders for each row, so the listing below shows only what this row wrote.
        StoreFolders f;
        auto stored = store_cover_art(f.folders, c.bytes, CoverSource::Online);
        ASSERT_TRUE(stored) << c.reason << ": " << stored.error().message();
        EXPECT_EQ(stored->width, c.recorded_width) << c.reason;
        EXPECT_EQ(stored->height, c.recorded_height) << c.reason;
        const auto folder = f.cover_folder(*stored);
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order. Comparing the complete list also shows
        // that no temporary file or second picture was left behind.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"meta", c.stored_name})) << c.reason;
        const auto kept = read_bytes(folder / c.stored_name);
        // Compares two truth values: a row that expects re-encoding fails if the bytes come back
        // unchanged, just as a kept row fails if they differ.
        EXPECT_EQ(kept == c.bytes, c.unchanged) << c.reason;
        auto decoded = decode_image_limited(kept, COVER_IMAGE_LIMITS);
        ASSERT_TRUE(decoded) << c.reason;
        EXPECT_EQ(decoded->width, c.stored_width) << c.reason;
        EXPECT_EQ(decoded->height, c.stored_height) << c.reason;
        if (!c.unchanged) {
            EXPECT_EQ(sniff_image_format(kept), ImageFormat::Jpeg) << c.reason;
        }
    }
}

TEST(CoverStore, GreyCoversHaveNoAccentAndExifOrientationIsIgnored) {
    StoreFolders f;
    const auto made = PictureMaker().make_all(
        {{"grey.png", "color=c=gray:s=40x40"}, {"turn.jpg", "testsrc2=s=40x20"}});
    auto grey = store_cover_art(f.folders, made.at("grey.png"), CoverSource::User);
    ASSERT_TRUE(grey);
    EXPECT_FALSE(grey->accent);
    EXPECT_FALSE(grey->accent_dark);
    EXPECT_EQ(read_bytes(f.cover_folder(*grey) / "meta"), "40 40 - -");

    // An Exif block asking for a quarter turn (orientation 6) right after the start marker.
    const auto& plain = made.at("turn.jpg");
    // The length has to be given because the block contains zero bytes. Its own size field, 0x22 =
    // 34, counts itself and the 32 bytes after it; with the two marker bytes that makes 36. The
    // literal is split before "Exif" because the E would otherwise be read as part of the
    // hexadecimal escape.
    const std::string exif(
        "\xff\xe1\x00\x22"
        "Exif\x00\x00"
        "MM\x00\x2a\x00\x00\x00\x08"
        "\x00\x01"
        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
        "\x00\x00\x00\x00",
        36);
    // The first two bytes are the JPEG start marker, and the block goes between it and the rest.
    const std::string turned = plain.substr(0, 2) + exif + plain.substr(2);
    auto stored = store_cover_art(f.folders, turned, CoverSource::User);
    ASSERT_TRUE(stored) << stored.error().message();
    // If the quarter turn were applied, this would be 20 x 40.
    EXPECT_EQ(stored->width, 40u);
    EXPECT_EQ(stored->height, 20u);
}

// Each row stores a cover, damages its folder and stores the same bytes again. The counter then
// tells whether the folder was still accepted (1) or the picture had to be decoded once more (2).
TEST(CoverStore, AnUnusableFolderIsStoredAgain) {
    PictureMaker make;
    const auto jpeg = make.make("a.jpg", "testsrc2=s=50x50");
    struct Case {
        const char* reason;
        // Receives the cover's own folder and changes the files in it.
        std::function<void(const stdfs::path& folder)> spoil;
        bool decoded_again;
    };
    // Turns a change of the text into a change of the file: reads the details, applies the
    // function and writes the result back. The function is captured by value, because the
    // parameter is gone by the time a row runs.
    const auto spoiled = [](std::function<std::string(const std::string&)> change) {
        return [change](const stdfs::path& d) {
            write_bytes(d / "meta", change(read_bytes(d / "meta")));
        };
    };
    // Keeps everything from the first space on, so that a row can put another width in front: "50
    // 50 ..." with "0" becomes "0 50 ...".
    const auto after_width = [](const std::string& meta) { return meta.substr(meta.find(' ')); };
    // Each row breaks one rule and leaves the rest valid. 4294967296 is 2^32, the first value that
    // no longer fits in 32 bits. The 250 added spaces would be harmless as white space, so that
    // row fails on length alone: even the shortest details, "50 50 - -", grow to 259 bytes.
    const Case cases[] = {
        {"a fifth field", spoiled([](const std::string& m) { return m + " -"; }), true},
        {"a width of 0", spoiled([&](const std::string& m) { return "0" + after_width(m); }), true},
        {"upper-case hexadecimal", spoiled([](std::string m) {
             // Changes something only if an accent contains a letter from a to f, so the row
             // depends on the colours of this test picture. The cast is needed because toupper is
             // undefined for negative char values.
             for (auto& ch : m)
                 ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             return m;
         }),
         true},
        {"a number past 32 bits",
         spoiled([&](const std::string& m) { return "4294967296" + after_width(m); }), true},
        {"over 256 bytes", spoiled([](const std::string& m) { return m + std::string(250, ' '); }),
         true},
        {"not UTF-8", spoiled([](const std::string& m) { return m + "\xff"; }), true},
        {"no details file", [](const stdfs::path& d) { stdfs::remove(d / "meta"); }, true},
        {"the picture deleted", [](const stdfs::path& d) { stdfs::remove(d / "src.jpg"); }, true},
        {"the picture replaced by a folder",
         [](const stdfs::path& d) {
             stdfs::remove(d / "src.jpg");
             // A folder does not count as the stored picture under either name. The one called
             // src.jpg also blocks the file that the new store has to write.
             stdfs::create_directory(d / "src.jpg");
             stdfs::create_directory(d / "src.png");
         },
         true},
        {"white space around and between the fields, and a plus sign, are fine",
         spoiled([](const std::string& m) {
             // A tab and a plus sign before the width, so the line starts with "\t+50".
             std::string out = "\t+";
             // Every separator becomes an em space followed by a plain one. The fields therefore
             // have to be split at runs of Unicode white space, not at single ASCII spaces.
             for (char ch : m)
                 out += ch == ' ' ? std::string("\u2003 ") : std::string(1, ch);
             return out + "\n";
         }),
         false},
        {"src.png beside src.jpg: still complete",
         [](const stdfs::path& d) { write_bytes(d / "src.png", "not even a picture"); }, false},
    };
    for (const auto& c : cases) {
        StoreFolders f;
        CountingDecoder counting;
        auto first = store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder());
        ASSERT_TRUE(first) << c.reason;
        // Taken before the damage, to compare with what the second store writes.
        const auto meta = read_bytes(f.cover_folder(*first) / "meta");
        c.spoil(f.cover_folder(*first));
        auto again = store_cover_art(f.folders, jpeg, CoverSource::Embedded, counting.decoder());
        // Checked before the blocked row is singled out, because there too the picture is decoded
        // before saving fails.
        EXPECT_EQ(counting.calls->load(), c.decoded_again ? 2 : 1) << c.reason;
        if (stdfs::is_directory(f.cover_folder(*first) / "src.jpg")) {
            // The folder in the way cannot be replaced: the store fails and says so.
            ASSERT_FALSE(again) << c.reason;
            EXPECT_EQ(again.error().message(), "Could not save the cover image") << c.reason;
            // The result holds an error here, so the checks of its value below must be skipped.
            continue;
        }
        ASSERT_TRUE(again) << c.reason << ": " << again.error().message();
        EXPECT_EQ(*again, *first) << c.reason;
        if (c.decoded_again) {
            EXPECT_EQ(read_bytes(f.cover_folder(*first) / "meta"), meta)
                << c.reason << ": rewritten";
        }
    }
}

// Three independent failures, each in its own block with its own folders: a picture over the
// limits, a folder that can't be created and a decoder that throws. Each has to come back as an
// error value; no exception may leave store_cover_art.
TEST(CoverStore, FailuresAreErrorValues) {
    const auto made = PictureMaker().make_all({{"wide.png", "color=c=red:s=4097x10"},
                                               {"a.png", "color=c=red:s=8x8"},
                                               {"b.png", "color=c=red:s=8x8"}});
    {
        StoreFolders f;
        auto refused = store_cover_art(f.folders, made.at("wide.png"), CoverSource::Embedded);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), "ERROR_DECODE_COVER_IMAGE");
        EXPECT_EQ(refused.error().message(), "Could not decode cover image");
        EXPECT_EQ(refused.error().severity(), domain::Severity::Warning);
        EXPECT_EQ(refused.error().source()->text(), "the image could not be decoded");
        // Decoding comes before any folder is created, so a refused picture leaves no trace on
        // disk.
        EXPECT_FALSE(stdfs::exists(f.folders.covers)) << "nothing is written";
    }
    {
        // The local folder is a file: the cover's folder cannot be made.
        StoreFolders f;
        // A folder can't be created beneath a plain file, so creating the covers folder fails
        // whatever rights the test runs with.
        write_bytes(f.folders.local, "a file");
        auto refused = store_cover_art(f.folders, made.at("a.png"), CoverSource::Embedded);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), "ERROR_CREATE_COVERS_DIR");
        EXPECT_EQ(refused.error().message(), "Could not create covers directory");
        EXPECT_EQ(refused.error().severity(), domain::Severity::High);
    }
    {
        StoreFolders f;
        // Has to exist before the store is called, so that the warning logged during the call is
        // captured.
        zuno::testing::ScopedRecordingSink sink;
        const auto depth_before = domain::contained_depth();
        std::uint32_t depth_inside = 0;
        // Captures by reference in order to report the depth seen while it runs. It is used only
        // within this block, where depth_inside is still alive.
        ImageDecoder throwing =
            [&](std::string_view,
                const ImageLimits&) -> std::expected<lib::image::RgbImage, ImageCheckError> {
            depth_inside = domain::contained_depth();
            throw std::runtime_error("the decoder broke");
        };
        auto refused =
            store_cover_art(f.folders, made.at("b.png"), CoverSource::Embedded, throwing);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), "ERROR_DECODE_COVER_IMAGE");
        EXPECT_EQ(refused.error().message(), "The image decoder panicked on a cover");
        // The exception's text is not attached to the error; it goes to the log record checked
        // below.
        EXPECT_FALSE(refused.error().source());
        EXPECT_GT(depth_inside, depth_before) << "the decoder runs in a contained section";
        // The depth has to be restored although the section was left by an exception. A leftover
        // level would make later code on this thread appear contained.
        EXPECT_EQ(domain::contained_depth(), depth_before) << "and it is left again";
        const auto records = sink->records();
        // Exactly one record, so a failure is not logged a second time further up.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, domain::log::Level::Warn);
        EXPECT_EQ(records[0].target, "zuno_lib::covers");
        EXPECT_EQ(records[0].message, "A picture panicked the image decoder and was skipped");
        ASSERT_EQ(records[0].fields.size(), 1u);
        EXPECT_EQ(records[0].fields[0].name, "panic");
        EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "panicked: the decoder broke");
    }
}

// All refusals look the same to the caller: an empty result with no reason given. The cap is
// inclusive, and a file over it is refused, not cut: 5 bytes pass with a cap of 5 and give nothing
// with a cap of 4.
TEST(CoverStore, ReadCachedFileStaysInsideAndUnderItsCap) {
    StoreFolders f;
    stdfs::create_directories(f.folders.local / "covers" / "x");
    write_bytes(f.folders.local / "covers" / "x" / "meta", "12345");
    // Points at a file that can itself be read, so the row fails if links are followed.
    stdfs::create_symlink(f.folders.local / "covers" / "x" / "meta",
                          f.folders.local / "covers" / "x" / "link");
    // Really exists one level above the local folder. Without it the parent step would be refused
    // merely as a missing file.
    write_bytes(f.root / "outside", "secret");
    struct Case {
        const char* reason;
        const char* relative;
        std::uint64_t cap;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a file within its cap", "covers/x/meta", 5, "12345"},
        {"one byte over the cap", "covers/x/meta", 4, std::nullopt},
        {"a missing file", "covers/x/none", 100, std::nullopt},
        {"a symbolic link", "covers/x/link", 100, std::nullopt},
        {"a folder", "covers/x", 100, std::nullopt},
        {"a parent step", "../outside", 100, std::nullopt},
        {"an absolute path", "/etc/hostname", 100, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_cached_file(f.folders, c.relative, c.cap), c.expected) << c.reason;
    }
    // With no folders set there is no root to read below, so the answer is empty here too.
    EXPECT_EQ(read_cached_file(ipc::AppFolders{}, "covers/x/meta", 100), std::nullopt);
}

}  // namespace
}  // namespace zuno::core::covers
