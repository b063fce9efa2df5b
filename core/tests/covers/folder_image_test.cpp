/*
 * Checks how an album folder's own picture becomes a stored cover, and how long that answer is
 * kept. The fixture builds album folders of small real pictures under a temporary root. A test
 * passes one of them to use_folder_image_as_cover with a FolderImageCache and compares the
 * returned hash with the hash of the bytes it expects to win. Tests about time give the cache a
 * clock moved by hand, so thirty seconds pass without sleeping. The last test fills the cache
 * directly, with invented paths and no files.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/core/covers/folder_image.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::covers {
namespace {

namespace stdfs = std::filesystem;
using testing::PictureMaker;
using testing::write_bytes;
using Clock = std::chrono::steady_clock;

// A clock the test moves by hand.
struct ManualClock {
    // Shared, because the function that clock() gives to a cache holds its own pointer to this
    // time point: a later advance() is seen by a cache built earlier.
    std::shared_ptr<Clock::time_point> now = std::make_shared<Clock::time_point>(Clock::now());
    FolderImageCache::Clock clock() const {
        return [now = now] { return *now; };
    }
    void advance(std::chrono::seconds by) const { *now += by; }
};

class FolderImages : public ::testing::Test {
  protected:
    FolderImages() {
        folders_.local = root_ / "local";
        folders_.covers = folders_.local / "covers";
    }
    // A fresh album folder holding the given files (name → bytes).
    stdfs::path album(const std::vector<std::pair<std::string, std::string>>& files) {
        // The counter gives each call its own folder (album1, album2), so pictures of one case
        // never become candidates in the next.
        const auto folder = root_ / ("album" + std::to_string(++albums_));
        stdfs::create_directories(folder);
        for (const auto& [name, bytes] : files)
            write_bytes(folder / name, bytes);
        return folder;
    }
    // Different colours give different bytes and so different hashes, which is how a test tells
    // which file was chosen.
    std::string picture(const std::string& colour) const {
        return make_.make(colour + ".png", "color=c=" + colour + ":s=16x16");
    }
    // The cover hash the store gives `bytes`.
    std::string hash_of(const std::string& bytes) const {
        // The suffix does not follow the picture's format: the expected hash of a PNG ends in .jpg
        // too.
        return cover_content_hash(bytes) + ".jpg";
    }

    zuno::testing::TempFolder root_{"zuno-folder-images"};
    ipc::AppFolders folders_;
    PictureMaker make_;
    int albums_ = 0;
};

TEST_F(FolderImages, TheBestCandidateIsStoredAsAFolderCover) {
    const auto red = picture("red");
    const auto blue = picture("blue");
    // The options force the PNG encoder although the name ends in .jpg, so name and content
    // disagree.
    const auto png_as_jpg = make_.make("png-as.jpg", "color=c=green:s=16x16", "-c:v png -f image2");
    struct Case {
        const char* reason;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<std::string> expected;  // the bytes whose cover comes back
    };
    // The part of the name before the extension ranks first, so cover.png beats Folder.JPG. Within
    // one rank the names' order decides: cover.jpeg comes before cover.jpg because 'e' sorts
    // before 'g'.
    const Case cases[] = {
        {"cover (rank 0) before folder (rank 1), case ignored",
         {{"Folder.JPG", red}, {"cover.png", blue}},
         blue},
        {"cover.jpeg sorts before cover.jpg", {{"cover.jpg", red}, {"cover.jpeg", blue}}, blue},
        {"cover.jpg before cover.png", {{"cover.png", red}, {"cover.jpg", blue}}, blue},
        {"AlbumArtSmall.jpg is a candidate of rank 4, after album",
         {{"AlbumArtSmall.jpg", red}, {"album.webp", blue}},
         blue},
        {"AlbumArtSmall.jpg alone", {{"AlbumArtSmall.jpg", red}}, red},
        {"the content decides the format, not the name", {{"front.jpg", png_as_jpg}}, png_as_jpg},
        {"not candidates: front.gif, a bare name, cover.front.jpg, my cover.jpg, cover1.png",
         {{"front.gif", red},
          {"cover", red},
          {"cover.front.jpg", red},
          {"my cover.jpg", red},
          {"cover1.png", red},
          {"folder-small.jpg", red}},
         std::nullopt},
        {"an empty cover.jpg is skipped for folder.jpg",
         {{"cover.jpg", ""}, {"folder.jpg", blue}},
         blue},
        {"no files at all", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cache is new for each case but folders_ is not: the blue picture is stored again and
        // again and must give the same hash each time.
        FolderImageCache cache;
        auto answer = use_folder_image_as_cover(folders_, album(c.files), cache);
        if (!c.expected) {
            EXPECT_FALSE(answer) << c.reason;
            continue;
        }
        ASSERT_TRUE(answer) << c.reason;
        EXPECT_EQ(answer->hash, hash_of(*c.expected)) << c.reason;
        EXPECT_EQ(answer->source, CoverSource::Folder) << c.reason;
    }
}

TEST_F(FolderImages, FilesThatAreNoCandidateFilesAreSkipped) {
    const auto blue = picture("blue");
    {
        // 25 MB, over the 20 MiB cap: skipped for the next candidate.
        auto folder = album({{"folder.jpg", blue}});
        // Writing one byte at offset 24,999,999 gives a file of 25,000,000 bytes, above 20 ×
        // 1,048,576 = 20,971,520. The stream is a temporary, so the file is closed at the end of
        // this statement, before the search starts.
        std::ofstream(folder / "cover.jpg", std::ios::binary).seekp(25'000'000 - 1).put('x');
        FolderImageCache cache;
        auto answer = use_folder_image_as_cover(folders_, folder, cache);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->hash, hash_of(blue));
    }
    {
        auto folder = album({{"folder.jpg", blue}, {"elsewhere.png", picture("red")}});
        // The link leads to a valid red picture, so following it would make cover.jpg win by rank.
        // The name elsewhere.png is no candidate itself.
        stdfs::create_symlink(folder / "elsewhere.png", folder / "cover.jpg");
        stdfs::create_directory(folder / "front.png");
        FolderImageCache cache;
        auto answer = use_folder_image_as_cover(folders_, folder, cache);
        ASSERT_TRUE(answer) << "the link and the folder are skipped";
        EXPECT_EQ(answer->hash, hash_of(blue));
    }
    FolderImageCache cache;
    EXPECT_FALSE(use_folder_image_as_cover(folders_, root_ / "no such folder", cache));
}

// Differs from the empty cover.jpg, which is passed over: this file has content that begins like a
// JPEG, is chosen, and fails only in decoding. The valid folder.jpg beside it must not be used
// instead.
TEST_F(FolderImages, ACorruptBestCandidateIsTheOnlyOneTriedAndIsRemembered) {
    ManualClock clock;
    FolderImageCache cache(clock.clock());
    auto folder =
        album({{"cover.jpg", "\xff\xd8\xff not really a JPEG"}, {"folder.jpg", picture("blue")}});
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_FALSE(use_folder_image_as_cover(folders_, folder, cache));
    // One second short of the limit, so the remembered failure answers and nothing new is logged.
    clock.advance(std::chrono::seconds(29));
    EXPECT_FALSE(use_folder_image_as_cover(folders_, folder, cache));
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u) << "one attempt, one line, for 30 seconds";
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].target, "zuno_lib::covers");
    EXPECT_EQ(records[0].message, "Folder image could not be used as a cover");
    ASSERT_EQ(records[0].fields.size(), 2u);
    EXPECT_EQ(records[0].fields[0].name, "folder");
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), folder.string());
    EXPECT_EQ(records[0].fields[1].name, "error");
    EXPECT_NE(
        std::get<std::string>(records[0].fields[1].value).find("Could not decode cover image"),
        std::string::npos);

    // 29 + 1 = 30: an entry aged exactly thirty seconds already counts as stale.
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(use_folder_image_as_cover(folders_, folder, cache));
    EXPECT_EQ(sink->records().size(), 2u) << "at 30 seconds the folder is tried again";
}

TEST_F(FolderImages, AnswersAreRememberedForThirtySeconds) {
    ManualClock clock;
    FolderImageCache cache(clock.clock());
    const auto red = picture("red");
    auto folder = album({{"cover.png", red}});
    auto first = use_folder_image_as_cover(folders_, folder, cache);
    ASSERT_TRUE(first);

    // Another picture appears; within 30 s the folder is not listed again.
    write_bytes(folder / "cover.jpg", picture("blue"));
    clock.advance(std::chrono::seconds(10));
    auto later = use_folder_image_as_cover(folders_, folder, cache);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->hash, first->hash);
    // 10 + 20 = 30 seconds since the first answer. The lookup at 10 seconds must not renew the
    // entry, or it would be only 20 seconds old here and red would come back.
    clock.advance(std::chrono::seconds(20));
    auto listed = use_folder_image_as_cover(folders_, folder, cache);
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->hash, first->hash) << "30 s after the first answer it is made again";

    // A copied album gives the same cover, stored once.
    auto copy = album({{"cover.png", red}});
    // The copy is a different folder with no entry in the cache, so the equal hash comes from the
    // equal content.
    auto copied = use_folder_image_as_cover(folders_, copy, cache);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->hash, first->hash);
}

TEST(FolderImageCacheLimit, AFullCacheDropsStaleEntriesThenEverything) {
    ManualClock clock;
    FolderImageCache cache(clock.clock());
    // The clock is read once and never advanced here; the cache gets its times as arguments.
    const auto t0 = clock.clock()();
    for (int i = 0; i < 200; ++i)
        cache.remember("/stale/" + std::to_string(i), t0, std::nullopt);
    const auto t1 = t0 + std::chrono::seconds(31);
    for (int i = 0; i < 56; ++i)
        cache.remember("/fresh/" + std::to_string(i), t1, std::nullopt);
    ASSERT_EQ(cache.size(), 256u);
    // The cache holds 200 + 56 = 256 entries, so this one needs room. At t1 the stale ones are 31
    // seconds old and go, which leaves 56 + 1 = 57.
    cache.remember("/new/a", t1, std::nullopt);
    EXPECT_EQ(cache.size(), 57u) << "the 200 stale entries go, the fresh ones stay";
    // Holds although the remembered answer is "no cover": a negative answer counts as an entry
    // too.
    EXPECT_TRUE(cache.fresh("/fresh/0", t1));

    // 57 up to 255 adds 199 entries, and 57 + 199 fills the cache to 256 again, this time with
    // nothing stale to drop.
    for (int i = 57; i < 256; ++i)
        cache.remember("/more/" + std::to_string(i), t1, std::nullopt);
    ASSERT_EQ(cache.size(), 256u);
    cache.remember("/new/b", t1, std::nullopt);
    EXPECT_EQ(cache.size(), 1u) << "256 fresh entries: all of them go";
    EXPECT_TRUE(cache.fresh("/new/b", t1));
    EXPECT_FALSE(cache.fresh("/fresh/0", t1));
}

}  // namespace
}  // namespace zuno::core::covers
