// The wiki lookup chain against the loopback services, on a real response cache: which
// requests go out (the service's hit counts), in which order of fall-backs, and what comes back.
#include "artist_info/artist_info_rig.hpp"
#include "zuno/online/artistinfo/artist_info_client.hpp"
#include "zuno/online/client/cached_fetch.hpp"

namespace zuno::core::artist_info {
namespace {

using zuno::online::OnlineErrorKind;
using Languages = std::vector<std::string>;

// Calls the client's lookup directly and not through a command, so no artist, track or match has
// to be stored first.
class ArtistLookupChain : public ArtistInfoRig {
  protected:
    // The result has three outcomes: an error when the lookup failed, an empty optional when there
    // is no such artist or the id is malformed, and otherwise the artist, perhaps without item,
    // biography or photo.
    std::expected<std::optional<zuno::online::OnlineArtist>, zuno::online::OnlineError> lookup(
        const Languages& languages, const std::string& mbid = kArtistMbid) {
        return zuno::online::fetch_artist_info(client(), endpoints(), mbid, languages);
    }
    // Answers the first step and gives an empty list of images, so the chain can run to its end
    // without a photo. The biography step is left for the test to route.
    void route_item(const std::string& item) {
        route(kMbHost, mb_path(), ok(mb_artist("Jane", item)));
        route(kWikidataHost, claims_path(item), ok(claims(json::array())));
    }
};

TEST_F(ArtistLookupChain, BothLanguagesShareOneSitelinksRequestAndFallThroughToEnglish) {
    const struct {
        json pt_reply;
        const char* reason;
    } cases[] = {
        {ok({{"type", "disambiguation"}, {"title", "Jane"}, {"extract", "Jane may mean"}}),
         "a Portuguese disambiguation page"},
        {status(500), "a Portuguese summary answered with status 500"},
        {ok({{"type", "standard"}, {"title", "Jane"}}), "a Portuguese summary without extract"},
    };
    for (const auto& c : cases) {
        // Clearing the service resets its routes and hit counts, and emptying the table drops the
        // stored answers. Without the second step a later case would be answered from the cache
        // and its counts would be 0.
        service_->clear();
        sql().exec("DELETE FROM online_cache");
        route_item("Q42");
        route(kWikidataHost, sitelinks_path("Q42", "ptwiki|enwiki"),
              ok(sitelinks("Q42", {{"ptwiki", "Jana"}, {"enwiki", "Jane (singer)"}})));
        // The two languages have different page titles, so the test also shows that a title is
        // used only with its own language.
        route("pt.wikipedia.org", summary_path("Jana"), c.pt_reply);
        route("en.wikipedia.org", summary_path("Jane (singer)"),
              ok(summary("Jane (singer)", "Jane sings.")));
        const auto found = lookup({"pt", "en"});
        ASSERT_TRUE(found.has_value() && found->has_value()) << c.reason;
        ASSERT_TRUE((*found)->bio) << c.reason;
        EXPECT_EQ((*found)->bio->lang, "en") << c.reason;
        EXPECT_EQ((*found)->bio->title, "Jane (singer)") << c.reason;
        // A single request carries both sites; falling back to English reads the title from the
        // answer already at hand.
        EXPECT_EQ(hits(kWikidataHost, sitelinks_path("Q42", "ptwiki|enwiki")), 1u) << c.reason;
        // Portuguese was asked before English was used, and only once, since this client does not
        // retry.
        EXPECT_EQ(hits("pt.wikipedia.org", summary_path("Jana")), 1u) << c.reason;
    }
}

// A time-out is treated differently from the status 500 above: it is returned as the lookup's
// error, and the name already read in the first step is not returned either.
TEST_F(ArtistLookupChain, APortugueseTimeOutEndsTheWholeLookup) {
    route_item("Q42");
    route(kWikidataHost, sitelinks_path("Q42", "ptwiki|enwiki"),
          ok(sitelinks("Q42", {{"ptwiki", "Jana"}, {"enwiki", "Jane"}})));
    json slow = ok(summary("Jana", "Jana canta."));
    slow["delay_ms"] = 4000;  // past the client's 2 s time-out
    route("pt.wikipedia.org", summary_path("Jana"), slow);
    const auto found = lookup({"pt", "en"});
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error().kind(), OnlineErrorKind::Timeout);
    EXPECT_EQ(hits("en.wikipedia.org", summary_path("Jane")), 0u) << "English is never tried";
    EXPECT_EQ(hits(kWikidataHost, claims_path("Q42")), 0u) << "nor the image step";
}

// With "de" as the only language there is no biography step. Several tests below pass it for that
// reason, so that they need no routes for sitelinks or summaries.
TEST_F(ArtistLookupChain, OtherLanguagesSendNoSitelinksRequestButTheImageStepRuns) {
    route_item("Q42");
    const auto found = lookup({"de"});
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_EQ((*found)->wikidata, "Q42");
    EXPECT_FALSE((*found)->bio);
    EXPECT_EQ(hits(kWikidataHost, sitelinks_path("Q42", "dewiki")), 0u);
    EXPECT_EQ(hits(kWikidataHost, claims_path("Q42")), 1u);
}

TEST_F(ArtistLookupChain, WithoutRelationsExactlyOneRequestIsMade) {
    // Two things are cleaned at once: the name loses its outer blanks and its tab becomes one
    // blank, giving "Jane Doe", and the upper-case id comes back in lower case.
    json answer = mb_artist("  Jane\tDoe ", "", "5B11F4CE-A62D-471E-81FC-A69A8278C7DA");
    answer.erase("relations");
    route(kMbHost, mb_path(), ok(answer));
    // The id asked for has a blank before it, a line break after it and upper-case letters. It is
    // trimmed and lowered before it goes into the address and the cache key, so spellings of one
    // id share one stored answer.
    const auto found = lookup({"en"}, " 5B11F4CE-A62D-471E-81FC-A69A8278C7DA\n");
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_EQ(
        **found,
        (zuno::online::OnlineArtist{
            .mbid = kArtistMbid, .name = "Jane Doe", .wikidata = {}, .bio = {}, .photo = {}}));
    EXPECT_EQ(hits(kMbHost, mb_path()), 1u) << "the id in lower case in the address";
    // One stored key proves that no later step ran; without a Wikidata item there is nothing to
    // ask the other services about.
    EXPECT_EQ(sql().rows("SELECT key FROM online_cache"),
              std::vector<std::string>{std::string("mb:artist:") + kArtistMbid});
}

TEST_F(ArtistLookupChain, TheWikidataItemIsTheFirstValidRelation) {
    // The type can be changed so that a case can offer a good address under a relation of the
    // wrong kind.
    const auto relation = [](const std::string& resource, const std::string& type = "wikidata") {
        return json{{"type", type}, {"url", {{"resource", resource}}}};
    };
    const struct {
        json relations;
        std::optional<std::string> item;
        const char* reason;
    } cases[] = {
        {json::array({relation("https://www.wikidata.org/wiki/Q0123"),
                      relation("https://www.wikidata.org/wiki/Q1")}),
         "Q1", "a leading zero is passed over, the next relation used"},
        {json::array({relation("https://www.wikidata.org/wiki/Q1234567890123")}), std::nullopt,
         "14 characters are passed over"},
        {json::array({relation("https://www.wikidata.org/wiki/Q7/")}), std::nullopt,
         "a resource ending in a slash"},
        {json::array({relation("https://www.wikidata.org/wiki/Q5", "discogs"), "text",
                      json{{"type", "wikidata"}, {"url", "Q6"}},
                      relation("https://www.wikidata.org/wiki/Q9")}),
         "Q9", "other types, non-objects and a url that is no object are passed over"},
    };
    for (const auto& c : cases) {
        service_->clear();
        sql().exec("DELETE FROM online_cache");
        json answer = mb_artist("Jane");
        // The list is put in raw, past mb_artist()'s own relation, so a case can hold broken
        // entries. In the last case three entries are passed over before Q9 is taken; one bad
        // entry does not spoil the answer.
        answer["relations"] = c.relations;
        route(kMbHost, mb_path(), ok(answer));
        // The image step is routed only where an item is expected, because without an item it does
        // not run.
        if (c.item) {
            route(kWikidataHost, claims_path(*c.item), ok(claims(json::array())));
        }
        const auto found = lookup({"de"});
        ASSERT_TRUE(found.has_value() && found->has_value()) << c.reason;
        EXPECT_EQ((*found)->wikidata, c.item) << c.reason;
    }
}

// Best.tif ranks highest, but its file type is not usable, so the choice falls to Normal.jpg.
// Old.jpg comes first in the list and is still not taken: rank and file type decide, not position.
TEST_F(ArtistLookupChain, ThePhotoIsThePreferredClaimWithAUsableFileElseTheNormalOne) {
    route(kMbHost, mb_path(), ok(mb_artist("Jane", "Q42")));
    route(kWikidataHost, claims_path("Q42"),
          ok(claims(json::array({claim("Old.jpg", "deprecated"), claim("Normal.jpg", "normal"),
                                 claim("Best.tif", "preferred")}))));
    // The credit arrives as HTML, and the lookup keeps only the text: "<b>Jane</b>" becomes
    // "Jane".
    route(kCommonsHost, meta_path("Normal.jpg"), ok(commons_meta("CC0", "<b>Jane</b>")));
    const auto found = lookup({"de"});
    ASSERT_TRUE(found.has_value() && found->has_value());
    ASSERT_TRUE((*found)->photo);
    EXPECT_EQ(*(*found)->photo, (zuno::online::CommonsPhoto{
                                    .file = "Normal.jpg", .license = "CC0", .credit = "Jane"}));
    EXPECT_EQ(hits(kCommonsHost, meta_path("Old.jpg")), 0u);
}

TEST_F(ArtistLookupChain, ADeprecatedClaimIsNeverUsedAndAClaimWithoutRankIsNormal) {
    const struct {
        json claims;
        std::optional<std::string> file;
        const char* reason;
    } cases[] = {
        {json::array({claim("Old.jpg", "deprecated")}), std::nullopt, "only a deprecated claim"},
        {json::array({claim("Old.jpg", "deprecated"), claim("Plain.png", "")}), "Plain.png",
         "no rank counts as normal"},
    };
    for (const auto& c : cases) {
        service_->clear();
        sql().exec("DELETE FROM online_cache");
        route(kMbHost, mb_path(), ok(mb_artist("Jane", "Q42")));
        route(kWikidataHost, claims_path("Q42"), ok(claims(c.claims)));
        if (c.file) {
            route(kCommonsHost, meta_path(*c.file), ok(commons_meta("CC0", "Jane")));
        }
        const auto found = lookup({"de"});
        ASSERT_TRUE(found.has_value() && found->has_value()) << c.reason;
        // Turns "no photo" and "a photo with this file" into one optional, so both kinds of case
        // are checked by one comparison.
        EXPECT_EQ((*found)->photo ? std::optional((*found)->photo->file) : std::nullopt, c.file)
            << c.reason;
        // Not even the deprecated file's metadata is asked for, so the claim is dropped before the
        // licence step.
        EXPECT_EQ(hits(kCommonsHost, meta_path("Old.jpg")), 0u) << c.reason;
    }
}

TEST_F(ArtistLookupChain, TheLicenceDecidesThePhotoAndTheCreditIsOptional) {
    // In the second case only a blank is left of the credit once the tag is gone. That counts as
    // no credit at all, not as an empty text, and the photo is kept.
    const struct {
        json meta;
        bool photo;
        std::optional<std::string> credit;
        const char* reason;
    } cases[] = {
        {commons_meta("", "Jane"), false, std::nullopt, "metadata without a licence: no photo"},
        {commons_meta("CC BY 4.0", "<a href=\"u\"> </a>"), true, std::nullopt,
         "an empty credit: a photo without credit"},
    };
    for (const auto& c : cases) {
        service_->clear();
        sql().exec("DELETE FROM online_cache");
        route(kMbHost, mb_path(), ok(mb_artist("Jane", "Q42")));
        route(kWikidataHost, claims_path("Q42"), ok(claims(json::array({claim("J.jpg", "")}))));
        route(kCommonsHost, meta_path("J.jpg"), ok(c.meta));
        const auto found = lookup({"de"});
        ASSERT_TRUE(found.has_value() && found->has_value()) << c.reason;
        EXPECT_EQ((*found)->photo.has_value(), c.photo) << c.reason;
        // Without a photo there is no credit to compare; the check before this one has already
        // settled whether a photo was due.
        if ((*found)->photo) {
            EXPECT_EQ((*found)->photo->credit, c.credit) << c.reason;
        }
    }
}

TEST_F(ArtistLookupChain, StoredAnswersDecideWhetherARequestGoesOut) {
    // The key under which the lookup stores the first step's answer. It has to be spelled exactly
    // like this, or the entries put in below would not be found.
    const std::string key = std::string("mb:artist:") + kArtistMbid;
    route(kMbHost, mb_path(), ok(mb_artist("Jane")));

    // A null body stores a not-found. The route above would return Jane, so an empty result can
    // only come from the stored entry.
    zuno::online::cache_put(client(), key, nullptr, std::chrono::hours(24));
    auto found = lookup({"en"});
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(found->has_value()) << "a stored not-found gives nothing";
    EXPECT_EQ(hits(kMbHost, mb_path()), 0u) << "without a request";

    // This entry is well within its 24 hours, but an answer with an error member is not accepted
    // from the cache, so the request goes out after all.
    const std::string broken = R"({"error":"busy","id":"x"})";
    zuno::online::cache_put(client(), key, &broken, std::chrono::hours(24));
    found = lookup({"en"});
    ASSERT_TRUE(found.has_value() && found->has_value()) << "a stored error answer is asked again";
    EXPECT_EQ(hits(kMbHost, mb_path()), 1u);
    EXPECT_EQ((*found)->name, "Jane");
}

TEST_F(ArtistLookupChain, AnAnswerWithAnIdThatBreaksTheRecordStaysStoredAndUnreadable) {
    // Written as text because a json object cannot hold the name twice. The answer has an id,
    // which is enough for it to be stored, but the repeated name makes the record unreadable.
    route(kMbHost, mb_path(),
          online_testing::loopback_reply(200, R"({"id":"x","name":"Jane","name":"June"})"));
    // The second round reads the stored answer and fails the same way. The entry is not dropped
    // for being unreadable, so the service is not asked again while it lasts.
    for (int round = 0; round < 2; ++round) {
        const auto found = lookup({"en"});
        ASSERT_FALSE(found.has_value());
        EXPECT_EQ(found.error().kind(), OnlineErrorKind::Unreadable);
    }
    EXPECT_EQ(hits(kMbHost, mb_path()), 1u) << "the second lookup is answered by the cache";

    const struct {
        json answer;
        const char* reason;
    } unreadable[] = {
        {{{"name", "Jane"}}, "no id: not stored"},
        {{{"id", kArtistMbid}, {"name", " \t "}}, "a name of white space only"},
    };
    // Both answers are valid JSON and still fail: one lacks the id, and the other's name is empty
    // once the white space is trimmed.
    for (const auto& c : unreadable) {
        service_->clear();
        sql().exec("DELETE FROM online_cache");
        route(kMbHost, mb_path(), ok(c.answer));
        const auto found = lookup({"en"});
        ASSERT_FALSE(found.has_value()) << c.reason;
        EXPECT_EQ(found.error().kind(), OnlineErrorKind::Unreadable) << c.reason;
    }
}

TEST_F(ArtistLookupChain, AnswersOtherIdsAndIdsThatAreNoIds) {
    const std::string other = "0a1b2c3d-0000-4000-8000-000000000001";
    // The answer names a different artist id than the one asked for. Because it is well formed it
    // replaces the asked id in the result, so a caller must not expect the same id back.
    route(kMbHost, mb_path(), ok(mb_artist("Jane", "", other)));
    auto found = lookup({"en"});
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_EQ((*found)->mbid, other) << "the answer's own valid id";

    service_->clear();
    sql().exec("DELETE FROM online_cache");
    // An id that is not well formed does not make the answer unreadable; the lookup falls back to
    // the id it asked with.
    route(kMbHost, mb_path(), ok(mb_artist("Jane", "", "not-an-id")));
    found = lookup({"en"});
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_EQ((*found)->mbid, kArtistMbid) << "the asked id is kept";

    // The first id is one character short. The second has the right length but starts with 'g',
    // which is no hexadecimal digit.
    for (const std::string& bad : {std::string(kArtistMbid).substr(1),
                                   std::string("g") + std::string(kArtistMbid).substr(1)}) {
        found = lookup({"en"}, bad);
        // A malformed id gives an empty result and not an error, the same outcome as a stored
        // not-found.
        ASSERT_TRUE(found.has_value());
        EXPECT_FALSE(found->has_value()) << bad;
    }
    // The one request belongs to the lookup just before the loop; the count was reset by the clear
    // above.
    EXPECT_EQ(hits(kMbHost, mb_path()), 1u) << "malformed ids send nothing";
}

// The title ".." would be a step up in the path, and the address check refuses it. Unlike a bad
// answer, this does not lead on to English: the biography step ends there, but the lookup itself
// does not fail.
TEST_F(ArtistLookupChain, ASummaryTitleTheAddressRefusesEndsTheBiographyStep) {
    route_item("Q42");
    route(kWikidataHost, sitelinks_path("Q42", "ptwiki|enwiki"),
          ok(sitelinks("Q42", {{"ptwiki", ".."}, {"enwiki", "Jane"}})));
    route("en.wikipedia.org", summary_path("Jane"), ok(summary("Jane", "Jane sings.")));
    const auto found = lookup({"pt", "en"});
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_FALSE((*found)->bio);
    EXPECT_EQ(hits("en.wikipedia.org", summary_path("Jane")), 0u) << "no further language";
    EXPECT_EQ(hits(kWikidataHost, claims_path("Q42")), 1u) << "the image step still runs";
}

TEST_F(ArtistLookupChain, ASummaryWithoutTitleUsesTheSitelinkTitleAndLongExtractsAreCut) {
    route_item("Q42");
    // The stored title has two blanks, which are reduced to one before it is used, so the summary
    // is asked for under "Jane Doe".
    route(kWikidataHost, sitelinks_path("Q42", "enwiki"),
          ok(sitelinks("Q42", {{"enwiki", "Jane  Doe"}})));
    // The title is a number and counts as missing, so the sitelink's title takes its place. The
    // extract has 5,000 letters, of which the first 3,000 are kept.
    route("en.wikipedia.org", summary_path("Jane Doe"),
          ok({{"type", "standard"}, {"title", 7}, {"extract", std::string(5000, 'a')}}));
    const auto found = lookup({"en"});
    ASSERT_TRUE(found.has_value() && found->has_value() && (*found)->bio);
    EXPECT_EQ((*found)->bio->title, "Jane Doe");
    EXPECT_EQ((*found)->bio->text.size(), 3000u);
    // The key is made of the language and the item, so a renamed page still finds the same entry.
    EXPECT_EQ(sql().rows("SELECT key FROM online_cache WHERE key LIKE 'wp:%'"),
              std::vector<std::string>{"wp:summary:en:Q42"})
        << "the summary is stored under the item, not the title";
}

}  // namespace
}  // namespace zuno::core::artist_info
