// The cover archive's two requests against the loopback service, over the real library.db's
// response cache: what is asked, what is kept and for how long, and which answers are refused.
#include <gtest/gtest.h>

#include "cover_online/cover_online_rig.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/coverart/cover_art_requests.hpp"

namespace zuno::core::cover_online {
namespace {

using zuno::online::CoverSize;
using zuno::online::OnlineError;

// Checks how listings and pictures are fetched from the cover archive and which answers stay in
// the online_cache table. Each test routes a canned reply on the loopback service, asks through
// find() or download_cover_image, and then compares the result with the number of requests that
// reached the route. Asking twice is the main tool: one hit means that the cache answered the
// second time, two mean that nothing was kept. Entries are aged by moving the rig's clock, not by
// waiting.
constexpr std::int64_t kDayMs = 86'400'000;

// Turns the client's nested results into short texts, so that a failed lookup, an absent listing
// and a found one can be compared in a single line.
class CoverArchive : public CoverOnlineRig {
  protected:
    zuno::online::CoverArtClient archive() {
        return zuno::online::cover_art_archive_base(context().client);
    }
    // The ids found, "nothing", or "error <kind>".
    std::string find(std::string_view release) {
        // Two layers are unwrapped: the outer one holds an error, the inner one is empty when the
        // archive has no listing. A listing without pictures would give "[]", which stays distinct
        // from "nothing".
        auto found = zuno::online::find_release_covers(archive(), release);
        if (!found) {
            return "error " + std::to_string(static_cast<int>(found.error().kind()));
        }
        if (!*found) {
            return "nothing";
        }
        std::string ids;
        // Ids keep the order of the listing, so pictures 7 and 8 give "[7,8]".
        for (const auto& image : **found) {
            ids += (ids.empty() ? "" : ",") + std::to_string(image.id);
        }
        return "[" + ids + "]";
    }
    std::vector<std::string> cache_keys() {
        return rows("SELECT key FROM online_cache ORDER BY key");
    }
};

TEST_F(CoverArchive, AListingIsAskedOnceAndKeptItsNotFoundRemembered) {
    route_listing(listing({{7, R"(,"front":true)"}, {8, ""}}));
    // The same id as kRelease with spaces, a tab and capitals around it. Both spellings must share
    // one cache entry, or the second lookup would send another request.
    const std::string upper = "  1B2C3D4E-5F60-4718-92A3-B4C5D6E7F809\t";
    EXPECT_EQ(find(upper), "[7,8]") << "trimmed and lowered for the path";
    EXPECT_EQ(find(kRelease), "[7,8]") << "the same entry serves the lower-case id";
    EXPECT_EQ(hits(listing_path()), 1u);
    EXPECT_EQ(cache_keys(), std::vector<std::string>{std::string("caa:release:") + kRelease});

    // A month later the entry is stale: asked again, and now the archive has none.
    clock_->set(clock_->now_ms() + 31 * kDayMs);
    // Setting a route starts its hit count again: one request was counted above, and one more
    // after this line still gives 1.
    route_listing("gone", 404);
    EXPECT_EQ(find(kRelease), "nothing");
    EXPECT_EQ(find(kRelease), "nothing");
    EXPECT_EQ(hits(listing_path()), 1u) << "the second lookup is answered by the not-found entry";

    // Each id breaks one rule: a last group one short, a last group one long, a hyphen moved
    // within the right total length, and a first letter that is no hex digit.
    for (const char* bad :
         {"1b2c3d4e-5f60-4718-92a3-b4c5d6e7f80", "1b2c3d4e-5f60-4718-92a3-b4c5d6e7f8099",
          "1b2c3d4e5-f60-4718-92a3-b4c5d6e7f809", "gb2c3d4e-5f60-4718-92a3-b4c5d6e7f809"}) {
        EXPECT_EQ(find(bad), "nothing") << bad;
    }
    EXPECT_EQ(hits(listing_path()), 1u) << "ill-formed ids send nothing";
}

TEST_F(CoverArchive, AStoredListingThatNoLongerReadsIsDeletedFetchedAgainAndStored) {
    // The entry is stamped with the current time and lives 2592000 seconds, which is 30 days, so
    // it is still fresh. Only its unreadable value can cause the new request.
    sql().exec("INSERT INTO online_cache (key, value, fetched_at, ttl_s) VALUES (" +
               quote(std::string("caa:release:") + kRelease) + ", X'016E6F74206A736F6E', " +
               std::to_string(clock_->now_ms()) + ", 2592000)");
    route_listing(listing({{3, ""}}));
    EXPECT_EQ(find(kRelease), "[3]");
    EXPECT_EQ(hits(listing_path()), 1u);
    EXPECT_EQ(find(kRelease), "[3]");
    EXPECT_EQ(hits(listing_path()), 1u) << "the fresh answer was stored";

    // An answer that does not read is refused and not stored.
    clock_->set(clock_->now_ms() + 31 * kDayMs);
    // By now the stored listing is 31 days old, past its 30. The bad answer gives an error, and
    // the old "[3]" is not served in its place.
    route_listing(R"({"images":null})");
    EXPECT_EQ(
        find(kRelease),
        "error " + std::to_string(static_cast<int>(zuno::online::OnlineErrorKind::Unreadable)));
    // Written as a plain number this time, which ties the "error 7" in the table of the next test
    // to Unreadable.
    EXPECT_EQ(find(kRelease), "error 7");
    EXPECT_EQ(hits(listing_path()), 2u) << "nothing was stored, so it is asked again";
}

TEST_F(CoverArchive, DownloadsAskByIdAndSizeAndKeepOnlySmallPictures) {
    const auto& p = pictures();
    // The length is passed because the text contains zero bytes; without it the string would end
    // after five bytes.
    const std::string riff12 = std::string("RIFF\x04\x00\x00\x00WEBP", 12);
    const struct {
        std::uint64_t id;
        CoverSize size;
        json reply;
        std::string expected;  // "bytes:<n>", "nothing" or "error <kind>"
        // True when the second request must be answered from the cache, which includes a
        // remembered 404.
        bool cached;
        const char* reason;
    } cases[] = {
        {11, CoverSize::Small, bytes_reply(p.jpeg), "bytes:" + std::to_string(p.jpeg.size()), true,
         "a small JPEG is kept"},
        {12, CoverSize::Small, bytes_reply(p.gif), "error 7", false, "a GIF is refused"},
        {13, CoverSize::Small, bytes_reply(riff12), "error 7", false,
         "twelve bytes of RIFF..WEBP are no WebP picture"},
        {14, CoverSize::Small, bytes_reply(riff12 + "x"), "bytes:13", true, "thirteen are"},
        {15, CoverSize::Small, text_reply("gone", 404), "nothing", true, "a 404 is remembered"},
        {16, CoverSize::Large, bytes_reply(p.png), "bytes:" + std::to_string(p.png.size()), false,
         "a PNG asked as -1200.jpg; large pictures are never kept"},
        {17, CoverSize::Medium,
         json{{"status", 200}, {"body_size", 8'388'609}, {"headers", json::array()}}, "error 6",
         false, "over 8 MiB"},
        {18, CoverSize::Medium, text_reply("gone", 404), "nothing", false,
         "a medium 404 is not remembered"},
        {19, CoverSize::Medium, bytes_reply(p.gif), "error 7", false, "a medium GIF"},
    };
    // Every case has its own id, so neither the hits nor the cache entry of one can affect
    // another. The "over 8 MiB" reply is one byte above 8 * 1024 * 1024 = 8388608.
    for (const auto& c : cases) {
        const std::string size(zuno::online::cover_size_text(c.size));
        route_image(c.id, size, c.reply);
        auto got = zuno::online::download_cover_image(archive(), kRelease, c.id, c.size);
        const std::string text =
            !got ? "error " + std::to_string(static_cast<int>(got.error().kind()))
                 : (!*got ? "nothing" : "bytes:" + std::to_string((*got)->size()));
        EXPECT_EQ(text, c.expected) << c.reason;
        // Asked again: a kept answer (or not-found) is served without a second request.
        (void)zuno::online::download_cover_image(archive(), kRelease, c.id, c.size);
        // Two calls were made, so a kept answer leaves one hit and an answer that was not kept
        // leaves two.
        EXPECT_EQ(hits(image_path(c.id, size)), c.cached ? 1u : 2u) << c.reason;
    }
    // Only three of the nine cases may leave an entry, all at size 250. Number 15 is the
    // remembered 404, stored under the same form of key as a picture.
    EXPECT_EQ(cache_keys(),
              (std::vector<std::string>{std::string("caa:img:") + kRelease + ":11:250",
                                        std::string("caa:img:") + kRelease + ":14:250",
                                        std::string("caa:img:") + kRelease + ":15:250"}));
}

TEST_F(CoverArchive, NothingIsSentForImageZeroOrAnIllFormedReleaseAndTheImageHostHopIsFollowed) {
    // A good release with image 0, then a bad release with a usable image id, so each check is
    // tried by itself.
    for (const auto& [release, id] :
         std::vector<std::pair<std::string, std::uint64_t>>{{kRelease, 0}, {"not-a-release", 5}}) {
        auto got = zuno::online::download_cover_image(archive(), release, id, CoverSize::Small);
        // The result is a success holding an empty optional: nothing to fetch is not reported as
        // an error.
        ASSERT_TRUE(got.has_value()) << release;
        EXPECT_FALSE(got->has_value()) << release;
    }
    EXPECT_EQ(hits(image_path(0, "250")), 0u);

    const std::string hop = std::string("/") + kRelease + "/hop-500.jpg";
    // The archive's reply only redirects; the picture is served by a second host. The bytes and
    // the single hit there show that the client followed the redirect.
    route_image(21, "500", redirect_reply(std::string("https://") + kImageHost + hop));
    service_->route(kImageHost, hop, json::array({bytes_reply(pictures().webp)}));
    auto got = zuno::online::download_cover_image(archive(), kRelease, 21, CoverSize::Medium);
    ASSERT_TRUE(got && *got);
    EXPECT_EQ(**got, pictures().webp);
    EXPECT_EQ(service_->hit_count(kImageHost, hop), 1u);
}

}  // namespace
}  // namespace zuno::core::cover_online
