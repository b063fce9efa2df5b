// The `zuno` scheme's answers: path, name and query rules, sizes at the limit, slots, headers.
#include "assets/zuno_scheme/zuno_scheme_handler.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "assets/zuno_scheme/asset_names.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace {

using namespace zuno::core::assets;
namespace fs = std::filesystem;

// 32 lowercase hexadecimal digits, the shape a cover name needs; the identifier below has the
// shape of a background name. Neither passes for the other.
constexpr const char* hash = "0123456789abcdef0123456789abcdef";
constexpr const char* uuid = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";

// Records the sizes asked for; gives a thumbnail only for the hash it was told about.
class FakeThumbnails : public CoverThumbnails {
  public:
    std::optional<std::string> load_cover_thumbnail(const AssetFolders&, std::string_view h,
                                                    std::uint32_t size) override {
        // The lock covers the list of sizes, in case requests come from several threads.
        std::lock_guard lock(mutex);
        // Recorded before the hash is compared, so a size is noted even when no thumbnail is
        // given. While known is empty, as it is at the start, every valid cover name misses and
        // the handler has to turn to the cover file.
        sizes.push_back(size);
        if (h != known)
            return std::nullopt;
        return "thumb-" + std::to_string(size);
    }
    std::mutex mutex;
    std::string known;
    std::vector<std::uint32_t> sizes;
};

class ZunoSchemeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders, which TearDown deletes whole.
        root_ = fs::temp_directory_path() / ("zuno-scheme-" + std::to_string(random()));
        fs::create_directories(root_ / "config" / "backgrounds");
        fs::create_directories(root_ / "cache" / "covers");
        // The third folder is only named, never created; the tests here put no file in it.
        state_.folders = {root_ / "config", root_ / "cache", root_ / "local"};
        // The state shares this object with the fixture, so a test can still change known, or read
        // the sizes, after set-up.
        state_.covers = thumbnails_;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes in pieces of 1 MiB, so a large file needs no buffer of its own size: 16'777'217 bytes
    // are 16 full pieces and one byte. The parent folder must already exist, as opening a stream
    // does not create it.
    void write(const fs::path& relative, std::size_t size, char fill = 'x') {
        std::ofstream out(root_ / relative, std::ios::binary);
        std::string chunk(1 << 20, fill);
        while (size > 0) {
            auto n = std::min(size, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            size -= n;
        }
    }
    SchemeResponse get(std::string path, std::string query = {}, std::string method = "GET") {
        // Calls the handler directly, without a web view. The query is passed apart from the path
        // and without its question mark.
        return handle_asset_request(state_, {std::move(method), std::move(path), std::move(query)});
    }

    fs::path root_;
    std::shared_ptr<FakeThumbnails> thumbnails_ = std::make_shared<FakeThumbnails>();
    ZunoSchemeState state_;
};

TEST(ZunoSchemeNames, CoverAndBackgroundNameRules) {
    struct Case {
        std::string name;
        bool cover;
        bool background;
        const char* why;
    };
    const std::string h = hash;
    const std::string u = uuid;
    // The last name has the right length, 36, and the right number of dashes, four, but not in the
    // right places, so counting them would not be enough. Each name is put to both rules, which
    // shows that no name here fits both.
    const std::vector<Case> cases{
        {h + ".jpg", true, false, "lowercase hash and .jpg"},
        {"0123456789ABCDEF0123456789abcdef.jpg", false, false, "uppercase hexadecimal"},
        {h + ".jpeg", false, false, "cover must end in .jpg"},
        {h + ".png", false, false, "cover must end in .jpg"},
        {h.substr(1) + ".jpg", false, false, "31 characters"},
        {h + "0.jpg", false, false, "33 characters"},
        {"g123456789abcdef0123456789abcdef.jpg", false, false, "not hexadecimal"},
        {u + ".webp", false, true, "identifier and webp"},
        {u + ".png", false, true, "png"},
        {u + ".jpg", false, true, "jpg"},
        {u + ".jpeg", false, true, "jpeg"},
        {u + ".PNG", false, false, "uppercase extension"},
        {u + ".gif", false, false, "extension not in the list"},
        {u + ".png.jpg", false, false, "two extensions"},
        {u + ".", false, false, "empty extension"},
        {"0F1E2D3C-4b5a-4978-8695-a4b3c2d1e0f9.png", false, false, "uppercase identifier"},
        {"0f1e2d3c4b5a-4978-8695-a4b3c2d1e0f9-.png", false, false, "dashes out of place"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_cover_asset_name(c.name), c.cover) << c.name << ": " << c.why;
        EXPECT_EQ(is_background_asset_name(c.name), c.background) << c.name << ": " << c.why;
    }
}

TEST(ZunoSchemeNames, CoverSizeQuery) {
    struct Case {
        const char* query;
        std::optional<std::uint32_t> size;
        const char* why;
    };
    // Four sizes are accepted: 64, 128, 256 and 512. The value is read as a number, not compared
    // as text, so +256 and 0256 both mean 256. 4294967296 is one more than 32 bits can hold and
    // must be refused, not wrap to 0, while a long run of zeros before 256 is no overflow.
    const std::vector<Case> cases{
        {"", 512, "no size means 512"},
        {"s=64", 64, "smallest"},
        {"s=128", 128, "listed size"},
        {"s=256", 256, "listed size"},
        {"s=+256", 256, "one leading plus"},
        {"s=0256", 256, "leading zero"},
        {"s=512", 512, "largest"},
        {"s=1024", std::nullopt, "too large"},
        {"s=32", std::nullopt, "too small"},
        {"s=100", std::nullopt, "not a power of two"},
        {"s=", std::nullopt, "empty value"},
        {"s=+", std::nullopt, "lone sign"},
        {"s=-256", std::nullopt, "negative"},
        {"s=++256", std::nullopt, "two signs"},
        {"size=256", std::nullopt, "another parameter name"},
        {"s=256&x=1", std::nullopt, "a second parameter"},
        {"s=4294967296", std::nullopt, "over 32 bits"},
        {"s=00000000000000000000256", 256, "many leading zeros still fit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cover_size_from_query(c.query), c.size) << c.query << ": " << c.why;
}

TEST_F(ZunoSchemeTest, StatusByMethodPathAndName) {
    // Both files exist for the whole table, so a 404 on one of these names comes from the request
    // itself and not from a missing file. The fake knows no hash here, so the covers are answered
    // from the file.
    write(fs::path("config/backgrounds") / (std::string(uuid) + ".webp"), 10);
    write(fs::path("cache/covers") / (std::string(hash) + ".jpg"), 10);
    const std::string cover = std::string("/cover/") + hash + ".jpg";
    const std::string background = std::string("/background/") + uuid + ".webp";
    struct Case {
        std::string method;
        std::string path;
        std::string query;
        int status;
        const char* why;
    };
    const std::vector<Case> cases{
        {"GET", cover, "", 200, "fall-back cover file"},
        {"GET", cover, "s=128", 200, "valid size"},
        {"GET", cover, "s=100", 404, "invalid size"},
        {"GET", background, "", 200, "background file"},
        {"HEAD", background, "", 200, "HEAD is served"},
        {"POST", background, "", 405, "POST whatever the path"},
        {"POST", "/nothing", "", 405, "method is checked first"},
        {"PUT", cover, "", 405, "PUT"},
        {"GET", "/cover", "", 404, "kind alone"},
        {"GET", cover + "/", "", 404, "trailing slash"},
        {"GET", "/x" + cover, "", 404, "three segments"},
        {"GET", cover.substr(1), "", 404, "no leading slash"},
        {"GET", "", "", 404, "empty path"},
        {"GET", "/", "", 404, "root"},
        {"GET", std::string("/thumb/") + hash + ".jpg", "", 404, "unknown kind"},
        {"GET", std::string("/background/") + hash + ".jpg", "", 404,
         "cover name under background"},
        {"GET", std::string("/cover/") + uuid + ".png", "", 404, "background name under cover"},
        {"GET", std::string("/cover/ffffffffffffffffffffffffffffffff.jpg"), "", 404,
         "no such cover"},
        {"GET", std::string("/background/") + "1f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9.png", "", 404,
         "no such background"},
    };
    for (const auto& c : cases) {
        auto response = get(c.path, c.query, c.method);
        EXPECT_EQ(response.status, c.status)
            << c.method << " " << c.path << "?" << c.query << ": " << c.why;
        // A refusal is bare: status alone, with neither headers nor body.
        if (response.status != 200) {
            EXPECT_TRUE(response.headers.empty()) << c.why;
            EXPECT_TRUE(response.body.empty()) << c.why;
        }
    }
    // Covers the refused requests too. A path through the handler that kept its slot would use up
    // the limit bit by bit, until every request was turned away.
    EXPECT_EQ(state_.slots->in_use(), 0u) << "every slot is given back";
}

TEST_F(ZunoSchemeTest, HeadersInOrderWithTheCachePolicyOfTheSource) {
    thumbnails_->known = hash;
    write(fs::path("config/backgrounds") / (std::string(uuid) + ".webp"), 3, 'b');
    auto thumbnail = get(std::string("/cover/") + hash + ".jpg", "s=256");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(thumbnail.status, 200);
    // Compared as an ordered list, so a changed order fails as well as a changed value. The
    // max-age of 31536000 seconds is 365 days.
    EXPECT_EQ(thumbnail.headers, (Headers{{"content-type", "image/jpeg"},
                                          {"cache-control", "public, max-age=31536000, immutable"},
                                          {"x-content-type-options", "nosniff"},
                                          {"access-control-allow-origin", "*"}}));
    EXPECT_EQ(thumbnail.body, "thumb-256");

    auto background = get(std::string("/background/") + uuid + ".webp");
    EXPECT_EQ(background.headers.at(0).second, "image/webp");
    EXPECT_EQ(background.headers.at(1).second, "public, max-age=31536000, immutable");
    EXPECT_EQ(background.body, "bbb");

    // Makes the fake miss from here on, so the same cover address is now answered from the file in
    // cache/covers.
    thumbnails_->known.clear();
    write(fs::path("cache/covers") / (std::string(hash) + ".jpg"), 4, 'c');
    auto fallback = get(std::string("/cover/") + hash + ".jpg");
    // 86400 seconds are 24 hours, and the value has no immutable, unlike that of a thumbnail for
    // the same address.
    EXPECT_EQ(fallback.headers.at(1).second, "public, max-age=86400")
        << "fall-back file gets one day";
    EXPECT_EQ(fallback.body, "cccc");
}

TEST_F(ZunoSchemeTest, HeadStillMakesTheThumbnailButSendsNoBody) {
    thumbnails_->known = hash;
    auto response = get(std::string("/cover/") + hash + ".jpg", "", "HEAD");
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.empty());
    // The single entry proves two things: HEAD went through the thumbnail step once, and a request
    // without a size asked for 512.
    EXPECT_EQ(thumbnails_->sizes, std::vector<std::uint32_t>{512});
}

TEST_F(ZunoSchemeTest, BackgroundAtTheSizeLimitIsServedOneByteMoreIsNot) {
    zuno::testing::ScopedRecordingSink sink;
    const std::string at_limit = std::string("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f0.png");
    const std::string over = std::string(uuid) + ".png";
    // 16 times 1024 times 1024 bytes, the largest size still served. The other file is one byte
    // longer, and the two names differ in their last digit.
    write(fs::path("config/backgrounds") / at_limit, 16'777'216);
    write(fs::path("config/backgrounds") / over, 16'777'217);

    auto head = get("/background/" + at_limit, "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.size(), 4u);
    EXPECT_TRUE(head.body.empty());
    // Must come before the request for the larger file, which is the one that logs this message.
    EXPECT_FALSE(sink->has_message("Asset over its size limit, not served"));
    EXPECT_EQ(get("/background/" + at_limit).body.size(), 16'777'216u);

    // HEAD is refused as well, so the size is checked even when no body would be sent.
    EXPECT_EQ(get("/background/" + over, "", "HEAD").status, 404);
    auto records = sink->records();
    // Exactly one record, so the two requests at the limit logged nothing at all.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Asset over its size limit, not served");
    EXPECT_EQ(records[0].target, "zuno_lib::assets");
    // First field the size found, second the limit. std::get throws if a field holds another type,
    // so the unsigned 64-bit type is checked along with the value.
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields.at(0).value), 16'777'217u);
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields.at(1).value), 16'777'216u);
}

TEST_F(ZunoSchemeTest, FilesOutsideTheFolderOrNotRegularAreRefused) {
    // A link inside the root to a regular file inside it is followed; one leading out is not;
    // a folder under a valid name is not a file.
    write("outside.jpg", 5);
    // This name is not a valid cover name, so the file can be reached only through the link made
    // below.
    write(fs::path("cache/covers") / "inside.bin", 6);
    // The link itself has a valid name and its target is a readable file, so the place the link
    // leads to is the one reason to refuse it.
    fs::create_symlink(root_ / "outside.jpg",
                       root_ / "cache/covers" / (std::string(hash) + ".jpg"));
    EXPECT_EQ(get(std::string("/cover/") + hash + ".jpg").status, 404) << "link out of the root";

    const std::string linked = "abcdefabcdefabcdefabcdefabcdefab.jpg";
    fs::create_symlink(root_ / "cache/covers/inside.bin", root_ / "cache/covers" / linked);
    EXPECT_EQ(get("/cover/" + linked).status, 200) << "link to a file inside the root";

    fs::create_directories(root_ / "config/backgrounds" / (std::string(uuid) + ".png"));
    EXPECT_EQ(get(std::string("/background/") + uuid + ".png").status, 404) << "a folder";
}

// Blocks every thumbnail until released, so that all slots stay taken.
class StuckThumbnails : public CoverThumbnails {
  public:
    std::optional<std::string> load_cover_thumbnail(const AssetFolders&, std::string_view,
                                                    std::uint32_t) override {
        std::unique_lock lock(mutex);
        // Counted under the lock and announced, so the test can wait until a given number of
        // requests are in here. The wait gives the lock up, which lets the next request enter
        // while this one is held. Once released is true, later calls pass straight through.
        ++started;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return "late";
    }
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool released = false;
};

TEST_F(ZunoSchemeTest, SeventeenthConcurrentRequestGets503AfterTheWait) {
    auto stuck = std::make_shared<StuckThumbnails>();
    state_.covers = stuck;
    // The same 16 slots, but with a wait of 200 milliseconds, set before any request starts.
    state_.slots = std::make_shared<RequestSlots>(16, std::chrono::milliseconds(200));
    std::vector<std::future<SchemeResponse>> first;
    for (int i = 0; i < 16; ++i) {
        // The async policy is needed: a deferred call would not run before its get, so the count
        // below would never reach 16 and the test would hang.
        first.push_back(std::async(std::launch::async,
                                   [&] { return get(std::string("/cover/") + hash + ".jpg"); }));
    }
    {
        std::unique_lock lock(stuck->mutex);
        // Each request counted here is held inside the handler with its slot taken. Without this
        // wait, the next request could slip into a slot not yet claimed and get 200.
        stuck->changed.wait(lock, [&] { return stuck->started == 16; });
    }
    auto began = std::chrono::steady_clock::now();
    auto seventeenth = get(std::string("/cover/") + hash + ".jpg");
    EXPECT_EQ(seventeenth.status, 503);
    // The lower bound shows that the request waited its full time for a slot and was not turned
    // away at once.
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200));
    EXPECT_TRUE(seventeenth.headers.empty());
    // Requests refused before a slot (bad paths) do not wait at all.
    EXPECT_EQ(get("/cover/bad.jpg").status, 404);
    {
        // Set under the lock, so a thread between testing the flag and falling asleep cannot miss
        // the change. Nothing between the start of the threads and this point may leave the test
        // early: the futures wait for their threads when destroyed, and those threads wait for
        // this flag.
        std::lock_guard lock(stuck->mutex);
        stuck->released = true;
    }
    stuck->changed.notify_all();
    for (auto& f : first)
        EXPECT_EQ(f.get().status, 200);
    // Read after every get has returned, when all 16 requests are finished.
    EXPECT_EQ(state_.slots->in_use(), 0u);
    EXPECT_EQ(get(std::string("/cover/") + hash + ".jpg").status, 200) << "slots free again";
}

}  // namespace
