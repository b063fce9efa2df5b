// search through the headless host over a real library.db: the best-match rules in their
// order, the album and artist groups, the length limit before the trim, texts that ask for
// nothing, misspellings and non-ASCII case, and real failures of the row statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "catalog_library.hpp"
#include "zuno/core/catalog/search.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/search_matches.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Holds what the search tests share: one call that sends a query and returns the parsed answer,
// and two readers that reduce an answer to short strings, so that a failed expectation shows names
// and not whole records.
class SearchCommand : public CatalogLibrary {
  protected:
    json search(const std::string& query) {
        auto outcome = host().invoke("search", json{{"query", query}});
        // A refused search marks the test as failed but does not stop it: the caller gets an empty
        // object, which best() reads as "none". Tests that expect a refusal call the host
        // themselves.
        EXPECT_TRUE(outcome.resolved()) << query << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json::object();
    }
    static std::vector<std::string> titles(const json& tracks) {
        std::vector<std::string> out;
        for (const auto& track : tracks)
            out.push_back(track["title"].get<std::string>());
        return out;
    }
    // What the best match names: "artist NAME", "album TITLE by ARTIST", "track TITLE" or "none".
    static std::string best(const json& answer) {
        // The key is absent when there is no best match, so its presence has to be tested before
        // anything under it is read.
        if (!answer.contains("bestMatch"))
            return "none";
        const auto& match = answer["bestMatch"];
        const auto type = match["type"].get<std::string>();
        if (type == "artist")
            return "artist " + match["artist"]["artist"].get<std::string>();
        // An album is named with its artist because one title can stand under several artists,
        // each a group of its own.
        if (type == "album")
            return "album " + match["album"]["album"].get<std::string>() + " by " +
                   match["album"]["artist"].get<std::string>();
        return "track " + match["track"]["title"].get<std::string>();
    }
};

// Each query is built to reach a different rule. "yesterday" equals both a title and an artist, so
// it shows which rule goes first; "kind of blue" equals neither, only an album; "glory" is part of
// a title and of an album but equals nothing.
TEST_F(SearchCommand, TheBestMatchRulesInTheirOrder) {
    library().add(TrackSpec("Yesterday", "The Beatles", "Help"));
    library().add(TrackSpec("Song", "Yesterday", "Other"));
    library().add(TrackSpec("Blue in Green", "Miles", "Kind of Blue"));
    library().add(TrackSpec("So What", "Miles", "Kind of Blue"));
    library().add(TrackSpec("Wonderwall", "Oasis", "Morning Glory"));
    library().add(TrackSpec("Champagne Supernova", "Oasis", "Morning Glory"));
    library().add(TrackSpec("Glory Box", "Portishead", "Dummy"));
    const struct {
        const char* query;
        const char* best;
        const char* reason;
    } cases[] = {
        {"yesterday", "artist Yesterday", "an artist equal to the query beats an equal title"},
        {"WONDERWALL", "track Wonderwall", "a title equal to the query in another case"},
        {"kind of blue", "album Kind of Blue by Miles", "the album's key"},
        {"glory", "track Glory Box", "nothing equal: the first track"},
    };
    for (const auto& c : cases) {
        const auto answer = search(c.query);
        EXPECT_EQ(best(answer), c.best) << c.query << ": " << c.reason;
        EXPECT_EQ(answer["query"], c.query);
        // Compared through a string_view because == on two char pointers would compare addresses,
        // not text.
        if (std::string_view(c.query) == "glory") {
            ASSERT_FALSE(answer["tracks"].empty());
            // Whole records are compared, so the best match must carry the same fields as the
            // track in the list, not just the same title.
            EXPECT_EQ(answer["bestMatch"]["track"], answer["tracks"][0])
                << "the fall-back is the first of the tracks";
        }
    }
}

// The artist rule is settled by all the matches, but only six artist groups are kept. With "Nova"
// as the seventh, the rule has matched and has no group to show, so the answer goes without a best
// match, even though six titles equal the query.
TEST_F(SearchCommand, AnArtistGroupBeyondTheSixKeptGivesNoBestMatch) {
    // Six artists' tracks titled "Nova" outrank the title-less hit on the artist "Nova".
    for (int i = 1; i <= 6; ++i)
        library().add(TrackSpec("Nova", "Band " + std::to_string(i)));
    library().add(TrackSpec("Something Else", "Nova"));
    const auto answer = search("nova");
    ASSERT_EQ(answer["artists"].size(), 6u);
    for (const auto& artist : answer["artists"])
        EXPECT_NE(artist["artist"], "Nova") << "the artist Nova is the seventh group";
    EXPECT_EQ(best(answer), "none") << "no fall-back to the title rule or the first track";
    EXPECT_FALSE(answer.contains("bestMatch"));
    // Seven tracks match and five are shown, while six artist groups were counted above: the
    // groups are built from more tracks than the answer lists.
    EXPECT_EQ(answer["tracks"].size(), 5u) << "at most five tracks";
}

TEST_F(SearchCommand, AlbumAndArtistGroups) {
    library().add(TrackSpec("Hits One", "A", "Greatest Hits"));
    library().add(TrackSpec("Hits Two", "B", "Greatest Hits"));
    const auto duet = library().add(TrackSpec("Hits Three", "A", "Greatest Hits"));
    // A second main credit turns this track's artist text into "A, B", while its album still
    // belongs to A. The track therefore counts for A among the albums and for "A, B" among the
    // artists.
    library().credit(duet, "B", "main", 1);
    // Neither artist nor album: it has to show up among the tracks and in no group.
    library().add(TrackSpec("Hits Four"));
    library().add(TrackSpec("Hits Five", "A", "greatest hits (live)"));
    library().cover(duet, "cc", "#000000");

    const auto answer = search("hits");
    ASSERT_EQ(answer["tracks"].size(), 5u);
    // Exactly five tracks match, as many as an answer shows, so this list is the complete ranking
    // and can be used below to work out the order of the groups.
    const std::vector<std::string> order = titles(answer["tracks"]);

    json albums = answer["albums"];
    // Sorted copies let the contents be checked without fixing a rank. Capital letters sort before
    // small ones, so "Greatest Hits" comes ahead of "greatest hits (live)".
    std::sort(albums.begin(), albums.end(), [](const json& x, const json& y) {
        return x["album"].get<std::string>() + x["artist"].get<std::string>() <
               y["album"].get<std::string>() + y["artist"].get<std::string>();
    });
    // Hits One and Hits Three make the 2 tracks of A's "Greatest Hits". Only Hits Three has a
    // cover, so the group's "cc" comes from it, wherever it ranks.
    EXPECT_EQ(
        albums,
        (json::array({
            {{"album", "Greatest Hits"}, {"artist", "A"}, {"coverHash", "cc"}, {"trackCount", 2}},
            {{"album", "Greatest Hits"}, {"artist", "B"}, {"coverHash", ""}, {"trackCount", 1}},
            {{"album", "greatest hits (live)"},
             {"artist", "A"},
             {"coverHash", ""},
             {"trackCount", 1}},
        })))
        << "one title under two album artists makes two groups; the untitled track makes none; "
           "the cover is the first non-empty one";

    json artists = answer["artists"];
    std::sort(artists.begin(), artists.end(),
              [](const json& x, const json& y) { return x["artist"] < y["artist"]; });
    // A's 2 tracks are Hits One and Hits Five, on two different albums. Its cover is empty because
    // the covered track belongs to "A, B".
    EXPECT_EQ(artists,
              (json::array({
                  {{"artist", "A"}, {"coverHash", ""}, {"trackCount", 2}, {"albumCount", 2}},
                  {{"artist", "A, B"}, {"coverHash", "cc"}, {"trackCount", 1}, {"albumCount", 1}},
                  {{"artist", "B"}, {"coverHash", ""}, {"trackCount", 1}, {"albumCount", 1}},
              })))
        << "\"A, B\" is a group of its own; albums are counted by lower-case title; the track "
           "without artist makes no group";

    // Groups come in the order of their first track among the ranked tracks.
    const std::map<std::string, std::string> album_of = {
        {"Hits One", "Greatest Hits|A"},
        {"Hits Two", "Greatest Hits|B"},
        {"Hits Three", "Greatest Hits|A"},
        {"Hits Five", "greatest hits (live)|A"},
    };
    std::vector<std::string> expected_order;
    // Walks the ranked titles and keeps each album the first time it turns up. Hits Four is not in
    // the map and is passed over. With the order One, Three, Two, Five, the result would be A's
    // album, B's album, then the live one.
    for (const auto& title : order) {
        const auto it = album_of.find(title);
        if (it != album_of.end() && std::find(expected_order.begin(), expected_order.end(),
                                              it->second) == expected_order.end())
            expected_order.push_back(it->second);
    }
    std::vector<std::string> answered_order;
    for (const auto& album : answer["albums"])
        answered_order.push_back(album["album"].get<std::string>() + "|" +
                                 album["artist"].get<std::string>());
    EXPECT_EQ(answered_order, expected_order);
}

// The three cases separate characters from bytes and the raw text from the trimmed one: 400 bytes
// in 200 characters pass, while 199 letters and 2 spaces make 201 and are refused, though the
// trimmed text would fit.
TEST_F(SearchCommand, TheLengthIsCountedInCharactersBeforeTheTrim) {
    library().add(TrackSpec("Song"));
    using zuno::testing::repeated_text;
    const struct {
        std::string query;
        bool refused;
        const char* reason;
    } cases[] = {
        {repeated_text("\xC3\xA9", 200), false, "200 accented letters (400 bytes) pass"},
        {repeated_text("\xC3\xA9", 201), true, "201 characters are refused"},
        {repeated_text("a", 199) + "  ", true, "the spaces count: the limit is before the trim"},
    };
    for (const auto& c : cases) {
        // Empties the log for each case, so that statements of an accepted query are not counted
        // against the refused one that follows.
        statements();
        auto outcome = host().invoke("search", json{{"query", c.query}});
        if (!c.refused) {
            EXPECT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
            continue;
        }
        ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << c.reason;
        EXPECT_EQ(outcome.value(), (json{{"code", "IPC_INVALID_ARGUMENT"},
                                         {"message", "Invalid argument: query is too long"},
                                         {"severity", "warning"}}))
            << c.reason;
        EXPECT_TRUE(statements().empty()) << c.reason << ": refused before any statement";
    }
}

TEST_F(SearchCommand, ATextThatAsksForNothingRunsNoStatement) {
    library().add(TrackSpec("Song", "Singer", "Record"));
    statements();
    // The last text mixes a tab, an em space (three bytes in UTF-8) and a line feed, so the trim
    // has to know Unicode spaces as well as ASCII ones.
    for (const std::string query : {"", "   ", "\t\xE2\x80\x83\n"}) {
        auto outcome = host().invoke("search", json{{"query", query}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        // The expected echo is built with dump(), which escapes the tab and the line feed as the
        // reply does. It holds the text as it was sent, not the trimmed one.
        EXPECT_EQ(outcome.json,
                  R"({"query":)" + json(query).dump() + R"(,"tracks":[],"albums":[],"artists":[]})")
            << "echoed, no bestMatch key, three empty lists";
        EXPECT_TRUE(statements().empty()) << "no statement for " << json(query).dump();
    }
}

// The ideographic space U+3000 at the end must be trimmed too, or the text would not equal the
// title. The second track contains the word without being equal to it, so it is found but is not
// the best match.
TEST_F(SearchCommand, SpacesAroundATitleAreSearchedWithoutAndEchoedWith) {
    library().add(TrackSpec("Yesterday", "The Beatles", "Help"));
    library().add(TrackSpec("Yesterday Once More", "Carpenters"));
    const auto answer = search("  Yesterday \u3000");
    EXPECT_EQ(answer["query"], "  Yesterday \u3000");
    EXPECT_EQ(best(answer), "track Yesterday") << "the trimmed text equals the title";
    EXPECT_EQ(answer["tracks"].size(), 2u);
}

// "beyonse" differs from the stored name by a letter as well as by the accent, so folding accents
// alone would not find it. "Beyond the Sea" is close enough to be found as well; "Nobody" is not.
TEST_F(SearchCommand, AMisspellingFindsTheAccentedArtistThroughTheFallback) {
    library().add(TrackSpec("Halo", "Beyonc\xC3\xA9", "I Am... Sasha Fierce"));
    library().add(TrackSpec("Crazy in Love", "Beyonc\xC3\xA9", "Dangerously in Love"));
    library().add(TrackSpec("Beyond the Sea", "Bobby Darin"));
    library().add(TrackSpec("Unrelated", "Nobody"));
    const auto answer = search("beyonse");
    auto found = titles(answer["tracks"]);
    // Sorted because the test fixes which tracks are found, not how the near matches rank among
    // themselves.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Beyond the Sea", "Crazy in Love", "Halo"}));
    std::vector<std::string> artists;
    for (const auto& artist : answer["artists"])
        artists.push_back(artist["artist"].get<std::string>());
    EXPECT_NE(std::find(artists.begin(), artists.end(), "Beyonc\xC3\xA9"), artists.end());
    EXPECT_EQ(answer["bestMatch"]["type"], "track") << "nothing equal: the first track";
}

// Both titles contain the word, but only the second equals it once lowered. If only ASCII letters
// were lowered, the capital accented letter would stay different, no title would be equal, and the
// first track would be taken instead.
TEST_F(SearchCommand, NonAsciiCaseIsLoweredForTheTitleRule) {
    library().add(
        TrackSpec("\xC3\xA9"
                  "cho \xC3\xA9"
                  "cho \xC3\xA9"
                  "cho",
                  "Someone"));
    library().add(
        TrackSpec("\xC3\xA9"
                  "cho",
                  "Someone Else"));
    const auto answer = search(
        "\xC3\x89"
        "CHO");
    ASSERT_EQ(answer["tracks"].size(), 2u);
    EXPECT_EQ(best(answer),
              "track \xC3\xA9"
              "cho")
        << "\xC3\x89 lowers to \xC3\xA9";
}

TEST_F(SearchCommand, OneIdQueryThenOneRowStatement) {
    library().add(TrackSpec("Song", "Singer", "Record"));
    statements();
    const auto answer = search("song");
    ASSERT_EQ(answer["tracks"].size(), 1u);
    const auto run = statements();
    // Needed before back(), which has no meaning on an empty list.
    ASSERT_FALSE(run.empty());
    EXPECT_NE(run.back().find("json_each(?1)"), std::string::npos)
        << "the rows come last, in one statement: " << run.back();
    // The key of json_each is the position in the array of ids, so this order returns the rows in
    // the rank the id query gave them; without it SQLite would be free to choose another.
    EXPECT_NE(run.back().find("ORDER BY j.key"), std::string::npos) << run.back();
}

TEST_F(SearchCommand, AFailingRowStatementIsDbSearchFailed) {
    library().add(TrackSpec("Song", "Singer", "Record"));
    // The id query never reads the file key; the row statement does.
    zuno::testing::fail_reads(sql(), "tracks", "file_key");
    // Only the second of the two steps fails here, after ids were found, and the whole search is
    // still refused instead of answered with part of its lists.
    auto outcome = host().invoke("search", json{{"query", "song"}});
    ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
    EXPECT_EQ(outcome.value(), (json{{"code", "DB_SEARCH_FAILED"},
                                     {"message", "database operation failed (DB_SEARCH_FAILED)"},
                                     {"severity", "high"}}));
}

}  // namespace
}  // namespace zuno::core::catalog

namespace zuno::core::catalog {
namespace {

// The same answers once the catalogue index is read: its ids come in place of the full-text
// statements, which then no longer run.
TEST_F(SearchCommand, AnswersTheSameFromTheCatalogueIndex) {
    library().add(TrackSpec("Yesterday", "The Beatles", "Help"));
    library().add(TrackSpec("Yesterday Once More", "Carpenters", "Now & Then"));
    library().add(TrackSpec("Song", "Yesterday", "Other"));
    library().add(TrackSpec("Déjà Vu", "Beyoncé", "B'Day"));
    library().add(TrackSpec("Halo", "Beyoncé", "I Am"));
    library().add(TrackSpec("Blue in Green", "Miles", "Kind of Blue"));
    library().add(TrackSpec("So What", "Miles", "Kind of Blue"));
    library().add(TrackSpec("Wonderwall", "Oasis", "Morning Glory"));
    // The two queries with search syntax must stay last: the loops below split the list at size()
    // - 2, so of these 14 the first 12 are checked against the index and the other 2 against the
    // statements.
    const std::vector<std::string> queries = {
        "yesterday",  "YESTER",  "y",    "beyonce", "BEYONCÉ",  "deja",       "Beyonse",
        "Wondrewall", "kind of", "blue", "zzzz",    "  halo  ", "genre:rock", "artist:miles"};
    // Recorded before the index is started, so these answers come from the statements and serve as
    // the reference for both loops.
    std::vector<json> by_statements;
    for (const auto& query : queries)
        by_statements.push_back(search(query));

    store::start_catalog_index(catalog().store,
                               {std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                std::chrono::milliseconds(200), std::chrono::milliseconds(50)});
    // Searching before the index is current would not show what this test is about, so it stops
    // here if that takes more than thirty seconds.
    ASSERT_TRUE(catalog().store.index->wait_until_current(std::chrono::seconds(30)));
    // Drops what was logged by the reference searches and while the index was read, leaving the
    // first check below with its own query's statements.
    statements();
    // Written as i + 2 < size() because the sizes are unsigned, and a subtraction would wrap round
    // on a list shorter than two.
    for (std::size_t i = 0; i + 2 < queries.size(); ++i) {
        EXPECT_EQ(search(queries[i]), by_statements[i]) << queries[i];
        for (const auto& sql : statements())
            EXPECT_EQ(sql.find("MATCH"), std::string::npos)
                << queries[i] << ": the index answers without the full-text statements";
    }
    // Search syntax goes to the statements, with the same answer.
    for (std::size_t i = queries.size() - 2; i < queries.size(); ++i)
        EXPECT_EQ(search(queries[i]), by_statements[i]) << queries[i];
}

}  // namespace
}  // namespace zuno::core::catalog

// While the catalogue index answers, the groups come from the fields it holds and only the
// tracks the answer shows are read whole: a best match ranked below the five tracks shown must
// still come with its whole record.
namespace zuno::core::catalog {
namespace {

// The search command's track query for "nova".
domain::TrackPageArgs nova_args() {
    // Has to stay in step with what the command asks for, because the test below uses it to find
    // out whether the index can answer that very query.
    domain::TrackPageArgs args;
    args.filter.text = "nova";
    args.sort = domain::TrackSortDto::Relevance;
    args.dir = domain::SortDirDto::Asc;
    args.limit = kSearchIdLimit;
    return args;
}

constexpr store::CatalogIndexTiming kQuickIndex{
    std::chrono::milliseconds(2), std::chrono::milliseconds(5), std::chrono::milliseconds(200),
    std::chrono::milliseconds(50)};

class SearchFromIndexCommand : public CatalogLibrary {
  protected:
    json search(const std::string& query) {
        auto outcome = host().invoke("search", json{{"query", query}});
        EXPECT_TRUE(outcome.resolved()) << query << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json::object();
    }
};

TEST_F(SearchFromIndexCommand, ABestMatchRankedBelowTheShownTracksComesWhole) {
    // Six tracks outrank the one titled "Nova" without being titled so; artists and albums
    // never equal the text, so the title rule picks the seventh track.
    for (int i = 1; i <= 6; ++i) {
        // Each track has its own artist, so the six form separate groups, and none of the titles,
        // artists or albums is exactly "nova".
        const auto id =
            library().add(TrackSpec("Nova Nova", "Nova Nova " + std::to_string(i), "Nova Nova"));
        // Different hashes, c1 to c6, make a cover attached to the wrong track or group show up
        // when the two answers are compared.
        library().cover(id, "c" + std::to_string(i), "#000000");
    }
    library().add(TrackSpec("Nova", "Quiet Singer", "Plain Record"));
    library().add(TrackSpec("Unrelated", "Nobody", "Nothing"));
    const auto by_statements = search("nova");
    // These assertions check the setup itself: if the ranking put "Nova" among the five shown, the
    // comparison further down would no longer cover a best match from outside the list.
    ASSERT_EQ(by_statements["tracks"].size(), 5u);
    ASSERT_EQ(by_statements["bestMatch"]["type"], "track");
    ASSERT_EQ(by_statements["bestMatch"]["track"]["title"], "Nova");
    for (const auto& track : by_statements["tracks"])
        ASSERT_NE(track["title"], "Nova") << "the best match is not among the tracks shown";

    store::start_catalog_index(catalog().store, kQuickIndex);
    ASSERT_TRUE(catalog().store.index->wait_until_current(std::chrono::seconds(30)));
    // Asks the index directly first. Without this, equal answers could also mean that both
    // searches had gone through the statements.
    ASSERT_TRUE(store::indexed_search_matches(catalog().store, nova_args()));
    statements();
    EXPECT_EQ(search("nova"), by_statements) << "the best match's whole record, path and all";
    std::size_t row_statements = 0;
    for (const auto& sql : statements()) {
        EXPECT_EQ(sql.find("MATCH"), std::string::npos) << sql;
        // Counts the statements that take a list of ids. The answer holds five shown tracks and a
        // sixth as best match, yet exactly one such statement is expected.
        row_statements += sql.find("json_each(?1)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(row_statements, 1u) << "the shown tracks' records in one statement";
}

}  // namespace
}  // namespace zuno::core::catalog
