// The three artist information commands and the lookup below them, through the headless host
// over a real library.db, the loopback wiki services and a real cover store.
#include "artist_info/artist_info_rig.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::artist_info {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Adds to the rig what these tests need to read a reply that may be JSON or plain error text, and
// to time a reply against the events.
class ArtistInfoCommands : public ArtistInfoRig {
  protected:
    // Parsing without exceptions turns an error text into a discarded value, so callers can test
    // is_object instead of catching.
    json value(const std::string& text) { return json::parse(text, nullptr, false); }
    // Gives one string to compare for both outcomes: an answer yields its state, such as "hidden",
    // while a refusal such as "ONLINE_DISABLED: ..." comes back unchanged.
    std::string state_of(const std::string& text) {
        const auto parsed = value(text);
        return parsed.is_object() ? parsed["state"].get<std::string>() : text;
    }
    // Adds up the music database, the claims of Q42 and the photo of Jane.jpg. Other requests are
    // not in the sum, so it is meant for tests that use exactly these.
    std::size_t all_wiki_hits() {
        return hits(kMbHost, mb_path()) + hits(kWikidataHost, claims_path("Q42")) +
               hits(kCommonsHost, photo_path("Jane.jpg"));
    }
    // A call left running; the reply's time is taken as it is handed back.
    struct Pending {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> text = std::make_shared<std::string>();
        std::shared_ptr<std::chrono::steady_clock::time_point> at =
            std::make_shared<std::chrono::steady_clock::time_point>();
    };
    // Goes to the router directly, because the test needs its own callback to note the time. The
    // flag is set last: once another thread reads it as true, the time and the text are already
    // written.
    Pending start(const std::string& command, const json& args) {
        Pending pending;
        host().router().invoke({command, args, {}, [pending](ipc::ReplyKind, std::string text) {
                                    *pending.at = std::chrono::steady_clock::now();
                                    *pending.text = std::move(text);
                                    *pending.done = true;
                                }});
        return pending;
    }
    // The host's main thread has to be run while waiting. If no reply comes within 30 seconds, a
    // failure is recorded here.
    std::string finish(const Pending& pending) {
        EXPECT_TRUE(host().main_thread().run_until([&] { return pending.done->load(); },
                                                   std::chrono::seconds(30)));
        return *pending.text;
    }
};

TEST_F(ArtistInfoCommands, TheAnswerInEveryStateAsThePageReceivesIt) {
    const auto no_match = library().artist("Nobody");
    EXPECT_EQ(
        get(no_match),
        R"({"state":"noMatch","bio":null,"photo":null,"matchedName":null,"needsFetch":false,"online":true})");

    const auto jane = matched_artist("Jane");
    EXPECT_EQ(
        get(jane),
        R"({"state":"pending","bio":null,"photo":null,"matchedName":null,"needsFetch":true,"online":true})");
    // The first argument is the master switch and the second the Artist info setting. Either one
    // off is enough for the answer to say online false.
    set_online(true, false);
    EXPECT_EQ(
        get(jane),
        R"({"state":"off","bio":null,"photo":null,"matchedName":null,"needsFetch":false,"online":false})");
    set_online(true, true);

    const auto now = wall_clock().now_ms();
    // The profile is written by hand with the current time, so it counts as fresh and the ready
    // answer can be checked without any lookup.
    sql().exec(
        "INSERT INTO artist_profile (artist_id, mbid, mb_name, bio, bio_lang, bio_title, "
        "photo_hash, photo_file, photo_credit, photo_license, fetched_at) VALUES (" +
        std::to_string(jane) + ", '" + kArtistMbid +
        "', 'Jane D.', 'Jane sings.\n\nShe tours.', 'en', 'Jane (singer)', 'ab.jpg', "
        "'Jane.jpg', NULL, 'CC0', " +
        std::to_string(now) + ")");
    // The custom delimiter is needed because the title ends in a bracket followed by a quote,
    // which would close a plain raw string. The line breaks stored in the row appear here as JSON
    // escapes.
    EXPECT_EQ(get(jane),
              R"j({"state":"ready","bio":{"text":"Jane sings.\n\nShe tours.","lang":"en",)j"
              R"j("title":"Jane (singer)"},"photo":{"hash":"ab.jpg","file":"Jane.jpg",)j"
              R"j("credit":null,"license":"CC0"},"matchedName":"Jane D.","needsFetch":false,)j"
              R"j("online":true})j");

    const auto june = matched_artist("June", "0a1b2c3d-0000-4000-8000-000000000001");
    // A fresh row with neither text nor photo means that the lookup was made and found nothing:
    // the state is empty, not pending, and the empty stored name is answered as null.
    sql().exec("INSERT INTO artist_profile (artist_id, mbid, mb_name, fetched_at) VALUES (" +
               std::to_string(june) + ", '0a1b2c3d-0000-4000-8000-000000000001', '', " +
               std::to_string(now) + ")");
    EXPECT_EQ(
        get(june),
        R"({"state":"empty","bio":null,"photo":null,"matchedName":null,"needsFetch":false,"online":true})");

    // Jane still has her complete profile row, but the hide mark comes first and none of it is
    // answered.
    EXPECT_EQ(
        set_hidden(jane, true),
        R"({"state":"hidden","bio":null,"photo":null,"matchedName":null,"needsFetch":false,"online":true})");
}

TEST_F(ArtistInfoCommands, AFetchStoresTheWholeAnswerAndEmitsBeforeItsReply) {
    const auto jane = matched_artist("Jane");
    // This already sets an answer for the photo address; the later route for the same address
    // replaces it.
    route_full_artist("Jane", "Q42");
    // The photo address redirects to the file host, as the media repository does.
    route(kCommonsHost, photo_path("Jane.jpg"),
          json{{"status", 302},
               {"body", ""},
               {"headers", json::array({json::array(
                               {"Location", "https://upload.wikimedia.org/w/Jane-640.jpg"})})}});
    route(kUploadHost, "/w/Jane-640.jpg", picture_reply(jpeg()));
    // Arranging the library may have emitted events, and only those of the fetch are to be
    // counted.
    host().clear_events();

    const auto pending = start("artist_info_fetch", {{"artistId", jane}, {"force", false}});
    const auto reply = value(finish(pending));
    ASSERT_TRUE(reply.is_object()) << *pending.text;
    EXPECT_EQ(reply["state"], "ready");
    EXPECT_EQ(reply["needsFetch"], false);
    EXPECT_EQ(reply["matchedName"], "Jane");
    EXPECT_EQ(reply["bio"],
              json({{"text", "Jane is a singer."}, {"lang", "en"}, {"title", "Jane"}}));
    EXPECT_EQ(reply["photo"]["file"], "Jane.jpg");
    EXPECT_EQ(reply["photo"]["credit"], "Photo Person");
    EXPECT_EQ(reply["photo"]["license"], "CC BY 4.0");
    EXPECT_EQ(hits(kUploadHost, "/w/Jane-640.jpg"), 1u) << "the hop to the file host";

    const auto hash = reply["photo"]["hash"].get<std::string>();
    EXPECT_EQ(
        sql().rows("SELECT source || '|' || width || 'x' || height FROM covers WHERE hash = " +
                   zuno::testing::sql_quote(hash)),
        std::vector<std::string>{"online|64x48"});
    // The columns are the artist, the id, the matched name, the Wikidata item, the language and
    // title of the text, then the photo's file, credit and license.
    EXPECT_EQ(profile_rows(), std::vector<std::string>{std::to_string(jane) + "|" + kArtistMbid +
                                                       "|Jane|Q42|en|Jane|Jane.jpg|Photo "
                                                       "Person|CC BY 4.0"});

    const auto events = host().events();
    std::size_t changed = 0;
    for (const auto& event : events) {
        if (event.name == "library:changed") {
            ++changed;
            // Both times come from the steady clock, so they can be compared even though they were
            // taken in different places.
            EXPECT_LT(event.sent_at, *pending.at) << "emitted before the reply";
        }
    }
    EXPECT_EQ(changed, 1u);

    // Fresh now: a fetch without force asks nothing and emits nothing.
    host().clear_events();
    // The first fetch has already been counted by the loopback services, so the check is that the
    // number does not grow.
    const auto before = all_wiki_hits();
    EXPECT_EQ(state_of(fetch(jane, false)), "ready");
    EXPECT_EQ(all_wiki_hits(), before);
    EXPECT_EQ(library_changed_events(), 0u);
}

TEST_F(ArtistInfoCommands, TheDecisionComesBeforeAnyRequest) {
    const auto jane = matched_artist("Jane");
    const auto nobody = library().artist("Nobody");
    route_full_artist("Jane", "Q42");
    host().clear_events();
    // The cases depend on their order, as each arrange step starts from what the one before it
    // left. The second removes the hide mark before it switches the features off, and the last
    // switches both settings on again, so that only the missing id can be the reason.
    const struct {
        std::function<void()> arrange;
        std::int64_t artist;
        std::string outcome;
        const char* reason;
    } cases[] = {
        {[&] {
             sql().exec("INSERT INTO artist_info_hidden VALUES (" + std::to_string(jane) + ", 1)");
         },
         jane, "hidden", "hidden plus force: the hide mark wins"},
        {[&] {
             sql().exec("DELETE FROM artist_info_hidden");
             set_online(false, true);
         },
         jane, "ONLINE_DISABLED: online features are switched off",
         "force with the master switch off"},
        {[&] { set_online(true, false); }, jane,
         "ONLINE_DISABLED: online features are switched off", "force with Artist info off"},
        {[&] { set_online(true, true); }, nobody, "noMatch",
         "no well-formed id: no request even with force"},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_EQ(state_of(fetch(c.artist, true)), c.outcome) << c.reason;
    }
    // Checked once after the loop, which covers all cases: a single request in any of them would
    // show up here.
    EXPECT_EQ(all_wiki_hits(), 0u);
    EXPECT_EQ(library_changed_events(), 0u) << "nothing stored, nothing emitted";
    EXPECT_TRUE(profile_rows().empty());
}

TEST_F(ArtistInfoCommands, UsedUpPermitsRefuseTheLookupAtOnce) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    std::vector<online::LookupPermit> held;
    // The loop takes all four permits, so the lookup in the fetch below would need a fifth. Each
    // one is moved into the vector, because a permit that went out of scope would be given back.
    for (int i = 0; i < 4; ++i) {
        auto permit = online::acquire_lookup_permit(context());
        ASSERT_TRUE(permit.has_value());
        held.push_back(std::move(*permit));
    }
    EXPECT_EQ(fetch(jane, true), "ONLINE_RATE_LIMITED: Too many online lookups at once");
    EXPECT_EQ(all_wiki_hits(), 0u);
    // Destroying the permits is what returns them; the same fetch then succeeds.
    held.clear();
    EXPECT_EQ(state_of(fetch(jane, true)), "ready") << "the permits came back";
}

TEST_F(ArtistInfoCommands, AMusicDatabase404WritesTheIdOnlyRow) {
    // The same id as kArtistMbid in upper case. The route below is for the lower-case path, so the
    // request has to be made with the lower-case form.
    const std::string upper = "5B11F4CE-A62D-471E-81FC-A69A8278C7DA";
    const auto jane = matched_artist("Jane", upper);
    route(kMbHost, mb_path(), status(404));
    const auto reply = value(fetch(jane, false));
    EXPECT_EQ(reply["state"], "empty");
    EXPECT_EQ(reply["matchedName"], nullptr);
    EXPECT_EQ(reply["needsFetch"], false) << "the upper-case id is the stored one";
    EXPECT_EQ(profile_rows(),
              std::vector<std::string>{std::to_string(jane) + "|" + kArtistMbid + "||-|-|-|-|-|-"})
        << "the id stored in lower case, the name empty, NULL elsewhere";

    // 29 days later nothing is due; 30 days later the lookup is made again (the 404 is kept
    // by the response cache for 30 days as well, so it is asked again then too).
    wall_clock().set(wall_clock().now_ms() + 29 * kDayMs);
    EXPECT_EQ(value(get(jane))["needsFetch"], false);
    wall_clock().set(wall_clock().now_ms() + kDayMs + 1000);
    EXPECT_EQ(value(get(jane))["needsFetch"], true);
    EXPECT_EQ(state_of(fetch(jane, false)), "empty");
    // One request from the first lookup and one from this one; a 404 still served from the cache
    // would leave the count at 1.
    EXPECT_EQ(hits(kMbHost, mb_path()), 2u);
}

TEST_F(ArtistInfoCommands, APortugueseInterfaceTakesTheEnglishArticleWhenThereIsNoOther) {
    set_online(true, true, "pt-BR");
    const auto jane = matched_artist("Jane");
    route(kMbHost, mb_path(), ok(mb_artist("Jane", "Q42")));
    // Both wikis are asked for in one request, but only the English one has an article, so the
    // text comes from there and is marked "en".
    route(kWikidataHost, sitelinks_path("Q42", "ptwiki|enwiki"),
          ok(sitelinks("Q42", {{"enwiki", "Jane"}})));
    route("en.wikipedia.org", summary_path("Jane"), ok(summary("Jane", "Jane sings.")));
    // An item without any image claim gives no photo, and that is not an error.
    route(kWikidataHost, claims_path("Q42"), ok(claims(json::array())));
    const auto reply = value(fetch(jane, false));
    EXPECT_EQ(reply["bio"]["lang"], "en");
    EXPECT_EQ(reply["photo"], nullptr);
}

TEST_F(ArtistInfoCommands, PictureFailuresLeaveThePictureOutAndStoreTheRest) {
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    // Each case sets the file name, the reply for it and how many picture requests are expected.
    // The size 6'291'457 is 6 * 1024 * 1024 + 1, one byte above the limit.
    const struct {
        std::string file;
        json photo_reply;
        std::size_t photo_requests;
        const char* reason;
    } cases[] = {
        {"Jane.svg", status(200), 0, "an SVG title sends no picture request"},
        {"Jane.jpg",
         {{"status", 200}, {"body_size", 6'291'457}, {"headers", json::array()}},
         1,
         "a picture over 6 MiB"},
        {"Jane.jpg", picture_reply(gif), 1, "an answer that is no JPEG, PNG or WebP picture"},
        {"Jane.jpg", picture_reply("\xFF\xD8\xFF not really a jpeg"), 1,
         "a picture the cover store cannot decode"},
        {"Jane.jpg", status(404), 1, "the picture answers 404"},
    };
    for (const auto& c : cases) {
        // Clears the request counts of the earlier cases; otherwise the second case with Jane.jpg
        // would already count 2.
        service_->clear();
        // A cached answer would be used in place of a request, so the cache is emptied along with
        // the profile.
        sql().exec("DELETE FROM online_cache; DELETE FROM artist_profile");
        const auto jane = matched_artist("Jane");
        route_full_artist("Jane", "Q42", "en", c.file);
        route(kCommonsHost, photo_path(c.file), c.photo_reply);
        const auto reply = value(fetch(jane, true));
        ASSERT_TRUE(reply.is_object()) << c.reason << ": " << reply.dump();
        EXPECT_EQ(reply["state"], "ready") << c.reason;
        EXPECT_EQ(reply["bio"]["text"], "Jane is a singer.") << c.reason;
        EXPECT_EQ(reply["photo"], nullptr) << c.reason;
        EXPECT_EQ(hits(kCommonsHost, photo_path(c.file)), c.photo_requests) << c.reason;
        // The covers table is not emptied between the cases, so this also shows that no earlier
        // case left a row behind.
        EXPECT_EQ(sql().rows("SELECT hash FROM covers").size(), 0u) << c.reason;
    }
}

TEST_F(ArtistInfoCommands, APicture404IsRememberedForThirtyDays) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    route(kCommonsHost, photo_path("Jane.jpg"), status(404));
    EXPECT_EQ(value(fetch(jane, true))["photo"], nullptr);
    // Force repeats the lookup in spite of the fresh profile, but it does not bypass the response
    // cache, so the photo is still requested only once.
    EXPECT_EQ(value(fetch(jane, true))["photo"], nullptr);
    EXPECT_EQ(hits(kCommonsHost, photo_path("Jane.jpg")), 1u);
    EXPECT_EQ(sql().rows("SELECT key FROM online_cache WHERE key LIKE 'commons:photo:%'"),
              std::vector<std::string>{"commons:photo:Jane.jpg"});
    wall_clock().set(wall_clock().now_ms() + 30 * kDayMs + 1000);
    // The other entries go, so the age of the photo entry alone decides whether the photo is
    // requested again.
    sql().exec("DELETE FROM online_cache WHERE key NOT LIKE 'commons:photo:%'");
    fetch(jane, true);
    EXPECT_EQ(hits(kCommonsHost, photo_path("Jane.jpg")), 2u) << "asked again after 30 days";
}

TEST_F(ArtistInfoCommands, AStoredCoverKeepsItsSourceAndCreationTime) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    const auto first = value(fetch(jane, true));
    const auto hash = first["photo"]["hash"].get<std::string>();
    // The row is given values that a lookup would not write, so it can be seen which columns the
    // second fetch touches.
    sql().exec("UPDATE covers SET source = 'embedded', created_at = 7, width = 1 WHERE hash = " +
               zuno::testing::sql_quote(hash));
    fetch(jane, true);
    // The same picture has the same hash and meets the existing row. Source and creation time
    // stay, the width is corrected from 1 to 64, and no second row appears.
    EXPECT_EQ(sql().rows("SELECT source || '|' || created_at || '|' || width FROM covers"),
              std::vector<std::string>{"embedded|7|64"});
}

TEST_F(ArtistInfoCommands, AnArtistDeletedMidLookupWritesNothing) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    // The artist goes as the first write transaction of the lookup starts: after the first read.
    auto deleted = std::make_shared<std::atomic<bool>>(false);
    // The callback sees each statement, its own deletes included, so the exchange makes sure that
    // the artist is deleted only once. The parameter hides the rig's sql(), hence the explicit
    // this.
    on_statement([this, jane, deleted](std::string_view sql) {
        if (sql.starts_with("BEGIN IMMEDIATE") && !deleted->exchange(true)) {
            // The links to the tracks go first, since they refer to the artist.
            this->sql().exec("DELETE FROM track_artists WHERE artist_id = " + std::to_string(jane) +
                             "; DELETE FROM artists WHERE id = " + std::to_string(jane));
        }
    });
    // Invoked without the fetch helper, because the error is wanted as an object with its code,
    // message and severity.
    const auto outcome =
        host().invoke("artist_info_fetch", json{{"artistId", jane}, {"force", true}}, {},
                      std::chrono::seconds(30));
    // The hook is taken off before the test runs its own queries.
    on_statement({});
    // Confirms that the deletion really happened during the lookup, so the refusal below has the
    // intended cause.
    EXPECT_TRUE(deleted->load());
    ASSERT_FALSE(outcome.resolved()) << outcome.json;
    const auto refused = value(outcome.json);
    EXPECT_EQ(refused["code"], "DB_ARTIST_INFO_READ_FAILED");
    EXPECT_EQ(refused["message"], "Unknown artist");
    EXPECT_EQ(refused["severity"], "warning");
    EXPECT_TRUE(profile_rows().empty());
    EXPECT_TRUE(sql().rows("SELECT hash FROM covers").empty());
}

TEST_F(ArtistInfoCommands, AFailedProfileWriteRollsBackTheCoverRowToo) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    // Only the profile insert fails, so anything the lookup wrote before it has to be undone with
    // it.
    fail_statement(
        [](std::string_view sql) { return sql.starts_with("INSERT INTO artist_profile"); });
    EXPECT_EQ(fetch(jane, true),
              "DB_ARTIST_INFO_WRITE_FAILED: database operation failed "
              "(DB_ARTIST_INFO_WRITE_FAILED)");
    fail_statement({});
    EXPECT_TRUE(profile_rows().empty());
    // If the cover were committed in a transaction of its own, its row would still be found here.
    EXPECT_TRUE(sql().rows("SELECT hash FROM covers").empty());
    EXPECT_EQ(library_changed_events(), 0u);
}

TEST_F(ArtistInfoCommands, HidingKeepsTheFirstTimeAndEmitsEachTime) {
    const auto jane = matched_artist("Jane");
    host().clear_events();
    wall_clock().set(1'000'000);
    EXPECT_EQ(state_of(set_hidden(jane, true)), "hidden");
    wall_clock().set(2'000'000);
    EXPECT_EQ(state_of(set_hidden(jane, true)), "hidden");
    // The second hide ran at 2'000'000, yet the stored time is that of the first.
    EXPECT_EQ(sql().rows("SELECT hidden_at FROM artist_info_hidden"),
              std::vector<std::string>{"1000000"});
    EXPECT_EQ(library_changed_events(), 2u);
    EXPECT_EQ(state_of(set_hidden(jane, false)), "pending") << "shown again";
    EXPECT_EQ(state_of(set_hidden(jane, false)), "pending") << "showing twice is no error";
    // Two hides and two shows make four events, although the second of each pair changed nothing.
    EXPECT_EQ(library_changed_events(), 4u) << "showing emits each time as well";
}

TEST_F(ArtistInfoCommands, BadIdsAreRefusedByEveryCommand) {
    // Two kinds of bad id: 0 and -3 are refused as arguments before any lookup of the artist,
    // while 999 is well formed but matches no artist. Each of the three commands gets one of both.
    const struct {
        std::string command;
        json args;
        std::string outcome;
    } cases[] = {
        {"artist_info_get", {{"artistId", 0}}, "IPC_INVALID_ARGUMENT: Invalid argument: artist_id"},
        {"artist_info_fetch",
         {{"artistId", -3}, {"force", true}},
         "IPC_INVALID_ARGUMENT: Invalid argument: artist_id"},
        {"artist_info_set_hidden",
         {{"artistId", 0}, {"hidden", true}},
         "IPC_INVALID_ARGUMENT: Invalid argument: artist_id"},
        {"artist_info_get", {{"artistId", 999}}, "DB_ARTIST_INFO_READ_FAILED: Unknown artist"},
        {"artist_info_fetch",
         {{"artistId", 999}, {"force", true}},
         "DB_ARTIST_INFO_READ_FAILED: Unknown artist"},
        {"artist_info_set_hidden",
         {{"artistId", 999}, {"hidden", true}},
         "DB_ARTIST_INFO_READ_FAILED: Unknown artist"},
    };
    host().clear_events();
    for (const auto& c : cases) {
        EXPECT_EQ(outcome_of(c.command, c.args), c.outcome) << c.command << " " << c.args.dump();
    }
    // Hiding an unknown artist must not leave a mark behind that a later artist with this id would
    // inherit.
    EXPECT_TRUE(sql().rows("SELECT 1 FROM artist_info_hidden").empty());
    EXPECT_EQ(library_changed_events(), 0u);
}

TEST_F(ArtistInfoCommands, TheArtistsGridDropsTheStoredPhotoWhileHidden) {
    const auto jane = matched_artist("Jane");
    route_full_artist("Jane", "Q42");
    const auto photo = value(fetch(jane, false))["photo"]["hash"].get<std::string>();
    // Returns the cover as JSON text, so an artist without a cover gives "null" and can still be
    // compared with a hash.
    const auto grid_cover = [&] {
        const auto outcome = host().invoke("artists_page", json{{"args",
                                                                 {{"sort", "name"},
                                                                  {"dir", "asc"},
                                                                  {"offset", 0},
                                                                  {"limit", 50},
                                                                  {"liked", false}}}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        // The page is kept in a named value, because the loop below refers to rows inside it and
        // they must live as long as the loop.
        const json page = outcome.value();
        for (const auto& row : page["rows"]) {
            if (row["artistId"] == jane) {
                return row["coverHash"].dump();
            }
        }
        return std::string("no row");
    };
    EXPECT_EQ(grid_cover(), json(photo).dump()) << "the looked-up photo shows in the grid";
    set_hidden(jane, true);
    // Only the absence of the photo is checked; what the grid shows in its place is left open.
    EXPECT_NE(grid_cover(), json(photo).dump()) << "hidden: the photo is not shown";
    set_hidden(jane, false);
    // Hiding leaves the stored profile as it was, so removing the mark is enough to bring the
    // photo back.
    EXPECT_EQ(grid_cover(), json(photo).dump()) << "shown again without a lookup";
}

}  // namespace
}  // namespace zuno::core::artist_info
