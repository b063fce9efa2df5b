// The cover cache trim on a temporary covers folder, called directly with its limit: what counts,
// what may go, in which order, and what a failed deletion does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "librarysync/log_lines.hpp"
#include "zuno/core/librarysync/cover_cache_trim.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using zuno::testing::ScopedRecordingSink;

// Both names are 32 lower-case hex digits, the form a cover folder must have to be entered. This
// one sorts before the other, which decides the tie by path below.
const std::string kHash = "0123456789abcdef0123456789abcdef";
const std::string kOtherHash = "fedcba9876543210fedcba9876543210";

// Each test lays out files with chosen sizes and times, runs the trim with a small limit and
// compares what is left. Where the order or a failure matters, the deletion itself is replaced.
class CoverCacheTrim : public ::testing::Test {
  protected:
    CoverCacheTrim() {
        folders_.local = temp_.path() / "local";
        folders_.covers = folders_.local / "covers";
        stdfs::create_directories(folders_.covers);
    }

    // A file of `size` bytes at covers/relative whose time is `second` seconds after 2020 began.
    stdfs::path put(const std::string& relative, std::size_t size, int second,
                    long nanoseconds = 0) {
        const auto path = folders_.covers / relative;
        stdfs::create_directories(path.parent_path());
        // The stream is a temporary that is closed at the end of this statement. The file time
        // must be set after that, or the write would replace it with the present time.
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        const struct timespec times[2] = {{1'577'836'800 + second, nanoseconds},
                                          {1'577'836'800 + second, nanoseconds}};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return path;
    }

    // What is left below covers, as relative paths.
    std::set<std::string> left() const {
        std::set<std::string> out;
        // The iterator does not go into linked folders by default, so a file is listed once, under
        // its real folder. A link to a file is listed like a file.
        for (const auto& entry : stdfs::recursive_directory_iterator(folders_.covers)) {
            if (!entry.is_directory()) {
                out.insert(entry.path().lexically_relative(folders_.covers).string());
            }
        }
        return out;
    }

    zuno::testing::TempFolder temp_;
    ipc::AppFolders folders_;
};

TEST(CoverThumbnailName, FollowsTheNumberRule) {
    struct Case {
        const char* name;
        bool thumbnail;
    };
    // The name is a number followed by ".jpg" in lower case. Leading zeros and a plus sign are
    // accepted, a minus sign or no digits are not, and the value must be one of the four sizes.
    // 4294967360 is 2^32 + 64, so a 32-bit parse that wrapped round would wrongly see 64.
    const Case cases[] = {
        {"64.jpg", true},    {"128.jpg", true},         {"256.jpg", true},  {"512.jpg", true},
        {"064.jpg", true},   {"+64.jpg", true},         {"64.JPG", false},  {"32.jpg", false},
        {"1024.jpg", false}, {"-64.jpg", false},        {"src.jpg", false}, {".jpg", false},
        {"+.jpg", false},    {"4294967360.jpg", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_thumbnail_name(c.name), c.thumbnail) << c.name;
    }
}

TEST_F(CoverCacheTrim, AtTheLimitNothingGoesAndOneByteOverStartsDeleting) {
    ScopedRecordingSink sink;
    // The sizes add up to 130. At a limit of 129 the 10 bytes of 64.jpg bring the total to 120, so
    // 128.jpg can stay. The source picture is older than both but is no candidate.
    put(kHash + "/src.jpg", 100, 0);
    put(kHash + "/64.jpg", 10, 1);
    put(kHash + "/128.jpg", 20, 2);
    trim_cover_cache(folders_, 130);
    EXPECT_EQ(left().size(), 3u) << "a total equal to the limit";
    EXPECT_EQ(sink->records().size(), 0u);

    trim_cover_cache(folders_, 129);
    EXPECT_EQ(left(), (std::set<std::string>{kHash + "/128.jpg", kHash + "/src.jpg"}))
        << "the oldest thumbnail goes first, and one is enough";
    EXPECT_EQ(testing::count_log_lines(*sink, "Trimmed the cover cache"), 1u);
}

TEST_F(CoverCacheTrim, TiesGoByTimeThenSizeThenPath) {
    // The source picture keeps the total above the limit of 0, so every candidate has to go and
    // the whole order can be seen. The files are written newest first, so the order of their
    // creation cannot pass for the right one.
    put(kHash + "/src.png", 1'000, 0);
    put(kHash + "/512.jpg", 30, 5);       // newest
    put(kHash + "/256.jpg", 20, 4, 500);  // same second as 128, later nanoseconds
    put(kHash + "/128.jpg", 20, 4);       // same time as 64, bigger
    put(kHash + "/64.jpg", 10, 4);
    put(kOtherHash + "/64.jpg", 10, 4);  // same time and size as kHash/64: path decides
    std::vector<std::string> order;
    CoverTrimParts parts;
    // The replacement notes the path and then really deletes the file. An empty error code means
    // success.
    parts.remove = [&](const stdfs::path& path) {
        order.push_back(path.lexically_relative(folders_.covers).string());
        stdfs::remove(path);
        return std::error_code();
    };
    trim_cover_cache(folders_, 0, parts);
    EXPECT_EQ(order, (std::vector<std::string>{kHash + "/64.jpg", kOtherHash + "/64.jpg",
                                               kHash + "/128.jpg", kHash + "/256.jpg",
                                               kHash + "/512.jpg"}));
}

TEST_F(CoverCacheTrim, StoredPicturesStayAndTheNextRunIsSilent) {
    ScopedRecordingSink sink;
    // The limit of 0 puts everything at risk, so whatever survives does so because of its kind.
    // 32.jpg stays because 32 is not a thumbnail size.
    put(kHash + "/src.jpg", 500, 0);
    put(kHash + "/src.png", 500, 0);
    put(kHash + "/meta", 50, 0);
    put(kHash + "/src.jpg.tmp-write", 5, 0);
    put(kHash + "/64.jpg", 10, 1);
    put(kHash + "/32.jpg", 10, 1);
    put("loose.bin", 7, 3);
    trim_cover_cache(folders_, 0);
    EXPECT_EQ(left(), (std::set<std::string>{kHash + "/32.jpg", kHash + "/meta", kHash + "/src.jpg",
                                             kHash + "/src.jpg.tmp-write", kHash + "/src.png"}))
        << "thumbnails and loose files go; every other file in a cover folder stays";
    EXPECT_EQ(testing::count_log_lines(*sink, "Trimmed the cover cache"), 1u);
    for (const auto& r : sink->records()) {
        if (r.message == "Trimmed the cover cache") {
            // The first field is the number of deleted files and the second their bytes: 64.jpg
            // with 10 and loose.bin with 7 make 2 files and 17 bytes.
            EXPECT_EQ(std::get<std::uint64_t>(r.fields.at(0).value), 2u);
            EXPECT_EQ(std::get<std::uint64_t>(r.fields.at(1).value), 17u);
        }
    }
    // The files left still add up to 1,065 bytes, far above the limit, but none of them may go. A
    // line on every such run would only repeat that nothing could be done.
    trim_cover_cache(folders_, 0);
    EXPECT_EQ(testing::count_log_lines(*sink, "Trimmed the cover cache"), 1u)
        << "no candidates left, no line";
}

TEST_F(CoverCacheTrim, OnlyCoverFoldersAreEnteredAndLinksAreNeverTouched) {
    const auto keep = put("keep/64.jpg", 10, 0);
    put("0123456789ABCDEF0123456789ABCDEF/64.jpg", 10, 0);   // upper-case hex
    put("0123456789abcdef0123456789abcde/64.jpg", 10, 0);    // 31 characters
    put("0123456789abcdef0123456789abcdef0/64.jpg", 10, 0);  // 33 characters
    put(kHash + "/src.jpg", 10, 0);
    const auto target = temp_.path() / "elsewhere.jpg";
    // The target is far bigger than the limit. If a link were counted by its target, the total
    // would pass 1,000 and both loose files would be deleted.
    std::ofstream(target) << std::string(1'000, 'y');
    stdfs::create_symlink(target, folders_.covers / kHash / "128.jpg");
    stdfs::create_symlink(target, folders_.covers / "loose-link");
    // The link has the name of a valid cover folder. Going through it would count src.jpg twice
    // and make 26 instead of 16, and then both loose files would have to go.
    stdfs::create_directory_symlink(folders_.covers / kHash, folders_.covers / kOtherHash);
    put("old-loose", 3, 0);
    put("new-loose", 3, 9);

    // Counted: src.jpg (10) and the two loose files (6); the links and the other folders not.
    trim_cover_cache(folders_, 13);
    const auto now = left();
    EXPECT_EQ(now.count("old-loose"), 0u) << "loose files go in age order";
    EXPECT_EQ(now.count("new-loose"), 1u) << "one was enough to reach 13";
    EXPECT_TRUE(stdfs::exists(keep));
    EXPECT_TRUE(stdfs::is_symlink(folders_.covers / kHash / "128.jpg"));
    EXPECT_TRUE(stdfs::is_symlink(folders_.covers / "loose-link"));
    EXPECT_TRUE(stdfs::exists(target));
}

TEST_F(CoverCacheTrim, AFailedDeletionIsLoggedAndTheNextCandidateTried) {
    ScopedRecordingSink sink;
    // The total is 130 and the limit 125. The failed deletion frees nothing, so the total stays
    // 130 until 128.jpg goes and makes it 120, which spares 256.jpg.
    put(kHash + "/src.jpg", 100, 0);
    const auto stuck = put(kHash + "/64.jpg", 10, 1);
    put(kHash + "/128.jpg", 10, 2);
    put(kHash + "/256.jpg", 10, 3);
    CoverTrimParts parts;
    parts.remove = [&](const stdfs::path& path) {
        // The error is returned without deleting, as with a file that is in use. The trim has to
        // go by this result and not by the attempt.
        if (path == stuck) {
            return std::make_error_code(std::errc::device_or_resource_busy);
        }
        stdfs::remove(path);
        return std::error_code();
    };
    trim_cover_cache(folders_, 125, parts);
    EXPECT_EQ(left(),
              (std::set<std::string>{kHash + "/64.jpg", kHash + "/256.jpg", kHash + "/src.jpg"}))
        << "the stuck file still counts, so the next one goes instead";
    ASSERT_EQ(testing::count_log_lines(*sink, "Could not evict a cached cover file"), 1u);
    for (const auto& r : sink->records()) {
        if (r.message == "Could not evict a cached cover file") {
            EXPECT_EQ(r.target, "zuno_lib::covers");
            EXPECT_NE(std::get<std::string>(r.fields.at(0).value).find("64.jpg"),
                      std::string::npos);
        }
    }
}

TEST_F(CoverCacheTrim, AMissingCoversFolderEndsSilently) {
    ScopedRecordingSink sink;
    // A covers folder that does not exist is an empty cache and no error, so it leaves no log line
    // even at a limit of 0.
    stdfs::remove_all(folders_.covers);
    trim_cover_cache(folders_, 0);
    EXPECT_EQ(sink->records().size(), 0u);
}

}  // namespace
}  // namespace zuno::core::librarysync
