// cover_options and cover_online_find through the headless host: the release an album asks
// about, the order of the gate, the album and the permit, which previews a search keeps, and
// what a failed search leaves in the cover cache.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "cover_online/cover_online_rig.hpp"
#include "zuno/core/cover_online/cover_search.hpp"
#include "zuno/core/online/online_gate.hpp"

namespace zuno::core::cover_online {
namespace {

// Both commands run by name through the host, so their argument checks and refusal texts are
// tested too; release_of alone goes past them and reads the album's state from the store.
class CoverFind : public CoverOnlineRig {
  protected:
    // Gives text either way: the answer's JSON, which a test parses, or "code: message" for a
    // refusal. Nothing is expected in here, so the caller must check the text.
    std::string find(std::int64_t album) {
        return outcome_of("cover_online_find", {{"albumId", album}});
    }
    json options(std::int64_t album) { return answer("cover_options", {{"albumId", album}}); }
    void match(std::int64_t track, const std::string& release, const std::string& status) {
        // The mbid joins track and status, so tracks do not share a recording id: track 7 pending
        // gives rec-7pending. Confidence stays at 0.9, which leaves status and release as what the
        // cases vary.
        sql().exec(
            "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, "
            "release_mbid) VALUES ('track', " +
            std::to_string(track) + ", " + quote("rec-" + std::to_string(track) + status) +
            ", 0.9, " + quote(status) + ", " + quote(release) + ")");
    }
    // The release the album's cover search would ask about.
    std::optional<std::string> release_of(std::int64_t album) {
        auto state = read_album_cover_state(catalog().store, album);
        // A missing state and a state without a release both end as nullopt; this keeps a missing
        // album from passing for one without a release.
        EXPECT_TRUE(state.has_value());
        return state ? state->release_mbid : std::nullopt;
    }
};

// The ids sort as kA, kB, kC by their first character, which the case of equal counts relies on.
constexpr const char* kA = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kB = "bbbbbbbb-0000-4000-8000-000000000002";
constexpr const char* kC = "cccccccc-0000-4000-8000-000000000003";

TEST_F(CoverFind, TheReleaseIsTheOneMostTracksCarryThenAnAcceptedMatch) {
    // Adds fresh tracks without a release tag, one match each, so they can speak for a release
    // only through that match.
    const auto matched = [&](std::int64_t album, int count, const std::string& release,
                             const std::string& status) {
        for (int i = 0; i < count; ++i) {
            match(add_track(album, "", ""), release, status);
        }
    };
    const struct {
        std::function<std::int64_t()> make;
        std::optional<std::string> expected;
        const char* reason;
    } cases[] = {
        {[&] {
             // Three tracks tagged kA, five tagged kB and ten with a confirmed match for kC: the
             // matches are the largest group yet lose to the tags, and 5 over 3 gives kB.
             const auto id = album_with("One", 3, kA);
             album_with("", 5, kB, id);
             matched(id, 10, kC, "confirmed");
             return id;
         },
         kB, "tags win over matches, and the release more tracks carry wins"},
        {[&] {
             // kB goes in first, so going by insertion order would give kB; at four each, kA must
             // win by its value.
             const auto id = album_with("Two", 4, kB);
             album_with("", 4, kA, id);
             return id;
         },
         kA, "equal counts go to the smaller id"},
        {[&] {
             const auto id = album_with("Three", 0, "");
             matched(id, 2, kC, "auto");
             return id;
         },
         kC, "an automatic match alone"},
        {[&] {
             const auto id = album_with("Four", 0, "");
             matched(id, 2, kA, "pending");
             matched(id, 2, kB, "rejected");
             return id;
         },
         std::nullopt, "pending and rejected matches do not count"},
        {[&] {
             const auto id = library().album("Five", "Artist");
             // add_track turns an empty release into NULL, so the empty string needs this UPDATE
             // of its own. The track is added while the statement's text is put together, hence
             // before it runs.
             sql().exec("UPDATE tracks SET album_id = " + std::to_string(id) +
                        ", mb_release_id = '' WHERE id = " + std::to_string(add_track(id, "", "")));
             return id;
         },
         std::nullopt, "an empty release id does not count"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(release_of(c.make()), c.expected) << c.reason;
    }

    // The shape test takes either case; no release, or one without the shape, is no release.
    const auto upper = album_with("Upper", 1, "CCCCCCCC-0000-4000-8000-000000000003");
    // Tagged, but not with the shape of a release: options counts it as none, while a search for
    // such an album answers noPictures and not noRelease.
    const auto odd = album_with("Odd", 1, "not-a-release");
    const auto bare = album_with("Bare", 1, "");
    EXPECT_EQ(options(upper)["hasRelease"], true);
    EXPECT_EQ(options(odd)["hasRelease"], false);
    EXPECT_EQ(options(bare)["hasRelease"], false);
}

TEST_F(CoverFind, OptionsTellTheCoverTheChoiceAndWhetherTheArchiveMayBeAsked) {
    const auto album = album_with("Chosen", 1, kRelease);
    sql().exec("UPDATE albums SET cover_hash = 'c.jpg' WHERE id = " + std::to_string(album));
    sql().exec("INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) VALUES (" +
               std::to_string(album) + ", 'c.jpg', 'user', 1)");
    EXPECT_EQ(
        options(album),
        (json{{"current", "c.jpg"}, {"chosen", "user"}, {"hasRelease", true}, {"online", true}}));
    const auto bare = album_with("Bare", 0, "");
    EXPECT_EQ(
        options(bare),
        (json{{"current", nullptr}, {"chosen", nullptr}, {"hasRelease", false}, {"online", true}}));
    // Each row spoils one of the three conditions and keeps the other two: the last has both
    // switches on and fails on safe mode alone.
    for (const auto& [master, covers, safe, reason] :
         std::vector<std::tuple<bool, bool, bool, const char*>>{{false, true, false, "master off"},
                                                                {true, false, false, "covers off"},
                                                                {true, true, true, "safe mode"}}) {
        set_online(master, covers, safe);
        EXPECT_EQ(options(album)["online"], false) << reason;
    }
    // Switched back on before the refusals: with the gate shut, find(999) would answer
    // ONLINE_DISABLED and never reach the album.
    set_online(true, true, false);
    EXPECT_EQ(outcome_of("cover_options", {{"albumId", 999}}),
              "DB_COVERS_READ_FAILED: Unknown album");
    // Zero and negative ids are refused as arguments, while 999 passes that check and fails
    // because there is no such album.
    for (const std::int64_t bad : {0, -5}) {
        EXPECT_EQ(outcome_of("cover_options", {{"albumId", bad}}),
                  "IPC_INVALID_ARGUMENT: Invalid argument: album_id");
        EXPECT_EQ(find(bad), "IPC_INVALID_ARGUMENT: Invalid argument: album_id");
    }
    EXPECT_EQ(find(999), "DB_COVERS_READ_FAILED: Unknown album");
}

TEST_F(CoverFind, EightImagesGiveAPreviewEachExceptTheMissingTheFalseAndTheUndecodable) {
    const auto album = album_with("Found", 2, kRelease);
    std::vector<std::pair<std::uint64_t, std::string>> images;
    for (std::uint64_t id = 101; id <= 112; ++id) {
        images.emplace_back(id, id == 101 ? R"(,"front":true,"types":["Front"])" : "");
    }
    route_listing(listing(images));
    const auto& p = pictures();
    // The text is appended apart from the signature because a hex escape runs on over hex digits:
    // in one literal the b of "broken" would be read as part of the last byte.
    const std::string not_a_picture_jpeg = std::string("\xFF\xD8\xFF", 3) + "broken";
    const json replies[] = {
        bytes_reply(p.jpeg),              // 101
        text_reply("gone", 404),          // 102: missing
        bytes_reply(p.png),               // 103
        bytes_reply(p.gif),               // 104: not a picture the archive may answer
        bytes_reply(p.webp),              // 105
        bytes_reply(not_a_picture_jpeg),  // 106: a JPEG signature that does not decode
        bytes_reply(p.jpeg_b),            // 107
        bytes_reply(p.jpeg_500),          // 108
    };
    for (std::uint64_t i = 0; i < 8; ++i) {
        route_image(101 + i, "250", replies[i]);
    }
    // 109 has a good picture waiting, so its zero hits show the limit at work and not a missing
    // route.
    route_image(109, "250", bytes_reply(p.jpeg));

    const auto found = json::parse(find(album));
    EXPECT_EQ(found["lookup"], "found");
    std::vector<std::string> ids;
    for (const auto& candidate : found["candidates"]) {
        ids.push_back(candidate["imageId"]);
        EXPECT_TRUE(stdfs::exists(state_->folders->covers /
                                  candidate["preview"].get<std::string>().substr(0, 32)));
    }
    // 102, 104 and 106 drop out, which leaves 8 - 3 = 5 in the order of the listing; the skipped
    // ones are not made up for from 109 on.
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "103", "105", "107", "108"}));
    // The preview name is taken from the answer itself, as its folder was checked above. The other
    // fields are compared exactly, and back must be false though the listing leaves it out.
    EXPECT_EQ(found["candidates"][0], (json{{"imageId", "101"},
                                            {"preview", found["candidates"][0]["preview"]},
                                            {"front", true},
                                            {"back", false},
                                            {"types", {"Front"}}}));
    EXPECT_EQ(hits(image_path(109, "250")), 0u) << "only the first eight are asked";
    EXPECT_TRUE(rows("SELECT hash FROM covers").empty()) << "previews write no row";
    EXPECT_TRUE(choices().empty());
    EXPECT_EQ(library_changed_events(), 0u);

    // Searched again: the listing and the kept previews come from the cache.
    EXPECT_EQ(json::parse(find(album))["candidates"].size(), 5u);
    EXPECT_EQ(hits(listing_path()), 1u);
    EXPECT_EQ(hits(image_path(101, "250")), 1u);
}

TEST_F(CoverFind, ANetworkFailureEndsTheSearchAndKeepsThePreviewsAlreadyStored) {
    const auto album = album_with("Cut", 1, kRelease);
    // The third of four images fails. A 404 would cost just that image, but a 500 ends the search,
    // so the fourth is never asked; the client makes no retries, so one reply settles it.
    route_listing(listing({{1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    route_image(1, "250", bytes_reply(pictures().jpeg));
    route_image(2, "250", bytes_reply(pictures().png));
    route_image(3, "250", text_reply("broken", 500));
    EXPECT_EQ(find(album), "ONLINE_REQUEST_FAILED: the service answered with status 500");
    EXPECT_EQ(cached_covers().size(), 2u);
    EXPECT_EQ(hits(image_path(4, "250")), 0u);
}

TEST_F(CoverFind, NoPicturesNoReleaseIdenticalBytesAndTheGateComeInTheirOrder) {
    const auto album = album_with("Twins", 1, kRelease);
    route_listing(listing({{1, ""}, {2, ""}}));
    route_image(1, "250", bytes_reply(pictures().jpeg));
    route_image(2, "250", bytes_reply(pictures().jpeg));
    const auto twins = json::parse(find(album));
    ASSERT_EQ(twins["candidates"].size(), 2u) << "identical bytes are not merged";
    // The same bytes give the same preview name, so the two candidates share a preview and differ
    // in their imageId.
    EXPECT_EQ(twins["candidates"][0]["preview"], twins["candidates"][1]["preview"]);

    const auto bare = album_with("Bare", 1, "");
    const auto odd = album_with("Odd", 1, "not-a-release");
    EXPECT_EQ(find(bare), R"({"lookup":"noRelease","candidates":[]})");
    EXPECT_EQ(find(odd), R"({"lookup":"noPictures","candidates":[]})");

    // All four permits held elsewhere: no lookup, but no release needs none.
    std::vector<online::LookupPermit> held;
    for (int i = 0; i < 4; ++i) {
        // A permit is held while its object lives in the vector, so the result is moved there and
        // stays until held is cleared.
        held.push_back(std::move(*online::acquire_lookup_permit(context())));
    }
    // The search above already asked for the listing; clearing resets its count, so the zero below
    // speaks for the refused search alone.
    service_->clear();
    EXPECT_EQ(find(album), "ONLINE_RATE_LIMITED: Too many online lookups at once");
    EXPECT_EQ(find(bare), R"({"lookup":"noRelease","candidates":[]})");
    EXPECT_EQ(hits(listing_path()), 0u);
    held.clear();

    // The covers switch alone is off. Otherwise bare would answer noRelease and 999 an unknown
    // album, so ONLINE_DISABLED for both shows the order of the checks.
    set_online(true, false, false);
    EXPECT_EQ(find(bare), "ONLINE_DISABLED: online features are switched off")
        << "the gate comes before the album";
    EXPECT_EQ(find(999), "ONLINE_DISABLED: online features are switched off");
}

TEST_F(CoverFind, AListingTheArchiveDoesNotHaveOrWithoutUsableImagesIsNoPictures) {
    const auto album = album_with("None", 1, kRelease);
    for (const auto& [status, body, reason] :
         std::vector<std::tuple<int, std::string, const char*>>{
             {404, "gone", "a 404"},
             {200, R"({"images":[]})", "an empty list"},
         }) {
        service_->clear();
        // 31 days are 2,678,400,000 ms, more than a 32-bit int holds, hence the LL. The client got
        // this clock together with its response cache; moving it lets an answer kept from the
        // round before grow old, or the new body might never be asked for.
        clock_->set(clock_->now_ms() + 31LL * 86'400'000);
        route_listing(body, status);
        EXPECT_EQ(find(album), R"({"lookup":"noPictures","candidates":[]})") << reason;
    }
    service_->clear();
    clock_->set(clock_->now_ms() + 31LL * 86'400'000);
    route_listing(listing({{1, ""}}));
    // The listing is usable but its one image is a GIF, which is skipped; a search left with no
    // candidates answers noPictures, not found with an empty list.
    route_image(1, "250", bytes_reply(pictures().gif));
    EXPECT_EQ(find(album), R"({"lookup":"noPictures","candidates":[]})") << "every image skipped";
}

}  // namespace
}  // namespace zuno::core::cover_online
