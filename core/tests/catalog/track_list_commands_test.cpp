// tracks_page and tracks_ids through the headless host over a real library.db: the total and
// when the count runs, ids that equal the rows in every order, the relevance, rating, missing,
// label, folder and merged filters, cut titles and real failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <ranges>

#include "catalog_library.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Builds list requests as JSON, sends them to `tracks_page` and `tracks_ids`, and checks that both
// commands see the same list. Tests start from this neutral filter, change the keys they are about
// and wrap it with `list_request`; the fixture then sends it and returns rows, ids or the refusal.
// Many checks sort by `added`, so the expected ids can be written in the order the tracks were
// added. The last tests break a table or a column and expect the matching error code from the
// command.
json list_filter() {
    return json{
        {"liked", false}, {"lossless", false}, {"labelIds", json::array()}, {"missing", "include"}};
}

// The default limit of 500 is the most `tracks_page` takes (501 is refused below), so the small
// libraries here come back whole.
json list_request(json filter, const std::string& sort = "artist", const std::string& dir = "asc",
                  std::int64_t offset = 0, std::int64_t limit = 500) {
    return json{{"filter", std::move(filter)},
                {"sort", sort},
                {"dir", dir},
                {"offset", offset},
                {"limit", limit}};
}

// `page_ids` and `ids` take the same request and return the same type, so a test can compare the
// two commands directly.
class TrackListCommands : public CatalogLibrary {
  protected:
    // After a refusal the total is -1, which no test expects, so a failed call can't pass for an
    // empty list.
    json page(const json& request) {
        auto outcome = host().invoke("tracks_page", json{{"args", request}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.resolved() ? outcome.value() : json{{"rows", json::array()}, {"total", -1}};
    }
    std::vector<std::int64_t> page_ids(const json& request) {
        std::vector<std::int64_t> ids;
        const auto answer = page(request);
        for (const auto& row : answer["rows"]) {
            ids.push_back(row["id"].get<std::int64_t>());
        }
        return ids;
    }
    std::vector<std::int64_t> ids(const json& request) {
        auto outcome = host().invoke("tracks_ids", json{{"args", request}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.resolved() ? outcome.value().get<std::vector<std::int64_t>>()
                                  : std::vector<std::int64_t>{};
    }
    // Takes the command's name because the same bad request is sent to both commands.
    json refusal(const std::string& command, const json& request) {
        auto outcome = host().invoke(command, json{{"args", request}});
        EXPECT_FALSE(outcome.resolved()) << outcome.json;
        return json::parse(outcome.json);
    }
    // Takes the recorded statements, so it is asked once after each page. It looks for the exact
    // prefix: a count written in another way would go unnoticed.
    bool counted() {
        const auto started = statements();
        return std::ranges::any_of(
            started, [](const auto& sql) { return sql.starts_with("SELECT COUNT(*)"); });
    }
    // `n` present tracks titled "Bulk N" and ten missing ones, in one statement.
    void add_bulk(int n) {
        // `i` runs from 1 to n + 10, and the CASE without ELSE leaves `missing_since` NULL up to
        // n. With n = 1,234, rows 1,235 to 1,244 are the missing ones. A single statement keeps
        // the setup quick.
        sql().exec(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
            std::to_string(n + 10) +
            ") INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at, "
            "missing_since) SELECT 1, '/m/b' || i, 'b' || i, 'Bulk ' || i, i, 1, CASE WHEN i > " +
            std::to_string(n) + " THEN 5 END FROM k");
    }
};

TEST_F(TrackListCommands, TheTotalAndWhenTheCountRuns) {
    auto hidden = list_filter();
    hidden["missing"] = "hide";
    // No rows at offset 0 already prove a total of 0, unlike the empty window at offset 1,300
    // below.
    auto empty = page(list_request(hidden, "title", "asc", 0, 100));
    EXPECT_EQ(empty["rows"].size(), 0u);
    EXPECT_EQ(empty["total"], 0);
    EXPECT_FALSE(counted()) << "an empty library runs no count";

    add_bulk(1'234);
    // Drops the bulk insert from the record before the first case.
    statements();
    // A window that is partly filled shows where the list ends: 1,200 + 34 = 1,234. An empty one
    // past the start doesn't, as 1,300 + 0 would be too many. A full one can't tell whether more
    // rows follow, so the count runs even at 1,134 + 100, where the sum happens to be right.
    const struct {
        std::int64_t offset;
        std::size_t rows;
        bool counts;
        const char* reason;
    } cases[] = {
        {1'200, 34, false, "the window reaches the end: offset + rows"},
        {1'300, 0, true, "an empty window past the start asks the count"},
        {0, 100, true, "a full window asks the count"},
        {1'134, 100, true, "a full window that ends exactly at the end"},
    };
    for (const auto& c : cases) {
        const auto answer = page(list_request(hidden, "title", "asc", c.offset, 100));
        EXPECT_EQ(answer["rows"].size(), c.rows) << c.reason;
        EXPECT_EQ(answer["total"], 1'234) << c.reason << ": the ten missing tracks never count";
        EXPECT_EQ(counted(), c.counts) << c.reason;
    }
}

TEST_F(TrackListCommands, IdsEqualTheRowsInEveryOrderAndDescReversesEveryKey) {
    // Ties everywhere: equal titles and artists, absent years, discs and track numbers, equal
    // ratings and durations; a disc and a track number on some.
    const std::vector<TrackSpec> specs = {
        TrackSpec("Same", "Artist", "Record", "", std::nullopt),
        TrackSpec("same", "Artist", "Record", "", 2001),
        TrackSpec("Same", "Artist", "", "", std::nullopt),
        TrackSpec("Other", "Artist", "Record", "", 1999),
        TrackSpec("Same", "Zed", "Record", "", 2001),
        TrackSpec("Alpha", "", "", "", std::nullopt),
        TrackSpec("Same rock", "Artist", "Record", "", std::nullopt),
    };
    std::vector<std::int64_t> added;
    for (const auto& spec : specs) {
        added.push_back(library().add(spec));
    }
    // Only two tracks get a disc number, so the orders that use it must also place absent values.
    sql().exec("UPDATE tracks SET disc_no = 2, track_no = 1 WHERE id IN (" +
               std::to_string(added[0]) + ", " + std::to_string(added[3]) + ")");
    sql().exec("UPDATE tracks SET track_no = 3 WHERE id = " + std::to_string(added[1]));
    library().rate(added[0], 6);
    library().rate(added[4], 6);
    // A stored 0 beside tracks with no rating at all: these must tie and be parted by the later
    // keys.
    library().rate(added[5], 0);
    for (const std::string sort :
         {"artist", "album", "title", "year", "duration", "added", "rating", "relevance"}) {
        // Each order runs over the plain list and over a text search.
        for (const auto& text : {json(nullptr), json("same")}) {
            auto filter = list_filter();
            filter["text"] = text;
            const auto asc = page_ids(list_request(filter, sort, "asc"));
            const auto desc = page_ids(list_request(filter, sort, "desc"));
            EXPECT_EQ(ids(list_request(filter, sort, "asc")), asc) << sort << " " << text;
            EXPECT_EQ(ids(list_request(filter, sort, "desc")), desc) << sort << " " << text;
            // Without text all seven tracks come; "same" is found in five titles, whatever the
            // case: the first three, the one by Zed and "Same rock".
            EXPECT_EQ(asc.size(), text.is_null() ? specs.size() : 5u) << sort << " " << text;
            // Relevance with a text is the one order not required to mirror itself here. Without a
            // text it is the artist order and has to reverse like the others.
            if (sort != "relevance" || text.is_null()) {
                EXPECT_TRUE(std::ranges::equal(asc, std::views::reverse(desc)))
                    << sort << " " << text << ": every key, the id included, turns round";
            }
            // A window in the middle is the same slice of the list for both commands.
            const auto middle = ids(list_request(filter, sort, "asc", 2, 2));
            // Offset 2 and limit 2 are the third and fourth entries of the full list. Both lists
            // above have at least five, so the slice stays inside them.
            EXPECT_EQ(middle, page_ids(list_request(filter, sort, "asc", 2, 2))) << sort;
            EXPECT_EQ(middle, std::vector<std::int64_t>(asc.begin() + 2, asc.begin() + 4)) << sort;
        }
    }
}

TEST_F(TrackListCommands, RelevanceOrders) {
    // Five genre-only hits and one title hit: the title weighs more.
    std::vector<std::int64_t> genre_hits;
    // These tracks come first by id and by artist ("B" before "Z"), so the title hit can lead only
    // through its score.
    for (int i = 0; i < 5; ++i) {
        genre_hits.push_back(
            library().add(TrackSpec("Song " + std::to_string(i), "B", "", "", {}, "Rock")));
    }
    const auto title_hit = library().add(TrackSpec("Rock", "Z"));
    auto filter = list_filter();
    const auto by_artist = ids(list_request(filter, "artist"));
    EXPECT_EQ(ids(list_request(filter, "relevance")), by_artist) << "no text: the artist order";

    filter["text"] = "rock";
    const auto best_first = ids(list_request(filter, "relevance", "asc"));
    // Must stop here on a wrong size, since `front()` on an empty vector is undefined.
    ASSERT_EQ(best_first.size(), 6u);
    EXPECT_EQ(best_first.front(), title_hit) << "score order, best first";
    // Only the title hit's place is checked; the order among the five genre hits is left open.
    EXPECT_EQ(ids(list_request(filter, "relevance", "desc")).back(), title_hit);

    // A misspelling with fewer than five full-text hits: the fall-back's ranking ("beyond" shares
    // more trigrams with "beyonse" than "beyonce" does). The weaker candidate is added first, so
    // its id comes first too.
    const auto weaker = library().add(TrackSpec("Halo", "Beyoncé"));
    const auto stronger = library().add(TrackSpec("Beyond the Sea", "Bobby Darin"));
    filter["text"] = "beyonse";
    EXPECT_EQ(page_ids(list_request(filter, "relevance", "asc")),
              (std::vector<std::int64_t>{stronger, weaker}));
    // Two different scores, so here the descending order is the exact reverse.
    EXPECT_EQ(ids(list_request(filter, "relevance", "desc")),
              (std::vector<std::int64_t>{weaker, stronger}));
}

TEST_F(TrackListCommands, UnratedSortsWithRatingZeroAndAnswersNull) {
    // Added first but with the later artist: if ids decided the tie at 0, `unrated` would lead; as
    // the artist decides, "A" puts `zero` first. `five` also has artist "A" and still comes last,
    // because the rating is compared before the artist.
    const auto unrated = library().add(TrackSpec("u", "B"));
    const auto zero = library().add(TrackSpec("z", "A"));
    const auto five = library().add(TrackSpec("f", "A"));
    library().rate(zero, 0);
    library().rate(five, 5);
    const auto answer = page(list_request(list_filter(), "rating"));
    std::vector<std::int64_t> order;
    for (const auto& row : answer["rows"]) {
        order.push_back(row["id"]);
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{zero, unrated, five}))
        << "0 and unrated tie, then the artist decides";
    // The sort treats 0 and unrated alike, and so does the answer: both are null.
    EXPECT_TRUE(answer["rows"][0]["rating"].is_null()) << "a stored 0 is no rating";
    EXPECT_TRUE(answer["rows"][1]["rating"].is_null());
    EXPECT_EQ(answer["rows"][2]["rating"], 5);
}

TEST_F(TrackListCommands, TheMissingFilterOnAnUnpluggedRoot) {
    sql().exec("INSERT INTO library_roots (id, path, added_at) VALUES (2, '/usb', 1)");
    library().add(TrackSpec("home"));
    for (const auto* title : {"usb one", "usb two"}) {
        TrackSpec spec(title);
        // The tracks are offline through their root and not marked missing, so `only` has to look
        // at both kinds of absence.
        spec.root = 2;
        spec.offline = true;
        spec.rel_path = std::string(title) + ".mp3";
        library().add(spec);
    }
    auto filter = list_filter();
    // Keeps the track "home" on root 1 out of both answers.
    filter["rootId"] = 2;
    filter["missing"] = "only";
    const auto only = page(list_request(filter));
    ASSERT_EQ(only["rows"].size(), 2u);
    for (const auto& row : only["rows"]) {
        EXPECT_TRUE(row["unavailable"].get<bool>());
    }
    // The same two tracks drop out under `hide`, which leaves nothing on this root.
    filter["missing"] = "hide";
    EXPECT_TRUE(ids(list_request(filter)).empty());
}

TEST_F(TrackListCommands, EveryLabelOnTheTrackOrItsAlbum) {
    for (int id = 1; id <= 5; ++id) {
        sql().exec("INSERT INTO labels (id, name, color, created_at) VALUES (" +
                   std::to_string(id) + ", 'L" + std::to_string(id) + "', 'blue', 1)");
    }
    const auto both = library().add(TrackSpec("both on the track", "A", "One"));
    const auto through_album = library().add(TrackSpec("5 through the album", "A", "Two"));
    const auto only_three = library().add(TrackSpec("only 3", "A", "Three"));
    // Labels a track directly; label 5 reaches the second track through its album instead.
    auto tag = [&](std::int64_t label, std::int64_t track) {
        sql().exec("INSERT INTO label_tracks (label_id, track_id) VALUES (" +
                   std::to_string(label) + ", " + std::to_string(track) + ")");
    };
    tag(3, both);
    tag(5, both);
    tag(3, through_album);
    tag(3, only_three);
    // Reads the album's id from the track, since `add` returns only the track's.
    sql().exec(
        "INSERT INTO label_albums (label_id, album_id) SELECT 5, album_id FROM tracks WHERE "
        "id = " +
        std::to_string(through_album));
    auto filter = list_filter();
    // A track needs all the labels asked for, each on itself or on its album. `only_three` lacks 5
    // on both and is left out.
    filter["labelIds"] = {3, 5};
    auto found = ids(list_request(filter, "added"));
    EXPECT_EQ(found, (std::vector<std::int64_t>{both, through_album}));
    // All three tracks carry label 3, so dropping the unknown 99 from the filter would answer them
    // all; it has to match nothing.
    filter["labelIds"] = {3, 99};
    EXPECT_TRUE(ids(list_request(filter)).empty()) << "a label that no longer exists";
}

TEST_F(TrackListCommands, FolderScopes) {
    std::map<std::string, std::int64_t> id;
    // Maps each relative path to its track's id, so the cases can name files. The paths mix both
    // kinds of slash, a sibling sharing the prefix "Rock", and letters of more than one byte.
    for (const std::string rel : {"top.flac", "Rock/a.flac", "Rock\\80s\\b.flac", "Rock2/c.flac",
                                  "Música/d.flac", "Música/sub/e.flac", "AC:DC/f.flac"}) {
        id[rel] = library().add(TrackSpec(rel, "", "", rel));
    }
    // The folder matches up to a separator, so "Rock" does not take in "Rock2". "Música/" is 7
    // characters but 8 bytes: a prefix measured in bytes would cut one character too far into the
    // rest of the path.
    const struct {
        std::string rel_path;
        bool recursive;
        std::vector<std::string> expected;
        const char* reason;
    } cases[] = {
        {"", false, {"top.flac"}, "files directly in the root"},
        {"",
         true,
         {"top.flac", "Rock/a.flac", "Rock\\80s\\b.flac", "Rock2/c.flac", "Música/d.flac",
          "Música/sub/e.flac", "AC:DC/f.flac"},
         "the whole root"},
        {"Rock",
         true,
         {"Rock/a.flac", "Rock\\80s\\b.flac"},
         "not the sibling Rock2; backslashes read as /"},
        {"Rock", false, {"Rock/a.flac"}, "a subfolder left out"},
        {"Rock//", false, {"Rock/a.flac"}, "doubled and trailing slashes are dropped"},
        {"Música", false, {"Música/d.flac"}, "the prefix length counts characters, not bytes"},
        {"Música/sub", true, {"Música/sub/e.flac"}, "a deeper non-ASCII prefix"},
        {"AC:DC", false, {"AC:DC/f.flac"}, "a colon is part of a folder name"},
    };
    for (const auto& c : cases) {
        auto filter = list_filter();
        filter["rootId"] = 1;
        // Pairs that start with a string make a JSON object here, while the label lists above,
        // made of numbers, become arrays.
        filter["folder"] = {{"relPath", c.rel_path}, {"recursive", c.recursive}};
        std::vector<std::int64_t> expected;
        for (const auto& rel : c.expected) {
            // The case's paths are listed in the order the tracks were added, which is the order
            // the request sorts by.
            expected.push_back(id[rel]);
        }
        EXPECT_EQ(ids(list_request(filter, "added")), expected) << c.reason;
    }
    // Without `rootId` the folder is ignored, so all seven tracks come and not just the one in
    // "Rock".
    auto no_root = list_filter();
    no_root["folder"] = {{"relPath", "Rock"}, {"recursive", false}};
    EXPECT_EQ(ids(list_request(no_root)).size(), 7u) << "a folder without a root does nothing";
}

TEST_F(TrackListCommands, TheFilterMergedWithTheSearchText) {
    const auto y1994 = library().add(TrackSpec("y", "", "", "", 1994));
    const auto y1996 = library().add(TrackSpec("y", "", "", "", 1996, "Rock", "flac"));
    const auto y2002 = library().add(TrackSpec("y", "", "", "", 2002, "", "flac"));
    // Ratings are stored in half stars: 3 is one and a half stars, 7 is three and a half. The
    // third track stays unrated.
    library().rate(y1994, 3);
    library().rate(y1996, 7);
    library().like("track", y2002);
    // After this `y1994` has the genre with É and `y2002` the one with é, which the last two cases
    // tell apart.
    library().genres_differing_in_non_ascii_case(y1994, y2002);
    using Ids = std::vector<std::int64_t>;
    // Ranges from the filter and the text are intersected. For years, 1990 and up with 1995..2000
    // gives 1995..2000, while 2001 and up leaves nothing. `rating:1..4` counts whole stars, 2 to 8
    // half stars, and a minimum of 6 narrows it to 6..8, which keeps the 7 and drops the 3. Flags
    // work the other way: one side asking is enough.
    const struct {
        json changes;
        Ids expected;
        const char* reason;
    } cases[] = {
        {{{"yearMin", 1990}, {"text", "year:1995..2000"}}, {y1996}, "the larger lower year"},
        {{{"yearMin", 2001}, {"text", "year:1995..2000"}}, {}, "bounds that cross keep nothing"},
        {{{"ratingMin", 6}, {"text", "rating:1..4"}}, {y1996}, "6 to 8 half stars"},
        {{{"ratingMin", 0}}, {y1994, y1996, y2002}, "0 to 10 keeps the unrated"},
        {{{"text", "rating:1..2"}}, {y1994}, "the text's range alone: 2 to 4"},
        {{{"liked", false}, {"text", "is:liked"}}, {y2002}, "either side asks for likes"},
        {{{"text", "is:lossless"}}, {y1996, y2002}, "no text condition, lossless only"},
        {{{"genre", "rOCK"}}, {y1996}, "ASCII case is ignored"},
        {{{"genre", "électro"}}, {y2002}, "ASCII letters fold; the é is the stored é"},
        {{{"genre", "Électro"}}, {y1994}, "É does not fold to é"},
    };
    for (const auto& c : cases) {
        auto filter = list_filter();
        // `update` replaces only the keys named in the case; the rest of the neutral filter stays.
        filter.update(c.changes);
        EXPECT_EQ(ids(list_request(filter, "added")), c.expected) << c.reason;
    }
}

TEST_F(TrackListCommands, LongTitlesAreCutAndCoverlessRowsHaveAnEmptyHash) {
    // 161 letters become 157 and an ellipsis of three bytes: 160 bytes in UTF-8.
    const auto title = zuno::testing::repeated_text("a", 161);
    library().add(TrackSpec(title));
    const auto row = page(list_request(list_filter()))["rows"][0];
    EXPECT_EQ(row["title"], zuno::testing::repeated_text("a", 157) + "\u2026");
    EXPECT_EQ(row["coverHash"], "");
}

TEST_F(TrackListCommands, ChecksComeBeforeAnyStatement) {
    // One more than a page may hold; the same request then goes to `tracks_ids` with a limit one
    // above that command's own maximum.
    auto request = list_request(list_filter(), "artist", "asc", 0, 501);
    auto refused = refusal("tracks_page", request);
    EXPECT_EQ(refused["message"], "Invalid argument: limit");
    request["limit"] = 10'001;
    refused = refusal("tracks_ids", request);
    EXPECT_EQ(refused["message"], "Invalid argument: limit");
    request["limit"] = 10'000;
    EXPECT_TRUE(host().invoke("tracks_ids", json{{"args", request}}).resolved())
        << "ids come 10,000 at a time";
    // Drops the statements of the request that was just accepted, which did read the database.
    statements();
    // The limit is still the accepted 10,000, so the root id is the only thing left to refuse.
    request["filter"]["rootId"] = 0;
    refused = refusal("tracks_ids", request);
    EXPECT_EQ(refused["message"], "Invalid argument: root id");
    EXPECT_TRUE(std::ranges::none_of(statements(), [](const auto& sql) {
        return sql.starts_with("SELECT");
    })) << "no statement before the checks pass";
}

// The form shared by the database failures below: high severity and a fixed message that carries
// only the code.
void expect_store_failure(const json& refused, const std::string& code) {
    EXPECT_EQ(refused["code"], code);
    EXPECT_EQ(refused["severity"], "high");
    EXPECT_EQ(refused["message"], "database operation failed (" + code + ")");
}

TEST_F(TrackListCommands, AFailingSearch) {
    library().add(TrackSpec("Rock one"));
    // A full-text table the search cannot match against.
    sql().exec("ALTER TABLE tracks_fts RENAME TO tracks_fts_hidden");
    // An ordinary table with this name and these columns lets the statement find what it names,
    // but MATCH fails on it. Both commands report the search's own code, not the list's.
    sql().exec("CREATE TABLE tracks_fts (title, artists, album, album_artist, genre, composer)");
    auto filter = list_filter();
    filter["text"] = "rock";
    expect_store_failure(refusal("tracks_page", list_request(filter)), "DB_SEARCH_FAILED");
    expect_store_failure(refusal("tracks_ids", list_request(filter)), "DB_SEARCH_FAILED");
}

TEST_F(TrackListCommands, AFailingListStatement) {
    library().add(TrackSpec("one"));
    zuno::testing::fail_reads(sql(), "tracks", "title");
    expect_store_failure(refusal("tracks_page", list_request(list_filter())),
                         "DB_FIND_TRACKS_FAILED");
    // Sorted by title, so that the ids statement reads the broken column too.
    expect_store_failure(refusal("tracks_ids", list_request(list_filter(), "title")),
                         "DB_FIND_TRACKS_FAILED");
}

TEST_F(TrackListCommands, AFailingCountDropsTheRows) {
    library().add(TrackSpec("one"));
    // Two tracks against a limit of 1 below: the window is full, and that makes the count run.
    library().add(TrackSpec("two"));
    // The table is replaced as the count starts, after the rows were read; the count reads the
    // presence columns of the "hide" condition.
    // Once only: the count is prepared again after the change and starts a second time.
    auto replaced = std::make_shared<std::atomic<bool>>(false);
    // `exchange` returns the old value, so only the first count gets in. The flag is shared, so
    // copies of the callback still act once between them.
    on_statement([this, replaced](std::string_view started) {
        if (started.starts_with("SELECT COUNT(*)") && !replaced->exchange(true)) {
            zuno::testing::fail_reads(sql(), "tracks", "missing_since");
        }
    });
    // The `hide` condition makes the count read `missing_since`, the column that is broken.
    auto hidden = list_filter();
    hidden["missing"] = "hide";
    expect_store_failure(refusal("tracks_page", list_request(hidden, "title", "asc", 0, 1)),
                         "DB_FIND_TRACKS_FAILED");
    // The callback captures `this`, so it is removed before the fixture is torn down.
    on_statement({});
}

}  // namespace
}  // namespace zuno::core::catalog
