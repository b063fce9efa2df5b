// artists_page, artist_page and get_artist_detail through the headless host over a real
// library.db: who counts as an artist's song, the counts, pictures, orders and cuts, the
// argument checks (no statement runs), and real failures of each read.
#include <gtest/gtest.h>

#include <ostream>

#include "catalog_library.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::repeated_text;
using zuno::testing::TrackSpec;

// Fixture for the three artist commands. artists() and artist_page() go by arguments and id,
// detail() goes by name, and refusal() covers the error path of all three. Tests set up songs and
// credits first, then invoke; those that count statements empty the log with queries() in between.
class ArtistCommands : public CatalogLibrary {
  protected:
    json page_args(json extra = json::object()) {
        json args = {
            {"sort", "name"}, {"dir", "asc"}, {"offset", 0}, {"limit", 50}, {"liked", false}};
        // Overlays the case's keys on a request that is accepted: {"dir", "desc"} changes the
        // direction alone, and "text" or "genre" is added because it has no default.
        for (auto& [key, value] : extra.items()) {
            args[key] = value;
        }
        return args;
    }
    json artists(json extra = json::object()) {
        auto outcome = host().invoke("artists_page", json{{"args", page_args(std::move(extra))}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    // Keeps the page's order, so comparing with a list of names checks who is listed and the sort
    // in one step.
    static std::vector<std::string> names(const json& page) {
        std::vector<std::string> out;
        for (const auto& row : page["rows"]) {
            out.push_back(row["artist"].get<std::string>());
        }
        return out;
    }
    json artist_page(std::int64_t id) {
        auto outcome = host().invoke("artist_page", json{{"artistId", id}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    json detail(const std::string& name) {
        auto outcome = host().invoke("get_artist_detail", json{{"artist", name}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    json refusal(std::string_view command, json args) {
        auto outcome = host().invoke(command, std::move(args));
        EXPECT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
        return outcome.value();
    }
    // The statements run since the last call, without the pool's liveness probe.
    std::vector<std::string> queries() {
        std::vector<std::string> out;
        for (auto& text : statements()) {
            // The statement counts in the tests are exact, so the probe must not be among them.
            if (text != "SELECT 1") {
                out.push_back(std::move(text));
            }
        }
        return out;
    }
    // Adds a song that is neither missing nor offline. With an empty `album` it is a loose song,
    // and with an empty `artist` the credits are left to the test.
    std::int64_t present(const std::string& title, const std::string& artist,
                         const std::string& album = "", std::optional<std::int64_t> year = {}) {
        return library().add(TrackSpec(title, artist, album, "", year));
    }
    // Gives an artist a picture of its own, apart from the covers of its songs. The cover row is
    // written before the profile that refers to it by hash.
    void photo(std::int64_t artist, const std::string& hash) {
        sql().exec("INSERT INTO covers (hash, source, accent, created_at) VALUES ('" + hash +
                   "', 'embedded', '#000000', 1)");
        sql().exec(
            "INSERT INTO artist_profile (artist_id, mbid, mb_name, photo_hash, fetched_at) "
            "VALUES (" +
            std::to_string(artist) + ", 'm', 'n', '" + hash + "', 1)");
    }
};

// The complete error object for a refused argument; the label is the part of the message that
// differs between cases.
json invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"},
            {"message", "Invalid argument: " + label},
            {"severity", "warning"}};
}
json not_found() {
    return {{"code", "ARTIST_NOT_FOUND"},
            {"message", "This artist no longer exists"},
            {"severity", "warning"}};
}
// Differs from the refusals above in severity, "high" instead of "warning", and repeats the code
// inside the message.
json db_failed(const std::string& code) {
    return {{"code", code},
            {"message", "database operation failed (" + code + ")"},
            {"severity", "high"}};
}

TEST_F(ArtistCommands, PageBoundsAreCheckedBeforeAnyStatement) {
    present("Song", "Singer");
    // Empties the log, so that an entry seen after the first refused case can only come from the
    // command.
    queries();
    // Each limit has an accepted case at its edge and a refused one just beyond, such as 500 and
    // 501 for the page size. The 200 "é" are 400 bytes, so they would be refused if the text limit
    // counted bytes.
    const struct {
        json extra;
        std::optional<std::string> refused;  // the label, or nothing for accepted
        const char* reason;
    } cases[] = {
        {{{"limit", 0}}, "limit", "below one"},
        {{{"limit", 500}}, std::nullopt, "the largest page"},
        {{{"limit", 501}}, "limit", "above the largest page"},
        {{{"offset", -1}}, "offset", "negative"},
        {{{"offset", 10'000'000}}, std::nullopt, "the deepest offset"},
        {{{"offset", 10'000'001}}, "offset", "past the deepest offset"},
        {{{"text", repeated_text("é", 200)}}, std::nullopt, "200 characters (400 bytes)"},
        {{{"text", repeated_text("a", 201)}}, "query is too long", "201 characters"},
        {{{"genre", repeated_text("g", 501)}}, "genre is too long", "501 characters"},
    };
    for (const auto& c : cases) {
        auto outcome = host().invoke("artists_page", json{{"args", page_args(c.extra)}});
        if (c.refused) {
            // Fatal, since the value of a resolved reply is a page and comparing it with an error
            // object would say nothing useful.
            ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << c.reason;
            EXPECT_EQ(outcome.value(), invalid(*c.refused)) << c.reason;
            EXPECT_TRUE(queries().empty()) << c.reason;
        } else {
            EXPECT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
            EXPECT_EQ(queries().size(), 2u) << c.reason << ": the page, then the count";
        }
    }
}

TEST_F(ArtistCommands, WhoIsListedAndHowTheTextMatches) {
    // The names are chosen to expose wildcards. If the typed "%" worked as one, "50%" would also
    // find "5000 Days"; if "_" stood for one character, "a_b" would also find "axb".
    present("a", "Plain");
    present("b", "50% Off");
    present("c", "5000 Days");
    present("d", "a_b");
    present("e", "axb");
    const auto composed = present("f", "");
    // The song has no named performer, just a composer credit. "Composer Only" is absent from the
    // blank-text list below, so composing does not make an artist listed.
    library().credit(composed, "Composer Only", "composer", 0);
    TrackSpec gone("g", "Liked Gone");
    gone.missing = true;
    library().add(gone);
    // The like alone must not bring the artist back: its one song is missing, so even the liked
    // filter finds nobody.
    library().like("artist", library().artist("Liked Gone"));
    // In the blank-text case "Plain" comes after "axb", though a capital P sorts before a small a
    // by bytes: the name order ignores case. Blank text is no filter, while an empty genre still
    // is one and leaves nobody here.
    const struct {
        json extra;
        std::vector<std::string> listed;
        const char* reason;
    } cases[] = {
        {{{"text", "   "}}, {"50% Off", "5000 Days", "a_b", "axb", "Plain"}, "blank: every artist"},
        {{{"text", "50%"}}, {"50% Off"}, "% matches itself"},
        {{{"text", "a_b"}}, {"a_b"}, "_ matches itself"},
        {{{"text", "PLAIN"}}, {"Plain"}, "ASCII letters fold"},
        {{{"liked", true}}, {}, "a liked artist without a present song is not listed"},
        {{{"genre", ""}}, {}, "an empty genre is a real filter"},
    };
    for (const auto& c : cases) {
        const auto page = artists(c.extra);
        EXPECT_EQ(names(page), c.listed) << c.reason;
        // The total is compared with the filtered list, so a count that ignored one of the filters
        // would fail here.
        EXPECT_EQ(page["total"], c.listed.size()) << c.reason;
    }
}

TEST_F(ArtistCommands, SortsAndTies) {
    // The artists are created in an order that is not alphabetical, so their ids rise Zed, Amy,
    // Bob. When Zed and Bob then share a sort name, Zed coming first can only come from the id, as
    // the names would put Bob first.
    const auto zed = library().artist("Zed");
    const auto amy = library().artist("Amy");
    const auto bob = library().artist("Bob");
    present("1", "Zed");
    present("2", "Amy");
    present("3", "Amy");
    present("4", "Bob");
    sql().exec("UPDATE artists SET sort_name = 'Same' WHERE id IN (" + std::to_string(zed) + ", " +
               std::to_string(bob) + ")");
    // The like times 30, 10 and 20 give Bob, Amy, Zed from newest to oldest, an order that differs
    // from those by name and by song count.
    library().like("artist", bob, 30);
    library().like("artist", zed, 10);
    library().like("artist", amy, 20);
    // Descending order turns the tie-break round as well: Bob, with the higher id, comes before
    // Zed both by sort name and by song count, where each has one song. The like time sorts just a
    // liked list; without that filter the result is the same as by name.
    const struct {
        json extra;
        std::vector<std::string> order;
        const char* reason;
    } cases[] = {
        {{}, {"Amy", "Zed", "Bob"}, "by sort name; equal sort names by id"},
        {{{"dir", "desc"}}, {"Bob", "Zed", "Amy"}, "descending: equal sort names by id descending"},
        {{{"sort", "likedAt"}}, {"Amy", "Zed", "Bob"}, "like time without liked: by name"},
        {{{"sort", "likedAt"}, {"liked", true}, {"dir", "desc"}},
         {"Bob", "Amy", "Zed"},
         "newest like first"},
        {{{"sort", "tracks"}, {"dir", "desc"}}, {"Amy", "Bob", "Zed"}, "most songs, then id"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(artists(c.extra)), c.order) << c.reason;
    }
}

TEST_F(ArtistCommands, CountsPicturesAndTexts) {
    // Owner has an album of two songs; Guest sings on one of them and owns nothing.
    const auto one = library().add(TrackSpec("One", "Owner", "Record", "", 2000, "Rock"));
    const auto two = library().add(TrackSpec("Two", "Owner", "Record", "", 2000, "Jazz"));
    // The durations differ so that a sum shows which songs went into it: 3,000 ms is each song
    // once, while counting "One" for both of Owner's credits would give 4,000.
    sql().exec("UPDATE tracks SET duration_ms = 1000 WHERE id = " + std::to_string(one));
    sql().exec("UPDATE tracks SET duration_ms = 2000 WHERE id = " + std::to_string(two));
    library().credit(one, "Guest", "feat", 1);
    library().credit(one, "Owner", "feat", 2);  // credited twice, counted once
    // Only "One" gets a cover. It serves as Guest's picture and, later, as Owner's when the photo
    // may not be used.
    library().cover(one, "11111111111111111111111111111111.jpg", "#111111");
    const auto owner = library().artist("Owner");
    photo(owner, "ffffffffffffffffffffffffffffffff.jpg");
    // The letter after the escape is "N", which is not a hex digit, so this name can stay in one
    // literal. Cleaned, it begins with the 8 bytes of "LeftName"; 149 more make the 157 that are
    // kept, and the ellipsis adds three.
    present("Long", "Left\xE2\x80\xAEName" + repeated_text("n", 200));

    auto rows = artists()["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["artist"], "Guest");
    EXPECT_EQ(rows[0]["albumCount"], 0) << "featured only";
    EXPECT_EQ(rows[0]["appearsOnCount"], 1);
    EXPECT_EQ(rows[0]["trackCount"], 1);
    EXPECT_EQ(rows[0]["coverHash"], "11111111111111111111111111111111.jpg") << "a track cover";
    const std::string cut = rows[1]["artist"];
    EXPECT_EQ(cut, "LeftName" + repeated_text("n", 149) + "\xE2\x80\xA6")
        << "direction mark removed, cut to 157 bytes and an ellipsis";
    // Compared whole, so the photo must win over the song's cover while the counts stay free of
    // the double credit: two songs, one album, no appearance.
    EXPECT_EQ(rows[2], (json{{"artistId", owner},
                             {"artist", "Owner"},
                             {"coverHash", "ffffffffffffffffffffffffffffffff.jpg"},
                             {"trackCount", 2},
                             {"albumCount", 1},
                             {"appearsOnCount", 0},
                             {"durationMs", 3000}}))
        << "the photo; each song once";

    // The genre matches without regard to case and narrows the counts as well as the list: Owner
    // drops from two songs and 3,000 ms to one song and 2,000 ms.
    const auto jazz = artists({{"genre", "JAZZ"}})["rows"];
    ASSERT_EQ(jazz.size(), 1u) << "Guest has no jazz song";
    EXPECT_EQ(jazz[0]["trackCount"], 1) << "only the genre's songs count";
    EXPECT_EQ(jazz[0]["durationMs"], 2000);

    // Hiding the artist's information takes the photo out of use without deleting it, so the
    // picture falls back to the songs' covers.
    sql().exec("INSERT INTO artist_info_hidden (artist_id, hidden_at) VALUES (" +
               std::to_string(owner) + ", 1)");
    EXPECT_EQ(artists({{"text", "Owner"}})["rows"][0]["coverHash"],
              "11111111111111111111111111111111.jpg")
        << "hidden information: the greatest track cover";
    // Under the genre filter only "Two" is counted, and it has no cover. The cover of "One" must
    // not be borrowed from outside the filter.
    EXPECT_EQ(artists({{"text", "Owner"}, {"genre", "Jazz"}})["rows"][0]["coverHash"], "")
        << "no cover among the counted songs";

    const auto past = artists({{"offset", 10}});
    EXPECT_TRUE(past["rows"].empty());
    EXPECT_EQ(past["total"], 3) << "the full total past the end";
}

TEST_F(ArtistCommands, AFailingPageIsTheListError) {
    present("Song", "Singer");
    // The page sorts by this column, so the command meets the failure while reading its rows.
    zuno::testing::fail_reads(sql(), "artists", "sort_name");
    EXPECT_EQ(refusal("artists_page", json{{"args", page_args()}}),
              db_failed("DB_LIST_ARTISTS_FAILED"));
}

TEST_F(ArtistCommands, ArtistPageRefusalsAndAbsentArtists) {
    // Both sides of the lowest valid id that are wrong: zero and a negative number are refused
    // before the database is touched.
    for (std::int64_t id : {0, -1}) {
        EXPECT_EQ(refusal("artist_page", json{{"artistId", id}}), invalid("track id")) << id;
        EXPECT_TRUE(queries().empty()) << id;
    }
    // Absent gets one missing and one offline song, so neither kind alone can keep its page open.
    TrackSpec gone("Gone", "Absent");
    gone.missing = true;
    library().add(gone);
    TrackSpec unplugged("Unplugged", "Absent");
    unplugged.offline = true;
    library().add(unplugged);
    const auto composed = present("Song", "Singer");
    library().credit(composed, "Writer", "composer", 1);
    // All three answer with the same error, whether the id is unknown or belongs to an artist
    // without a song to show. A composer credit opens no page, just as it gives no place in the
    // list.
    const struct {
        std::int64_t id;
        const char* reason;
    } cases[] = {
        {4242, "unknown id"},
        {library().artist("Absent"), "every song missing or offline"},
        {library().artist("Writer"), "composer only"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal("artist_page", json{{"artistId", c.id}}), not_found()) << c.reason;
    }
}

TEST_F(ArtistCommands, ArtistPageSongsAlbumsAndOrder) {
    // Boss owns "Dated" (1990), "Undated" and an album whose tracks are all missing; Boss has a
    // loose song and sings on two of three songs of Other's "Guesting".
    const auto boss = library().artist("Boss");
    const auto u1 = present("u1", "Boss", "Undated");
    const auto d1 = present("d1", "Boss", "Dated");
    const auto d2 = present("d2", "Boss", "Dated");
    // "Dated" alone gets a year. "Undated" and "Guesting" stay without one, which puts them in the
    // same group and leaves their order to the title.
    sql().exec("UPDATE albums SET year = 1990 WHERE title = 'Dated'");
    TrackSpec gone("gone", "Boss", "Vanished");
    gone.missing = true;
    const auto vanished = library().add(gone);
    const auto loose = present("loose", "Boss");
    const auto g1 = present("g1", "Other", "Guesting");
    const auto g2 = present("g2", "Other", "Guesting");
    present("g3", "Other", "Guesting");
    library().credit(g1, "Boss", "main", 1);
    library().credit(g2, "Boss", "feat", 1);
    // Boss now has two credits on a song of its own album. The song must still appear once in the
    // ids and in the counts, and "Dated" must not turn into an appearance.
    library().credit(d1, "Boss", "feat", 1);
    // Two songs of 100 ms make the 200 ms expected for the appearance.
    sql().exec("UPDATE tracks SET duration_ms = 100 WHERE id IN (" + std::to_string(g1) + ", " +
               std::to_string(g2) + ")");
    // Renamed to a run of "t", the album sorts after "Guesting" among the undated ones. That is
    // why g1 and g2 come before u1 in the expected ids.
    sql().exec("UPDATE albums SET title = '" + repeated_text("t", 200) +
               "' WHERE title = 'Undated'");
    // The one play goes to the missing song: the play count must include it, while the top songs
    // must leave it out.
    library().play(vanished, 5);
    library().like("artist", boss);
    queries();

    const auto page = artist_page(boss);
    // The statements besides the transactions and the setup of the connections that read side
    // by side.
    std::size_t reads = 0;
    for (const auto& text : queries()) {
        // How many of these statements run depends on the connections used, so they are dropped
        // and the count below covers the reads of data alone.
        if (text != "BEGIN" && text != "COMMIT" && !text.starts_with("PRAGMA ") &&
            text != "SELECT count(*) FROM sqlite_master") {
            ++reads;
        }
    }
    EXPECT_EQ(reads, 7u) << "six reads, the ordered ids in two halves";
    EXPECT_TRUE(page["liked"]);
    EXPECT_EQ(page["playCount"], 1) << "plays of missing songs count";
    EXPECT_TRUE(page["topTracks"].empty()) << "the only played song is missing";
    ASSERT_EQ(page["albums"].size(), 2u) << "the all-missing album is in neither list";
    // The album list puts undated albums first, whereas the track ids further down put them after
    // the dated ones. The two orders are separate rules.
    EXPECT_EQ(page["albums"][0]["album"], repeated_text("t", 157) + "\xE2\x80\xA6")
        << "undated first; the title cut";
    EXPECT_EQ(page["albums"][1]["album"], "Dated");
    EXPECT_EQ(page["albums"][1]["trackCount"], 2) << "an owned album counts all its songs";
    ASSERT_EQ(page["appearsOn"].size(), 1u) << "an owned album is never an appearance";
    EXPECT_EQ(page["appearsOn"][0]["album"], "Guesting");
    EXPECT_EQ(page["appearsOn"][0]["trackCount"], 2) << "only the artist's own songs";
    EXPECT_EQ(page["appearsOn"][0]["durationMs"], 200);
    // This is the full order: d1 and d2 from 1990, then g1 and g2 from "Guesting", then u1 from
    // the renamed album, then the song without an album. The third "Guesting" song is left out, as
    // Boss has no credit on it.
    EXPECT_EQ(page["trackIds"], (json{d1, d2, g1, g2, u1, loose}))
        << "dated albums first, undated ones (Guesting, then the cut title) after, loose last";
    EXPECT_FALSE(page["idsTruncated"]);
    // Six is four songs of its own (u1, d1, d2, loose) and two guest songs. "Vanished" adds
    // neither a song nor an album.
    EXPECT_EQ(page["artist"]["trackCount"], 6);
    EXPECT_EQ(page["artist"]["albumCount"], 2);
    EXPECT_EQ(page["artist"]["appearsOnCount"], 1);

    const auto other = artist_page(library().artist("Other"));
    // Other owns "Guesting", so all three songs belong to it, those shared with Boss included.
    EXPECT_EQ(other["trackIds"].size(), 3u);
    EXPECT_TRUE(other["appearsOn"].empty());

    // An album artist without any credit of its own.
    const auto album_id = library().album("Owned", "Label Boss");
    // Only the album changes; the song's credit still names Boss. Label Boss is thus linked to the
    // song by owning the album and by nothing else, and that must be enough for a page.
    sql().exec("UPDATE tracks SET album_id = " + std::to_string(album_id) +
               " WHERE id = " + std::to_string(loose));
    const auto owner = artist_page(library().artist("Label Boss"));
    EXPECT_EQ(owner["trackIds"], (json{loose}));
    ASSERT_EQ(owner["albums"].size(), 1u);
    EXPECT_EQ(owner["albums"][0]["album"], "Owned");
    EXPECT_TRUE(owner["appearsOn"].empty());
}

TEST_F(ArtistCommands, TopTracksOrder) {
    std::vector<std::int64_t> songs;
    for (int i = 0; i < 14; ++i) {
        songs.push_back(present("s" + std::to_string(i), "Hits"));
    }
    // songs[0..11] played: counts 12 - i for i >= 3; songs 0-2 tie at 9 with different last plays.
    for (int i = 3; i < 12; ++i) {
        // The count is 15 - i: songs[3] gets 12 plays, songs[6] gets 9 and songs[11] gets 4. The
        // times rise from 1,000, so songs[6] was last played at 1,008, later than the songs it
        // ties with.
        for (int p = 0; p < 12 - i + 3; ++p) {
            library().play(songs[i], 1000 + p);
        }
    }
    // Nine plays without a time of the last one, so the tie-break has to place a song it knows no
    // time for.
    library().play_stats_without_last_play(songs[0], 9);
    for (int p = 0; p < 9; ++p) {
        // Last plays at 58 for songs[1] and 508 for songs[2], which put songs[2] ahead at equal
        // counts.
        library().play(songs[1], 50 + p);
        library().play(songs[2], 500 + p);
    }
    library().play(songs[12], 7, false);  // not counted: never played
    const auto top = artist_page(library().artist("Hits"))["topTracks"];
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> plays;
    for (const auto& entry : top) {
        ids.push_back(entry["track"]["id"]);
        plays.push_back(entry["plays"]);
    }
    // Three higher counts, the four tied nines, then 8, 7 and 6 fill the ten places. The songs
    // played 5 and 4 times fall off the end.
    EXPECT_EQ(plays, (std::vector<std::int64_t>{12, 11, 10, 9, 9, 9, 9, 8, 7, 6}))
        << "twelve played songs give the ten most played";
    // Positions 3 to 6 hold the four songs with nine plays; the end of the slice is exclusive.
    EXPECT_EQ(std::vector<std::int64_t>(ids.begin() + 3, ids.begin() + 7),
              (std::vector<std::int64_t>{songs[6], songs[2], songs[1], songs[0]}))
        << "equal counts: latest play first, the song without a recorded play last";
    EXPECT_EQ(top[0]["track"]["title"], "s3");
}

TEST_F(ArtistCommands, TrackIdsAreCutAtFiveThousand) {
    const auto many = library().artist("Many");
    for (const std::int64_t count : {5'000, 5'001}) {
        // Credits refer to songs, so they go first. Both rounds write the ids from 1 again, which
        // needs both tables empty.
        sql().exec("DELETE FROM track_artists");
        sql().exec("DELETE FROM tracks");
        // The number in the title is padded to five digits so that the order by title is the order
        // by id. Unpadded, "T10" would sort before "T2", and the 5,000th entry would not be song
        // 5,000.
        sql().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO tracks (id, root_id, path, rel_path, title, codec, added_at, "
            "updated_at) SELECT i, 1, '/m/' || i, '' || i, 'T' || printf('%05d', i), 'mp3', 1, 1 "
            "FROM n");
        // Every song gets its credit in one statement. Without a credit the page would not find
        // the songs, as they have no album either.
        sql().exec("INSERT INTO track_artists (track_id, artist_id, role, position) SELECT id, " +
                   std::to_string(many) + ", 'main', 0 FROM tracks");
        const auto page = artist_page(many);
        // Fatal, so that index 4,999 below is sure to exist.
        ASSERT_EQ(page["trackIds"].size(), 5'000u) << count;
        EXPECT_EQ(page["trackIds"][4'999], 5'000) << count << ": the first 5,000 by title";
        // The flag tells a full list from a cut one: both rounds return 5,000 ids, but only 5,001
        // songs leave one out. The song count on the next line is not cut.
        EXPECT_EQ(page["idsTruncated"], count > 5'000) << count;
        EXPECT_EQ(page["artist"]["trackCount"], count);
    }
}

// One column made to fail and the code expected for it. There is no statement count here, unlike
// for the album page, because side by side reads are not stopped by one another.
struct ArtistReadFailure {
    const char* table;
    const char* column;
    const char* code;
    bool played;  // whether the song has plays (a read that sees no row reads no column)
};

// Names a case by what it fails, so the test names stay the same from one build to the next.
void PrintTo(const ArtistReadFailure& c, std::ostream* os) {
    *os << c.code << " at " << c.table << "." << c.column;
}

class ArtistPageFailures : public ArtistCommands,
                           public ::testing::WithParamInterface<ArtistReadFailure> {};

// The page's reads run side by side, so every read runs; the failure is the first failing read's
// in the page's order (a column failing in several reads gives the earliest one's code).
TEST_P(ArtistPageFailures, EndTheCommandWithTheFirstFailingReadsCode) {
    const auto& c = GetParam();
    const auto song = present("Song", "Boss", "Owned");
    // Without plays the top songs have no row to read. The tracks.disc_no case relies on this: its
    // failure then has to come from another read of the page.
    if (c.played) {
        library().play(song, 10);
        library().rate(song, 6);
    }
    // The id is fetched before the column breaks, since the first case makes artists.name itself
    // unreadable.
    const auto boss = library().artist("Boss");
    zuno::testing::fail_reads(sql(), c.table, c.column);
    EXPECT_EQ(refusal("artist_page", json{{"artistId", boss}}), db_failed(c.code));
}

INSTANTIATE_TEST_SUITE_P(
    EachRead, ArtistPageFailures,
    ::testing::Values(ArtistReadFailure{"artists", "name", "DB_LIST_ARTISTS_FAILED", true},
                      ArtistReadFailure{"track_play_stats", "play_count", "DB_LIST_ARTISTS_FAILED",
                                        true},
                      ArtistReadFailure{"ratings", "stars", "DB_FIND_TRACKS_FAILED", true},
                      ArtistReadFailure{"albums", "folder", "DB_LIST_ALBUMS_FAILED", true},
                      ArtistReadFailure{"tracks", "disc_no", "DB_FIND_TRACKS_FAILED", false}));

TEST_F(ArtistCommands, DetailByName) {
    // Three songs share the year 2001, so the album decides among them: none, "Zulu" or "beta".
    // The fourth has no year but is also on "Zulu", which splits that album's songs around the
    // loose one.
    const auto loose = library().add(TrackSpec("Loose", "The Band", "", "", 2001));
    const auto b = library().add(TrackSpec("B", "The Band", "beta", "", 2001));
    const auto a = library().add(TrackSpec("A", "The Band", "Zulu", "", 2001));
    const auto undated = library().add(TrackSpec("U", "The Band", "Zulu"));
    const auto featured = present("F", "Someone");
    library().credit(featured, "The Band", "feat", 1);
    library().cover(a, "22222222222222222222222222222222.jpg", "#222222");
    // The undated song comes first in the list and must have no cover. The artist's picture and
    // that of "Zulu" then have to come from a later song.
    sql().exec("UPDATE tracks SET cover_hash = NULL WHERE id = " + std::to_string(undated));
    present("É1", "Émile");

    // The name is passed in another case than stored, which shows two things: ASCII letters match
    // regardless of case, and the reply repeats the caller's spelling.
    const auto answer = detail("THE band");
    EXPECT_EQ(answer["artist"], "THE band") << "echoed as passed";
    std::vector<std::int64_t> ids;
    for (const auto& track : answer["tracks"]) {
        ids.push_back(track["id"]);
    }
    // "Z" is byte 0x5A and "b" is 0x62, so "Zulu" comes before "beta"; an order that ignored case
    // would turn them round.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{undated, loose, a, b}))
        << "no year first; no album first in its year; titles by bytes (Z before b)";
    // This reply is narrower than the artist page, where a featured credit does count.
    EXPECT_EQ(answer["trackCount"], 4) << "the featured song is left out";
    EXPECT_EQ(answer["coverHash"], "22222222222222222222222222222222.jpg")
        << "the first song with a cover";
    // The loose song gives no summary, so four songs make two albums. "Zulu" counts both of its
    // songs although they are not next to each other in the list.
    EXPECT_EQ(
        answer["albums"],
        (json::array(
            {{{"album", "Zulu"},
              {"artist", "The Band"},
              {"coverHash", "22222222222222222222222222222222.jpg"},
              {"trackCount", 2}},
             {{"album", "beta"}, {"artist", "The Band"}, {"coverHash", ""}, {"trackCount", 1}}})))
        << "one summary per title and artist, its cover from its first song with one";

    // "MILE" would match "mile", so the two spellings of the accented first letter alone cause the
    // refusal. The exact name on the next line finds the artist.
    EXPECT_EQ(refusal("get_artist_detail", json{{"artist", "éMILE"}}), not_found())
        << "non-ASCII letters do not fold";
    EXPECT_EQ(detail("Émile")["trackCount"], 1);
}

// The command writes the detail's songs in runs side by side: its answer is byte for byte the
// detail's record written whole, for an artist with songs for several runs (years, discs,
// numbers, albums, album artists, covers and co-artists varied, ties, texts JSON escapes, missing
// songs) and for its co-artist with fewer.
TEST_F(ArtistCommands, DetailAnswerIsItsRecordWrittenWhole) {
    // The ids are kept as text because they are spliced into the statements below. The second name
    // holds quotes, a backslash and an accented letter, so names have to be escaped in the reply
    // as well as titles.
    const auto many = std::to_string(library().artist("Many"));
    const auto other = std::to_string(library().artist("Other \"quoted\" \\ é"));
    // Titles repeat every 15 albums, and 15 is a multiple of 3, so albums 1, 16 and 31 share title
    // and album artist and differ in year. Albums with the same title and artist are thus spread
    // over the songs' order.
    sql().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
        "INSERT INTO albums (id, title, album_artist_id, year) SELECT i, 'Album ' || (i % 15), "
        "CASE WHEN i % 3 = 0 THEN " +
        other + " ELSE " + many + " END, i FROM n");
    // The remainders make the columns vary independently. Titles repeat every 300 songs, which
    // gives ties, and end in a quote, a backslash with "n", a line break with "é", or nothing.
    // Album ids run from 1 to 40, matching the albums above. Every fiftieth song is missing: 28 of
    // 1,400, leaving 1,372.
    sql().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1400) "
        "INSERT INTO tracks (id, root_id, path, rel_path, title, album_id, disc_no, track_no, "
        "year, comment, cover_hash, codec, added_at, updated_at, missing_since) SELECT i, 1, "
        "'/m/' || i, '' || i, 'T' || (i % 300) || CASE i % 4 WHEN 0 THEN char(34) WHEN 1 THEN "
        "char(92) || 'n' WHEN 2 THEN char(10, 233) ELSE '' END, "
        "CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + i % 40 END, "
        "CASE WHEN i % 4 = 0 THEN NULL ELSE 1 + i % 2 END, "
        "CASE WHEN i % 9 = 0 THEN NULL ELSE i % 12 END, "
        "CASE WHEN i % 13 = 0 THEN NULL ELSE 1990 + i % 5 END, "
        "CASE WHEN i % 2 = 0 THEN 'note ' || i END, "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE printf('%032d', i % 17) END, 'mp3', 1, 1, "
        "CASE WHEN i % 50 = 0 THEN 5 END FROM n");
    sql().exec("INSERT INTO track_artists (track_id, artist_id, role, position) SELECT id, " +
               many + ", 'main', 1 FROM tracks");
    // Three of every seven songs also credit the second artist, 600 in all and 588 of them
    // present. Its position is 0, 1 or 2 against the fixed 1 of Many, so it stands before, level
    // with or after Many.
    sql().exec("INSERT INTO track_artists (track_id, artist_id, role, position) SELECT id, " +
               other + ", 'main', id % 3 FROM tracks WHERE id % 7 < 3");

    // The first name is in lower case on purpose. Both sides get the same spelling, so the echoed
    // name is part of the comparison.
    for (const std::string name : {"many", "Other \"quoted\" \\ é"}) {
        const auto outcome = host().invoke("get_artist_detail", json{{"artist", name}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        const auto record = get_artist_detail(catalog(), name);
        // Fatal, because the record is dereferenced on the next line.
        ASSERT_TRUE(record) << name;
        // The texts are compared, not parsed values: parsing would hide a different key order or
        // another way of escaping the same string.
        EXPECT_EQ(outcome.json, domain::wire::write_json(*record)) << name;
        // Guards the test data: if the statements above were changed to give few songs, the
        // comparison would no longer cover an answer written in several runs.
        EXPECT_GT(record->tracks.size(), 500U) << name;
    }
    // 1,372 present songs are expected for Many, so the limit leaves some room for changes to the
    // data.
    EXPECT_GT(json::parse(
                  host().invoke("get_artist_detail", json{{"artist", "Many"}}).json)["trackCount"],
              1'300)
        << "songs for five runs";
}

TEST_F(ArtistCommands, DetailRefusals) {
    TrackSpec gone("Gone", "Absent");
    gone.missing = true;
    library().add(gone);
    // 501 characters are refused as an argument, while 500 in the loop below pass the check and
    // fail just because no artist has that name.
    EXPECT_EQ(refusal("get_artist_detail", json{{"artist", repeated_text("é", 501)}}),
              invalid("artist is too long"));
    EXPECT_TRUE(queries().empty());
    // An empty name is not an argument error; it gets the same answer as an unknown one. "Absent"
    // does exist, but its one song is missing.
    for (const std::string& name :
         {repeated_text("é", 500), std::string(), std::string("Absent"), std::string("Nobody")}) {
        EXPECT_EQ(refusal("get_artist_detail", json{{"artist", name}}), not_found()) << name;
    }
    // A present song is needed here: with no row to read, the broken column would go unnoticed and
    // the answer would be that the artist is not found.
    present("Here", "Present");
    zuno::testing::fail_reads(sql(), "tracks", "comment");
    // The detail's read has an error code of its own, different from the one the artist page gives
    // when its songs cannot be read.
    EXPECT_EQ(refusal("get_artist_detail", json{{"artist", "Present"}}),
              db_failed("DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED"));
}

}  // namespace
}  // namespace zuno::core::catalog
