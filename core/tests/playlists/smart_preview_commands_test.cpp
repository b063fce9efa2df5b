// playlist_smart_preview, playlist_smart_rules and playlist_smart_presets through the headless
// host over a real library.db: the preview's rows, count and length under both limits, its checks
// in order, no rows query after a failing count; the stored rules read back; and the six presets,
// their reply byte for byte and what each matches on a library made for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "smart_playlist_library.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::core::playlists {
namespace {

using SmartPreview = SmartPlaylistLibrary;

// The summed `duration_ms` (1000 × id) of the ids.
std::int64_t duration_of(const std::vector<std::int64_t>& ids) {
    std::int64_t sum = 0;
    for (const auto id : ids) {
        sum += 1000 * id;
    }
    return sum;
}

// The order of the rows is kept, so comparing the result with a list of ids checks the sort as
// well as the matches.
std::vector<std::int64_t> ids_of_rows(const json& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) {
        ids.push_back(row["id"]);
    }
    return ids;
}

// Two limits meet here. The one in the rules defines the list itself, so it cuts rows, total and
// length alike; the one in the request cuts only the rows shown. With 40 matches, 10 in the rules
// and 25 in the request, the reply has 10 rows and a total of 10. With no limit in the rules and 1
// in the request it has one row, but still a total of 40 and the length of all 40.
TEST_F(SmartPreview, RowsCountAndLengthUnderBothLimits) {
    const auto songs = rock_library();
    const struct {
        const char* why;
        json rules;
        std::int64_t limit;
        std::vector<std::int64_t> rows;
        std::int64_t total;
        std::int64_t duration_ms;
    } cases[] = {
        {"the rules' limit of 10 caps the rows and the count", rock(true, 10), 25,
         slice(songs, 0, 10), 10, duration_of(slice(songs, 0, 10))},
        {"without one, 25 rows of 40, the length of all 40", rock(false), 25, slice(songs, 0, 25),
         40, duration_of(songs)},
        {"a limit of 1", rock(true), 1, slice(songs, 0, 1), 40, duration_of(songs)},
        {"a limit of 500: every match, the missing and offline ones never", rock(true), 500, songs,
         40, duration_of(songs)},
        {"descending",
         smart_doc({rule("genre", "is", "Rock")}, "title", true, 3, "desc"),
         500,
         {songs[39], songs[38], songs[37]},
         3,
         duration_of({songs[39], songs[38], songs[37]})},
        {"no match", smart_doc({rule("genre", "is", "Polka")}, "title", true), 50, {}, 0, 0},
    };
    // The "descending" row also pins that the sort comes before the rules' limit: the three songs
    // kept are the last three by title, not the first three turned round.
    for (const auto& c : cases) {
        const auto preview =
            answer("playlist_smart_preview", {{"rules", c.rules}, {"limit", c.limit}});
        EXPECT_EQ(ids_of_rows(preview["rows"]), c.rows) << c.why;
        EXPECT_EQ(preview["total"], c.total) << c.why;
        EXPECT_EQ(preview["durationMs"], c.duration_ms) << c.why;
        // The reply has exactly these three members, so adding one to the command fails here until
        // the test is changed with it.
        EXPECT_EQ(preview.size(), 3u) << c.why;
    }
    // A row is the track list's row of that track.
    const auto preview = answer("playlist_smart_preview", {{"rules", rock(true)}, {"limit", 2}});
    // The two replies are compared whole, not field by field, so a field given to the rows of one
    // command has to appear in those of the other too.
    const auto listed = answer("tracks_by_ids", {{"ids", slice(songs, 0, 2)}});
    EXPECT_EQ(preview["rows"], listed);
    EXPECT_EQ(preview["rows"][0]["title"], "Song 00");
    // BEGIN is in the list as well, so even a transaction that writes nothing would fail this
    // check. The match is on the upper-case start of each statement.
    for (const auto& statement : statements()) {
        for (const char* write : {"INSERT", "UPDATE", "DELETE", "BEGIN"}) {
            EXPECT_FALSE(statement.starts_with(write)) << "nothing is written: " << statement;
        }
    }
    EXPECT_EQ(changes(), 0u);
}

// The rules are checked first and the limit second, so a request wrong in both is refused for its
// rules. Together with the accepted limits of 1 and 500 in the test above, the rows with 0 and 501
// fix both ends of the allowed range.
TEST_F(SmartPreview, ChecksTheRulesBeforeTheLimit) {
    // The field, the operator and the value are each of a known kind; it is the pairing that is
    // refused, since "year" does not take "in_last_days".
    const json bad_rules = smart_doc({rule("year", "in_last_days", 3)}, "title", true);
    const std::pair<std::string, std::string> bad_limit = {"IPC_INVALID_ARGUMENT",
                                                           "Invalid argument: limit"};
    const std::pair<std::string, std::string> op = {"SMART_RULES_INVALID",
                                                    "the operator does not apply to this field"};
    const struct {
        const char* why;
        json rules;
        std::int64_t limit;
        std::pair<std::string, std::string> refused;
    } cases[] = {
        {"a limit of 0", rock(true), 0, bad_limit},
        {"a negative limit", rock(true), -1, bad_limit},
        {"a limit of 501", rock(true), 501, bad_limit},
        {"invalid rules with a bad limit: the rules' error", bad_rules, 0, op},
        {"invalid rules with a good limit", bad_rules, 50, op},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal("playlist_smart_preview", {{"rules", c.rules}, {"limit", c.limit}}),
                  c.refused)
            << c.why;
        // Both checks come before any statement is run, so a refused request costs no query.
        EXPECT_TRUE(statements().empty()) << c.why;
    }
}

// The length is summed along with the count, so making reads of duration_ms fail breaks the count
// statement, and the error has to end the command before the rows are asked for. The empty rule
// list is accepted as valid, which is why the refusal is the database's and not the one for
// invalid rules.
TEST_F(SmartPreview, AFailingCountRunsNoRowsQuery) {
    rock_library();
    zuno::testing::fail_reads(sql(), "tracks", "duration_ms");
    EXPECT_EQ(refusal("playlist_smart_preview",
                      {{"rules", smart_doc(json::array(), "title", true)}, {"limit", 50}}),
              std::make_pair(std::string("DB_PLAYLISTS_READ_FAILED"),
                             std::string("database operation failed (DB_PLAYLISTS_READ_FAILED)")));
    const auto ran = statements();
    // Exactly one count is expected: it was really tried, and it was not tried again after
    // failing.
    EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                            [](const std::string& s) { return s.starts_with("SELECT COUNT(*)"); }),
              1);
    // The alias added_at_ms is what marks the rows query here, so this text has to follow if that
    // query ever renames the column.
    for (const auto& statement : ran) {
        EXPECT_EQ(statement.find("AS added_at_ms"), std::string::npos)
            << "no rows query: " << statement;
    }
}

// Reads the rules back after a round trip through the database, then goes through the ways the
// command refuses. The title value holds quotes and a line break, so an escaping mistake on the
// way in or out would change it.
TEST_F(SmartPreview, TheStoredRulesOfASmartPlaylist) {
    rock_library();
    // Members left out on the way in come back with their defaults.
    const json sent = {{"version", 1},
                       {"match", "any"},
                       {"rules",
                        {rule("title", "contains", "say \"hi\"\n"),
                         {{"type", "group"},
                          {"match", "all"},
                          {"rules",
                           {{{"field", "year"}, {"op", "between"}, {"value", {1990, 1999}}},
                            {{"field", "genre"}, {"op", "is_set"}}}}}}},
                       {"sort", {{"by", "year"}, {"live", false}}}};
    // Three members are filled in compared with what was sent: "value" is null for "is_set", and
    // the sort gains "dir" as "asc" and "limit" as null. Entries of the top list carry a "type",
    // while the rules inside a group have none, both on the way in and on the way out.
    const json saved = {
        {"version", 1},
        {"match", "any"},
        {"rules",
         {rule("title", "contains", "say \"hi\"\n"),
          {{"type", "group"},
           {"match", "all"},
           {"rules",
            {{{"field", "year"}, {"op", "between"}, {"value", {1990, 1999}}},
             {{"field", "genre"}, {"op", "is_set"}, {"value", nullptr}}}}}}},
        {"sort", {{"by", "year"}, {"dir", "asc"}, {"limit", nullptr}, {"live", false}}}};
    const auto id = create(sent);
    // The outcome is kept whole instead of just its parsed value, because the check on member
    // order below needs the reply's raw text.
    auto outcome = host().invoke("playlist_smart_rules", json{{"id", id}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value(), saved);
    EXPECT_TRUE(outcome.json.starts_with(R"({"version":1,"match":"any","rules":[{"type":"rule",)"))
        << "the document writer's member order: " << outcome.json;

    // One error covers a manual playlist, a deleted one and an id that was never used, so a caller
    // cannot tell these apart by the code.
    const std::pair<std::string, std::string> not_found = {"PLAYLIST_NOT_FOUND",
                                                           "This playlist no longer exists"};
    const auto list = manual("Hand-picked");
    const auto hidden = create(rock(true));
    // The row stays in the table with deleted_at set, so the command has to look at that column
    // and not just at whether the id exists.
    sql().exec("UPDATE playlists SET deleted_at = 1 WHERE id = " + std::to_string(hidden));
    EXPECT_EQ(refusal("playlist_smart_rules", {{"id", list}}), not_found) << "a manual playlist";
    EXPECT_EQ(refusal("playlist_smart_rules", {{"id", hidden}}), not_found) << "a deleted one";
    EXPECT_EQ(refusal("playlist_smart_rules", {{"id", 999}}), not_found) << "no playlist";
    EXPECT_EQ(refusal("playlist_smart_rules", {{"id", 0}}),
              std::make_pair(std::string("IPC_INVALID_ARGUMENT"),
                             std::string("Invalid argument: playlist id")));
    // The document goes in as it is, past the checks that create would make. An empty rule list is
    // accepted elsewhere in these tests, which leaves the sort without members as what is refused.
    // Stored rules are therefore checked again on reading, and the message is a general one
    // instead of naming the faulty part.
    const auto broken = stored_smart(R"({"version":1,"match":"all","rules":[],"sort":{}})", "{}");
    EXPECT_EQ(refusal("playlist_smart_rules", {{"id", broken}}),
              std::make_pair(std::string("SMART_RULES_INVALID"),
                             std::string("invalid smart playlist rules")));
    EXPECT_EQ(changes(), 0u);
}

TEST_F(SmartPreview, ThePresetsReplyIsFixed) {
    // Adjacent literals join into one string with no space between them, so a line can be split
    // anywhere without changing the text. The comparison is by bytes: reordering members or
    // writing 100 as 100.0 would fail it.
    const std::string golden =
        R"([{"key":"recentlyAdded","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"added","op":"in_last_days","value":30}],)"
        R"("sort":{"by":"added","dir":"desc","limit":null,"live":true}}},)"
        R"({"key":"mostPlayed","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"play_count","op":"gte","value":1}],)"
        R"("sort":{"by":"play_count","dir":"desc","limit":100,"live":true}}},)"
        R"({"key":"neverPlayed","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"play_count","op":"is","value":0}],)"
        R"("sort":{"by":"artist","dir":"asc","limit":null,"live":true}}},)"
        R"({"key":"forgottenFavorites","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"liked","op":"is","value":true},)"
        R"({"type":"rule","field":"last_played","op":"not_in_last_days","value":182}],)"
        R"("sort":{"by":"last_played","dir":"asc","limit":null,"live":true}}},)"
        R"({"key":"topRated","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"rating","op":"gte","value":9}],)"
        R"("sort":{"by":"rating","dir":"desc","limit":null,"live":true}}},)"
        R"({"key":"lossless","rules":{"version":1,"match":"all","rules":[)"
        R"({"type":"rule","field":"lossless","op":"is","value":true}],)"
        R"("sort":{"by":"artist","dir":"asc","limit":null,"live":true}}}])";
    // The second call shows that the first one leaves nothing behind that changes the reply.
    for (int call = 0; call < 2; ++call) {
        auto outcome = host().invoke("playlist_smart_presets");
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        EXPECT_EQ(outcome.json, golden) << "the same on every call";
    }
    EXPECT_TRUE(statements().empty()) << "nothing is read";
}

// Six tracks are set up so that each preset takes some and leaves others, and fillers push the
// most played list past its limit of 100. Each preset's rules are then stored as a playlist and
// the ids are compared in order.
TEST_F(SmartPreview, EachPresetMatchesWhatItsNameSays) {
    using zuno::testing::TrackSpec;
    // Times are counted back from the fixed kSmartNow, so the day windows in the presets fall on
    // the same tracks whenever the test runs.
    const auto days_ago = [](std::int64_t days) { return kSmartNow - days * kDayMs; };
    const auto added = [&](std::int64_t id, std::int64_t days) {
        sql().exec("UPDATE tracks SET added_at = " + std::to_string(days_ago(days)) +
                   " WHERE id = " + std::to_string(id));
    };
    const auto a = library().add(TrackSpec("Alpha", "Zed", "", "", 2001, "", "flac"));
    const auto b = library().add(TrackSpec("Bravo", "Abe", "", "", 2001, "", "mp3"));
    const auto c = library().add(TrackSpec("Charlie", "Abe", "", "", 2001, "", "alac"));
    const auto d = library().add(TrackSpec("Delta", "Moe", "", "", 2001, "", "mp3"));
    const auto e = library().add(TrackSpec("Echo", "Moe", "", "", 2001, "", "wavpack"));
    // This track is new, liked, rated 10, never played and flac, so by those values it would match
    // five of the presets. It is in no expected list: the last argument, true, is what keeps it
    // out.
    const auto f = library().add(TrackSpec("Foxtrot", "Abe", "", "", 2001, "", "flac", true));
    for (const auto& [id, days] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {a, 10}, {b, 40}, {c, 5}, {d, 100}, {e, 2}, {f, 1}}) {
        added(id, days);
    }
    // e is left out on purpose. It was never played, so not being liked is all that keeps it from
    // the forgotten favorites.
    for (const auto id : {a, b, c, d, f}) {
        library().like("track", id);
    }
    // Ratings of 8, 9 and 10 stand on both sides of the preset's "gte 9": c with its 8 stays out,
    // while b and e with 9 are in. d has no rating and must not match either.
    library().rate(a, 10);
    library().rate(b, 9);
    library().rate(c, 8);
    library().rate(e, 9);
    library().rate(f, 10);
    // 200 days lies just beyond the 182 of the forgotten favorites, so b matches, while c, played
    // a day ago, does not.
    library().play(b, days_ago(200));
    for (int i = 0; i < 3; ++i) {
        library().play(c, days_ago(1) + i);
    }
    library().play(d, days_ago(400));
    library().play(d, days_ago(401));
    // 105 played tracks that only the most played can match, titles shared in pairs.
    std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> played = {
        {-3, "Charlie", c}, {-2, "Delta", d}, {-1, "Bravo", b}};
    // k and k + 50 get the same title and, having the same parity, the same number of plays, so
    // only the id can order them. The fillers are old, played, unrated, not liked and mp3, which
    // keeps them out of the other five presets.
    for (int k = 0; k < 105; ++k) {
        const std::string title = "Tie " + std::to_string(k % 50);
        const auto id = library().add(TrackSpec(title, "Filler", "", "", 1999, "", "mp3"));
        added(id, 1000);
        const int plays = 1 + k % 2;
        for (int p = 0; p < plays; ++p) {
            library().play(id, days_ago(900) + p);
        }
        played.emplace_back(-plays, title, id);
    }
    // Most plays first, then title without regard to case, then id.
    std::sort(played.begin(), played.end());
    // Of 108 played tracks the first 100 stay: c with 3 plays, d and 52 fillers with 2, then b and
    // 45 of the 53 fillers with 1. The cut thus falls inside a group with equal plays, where a
    // wrong tie-break would change which tracks are in. The titles all begin with a capital, so
    // the plain string order used here agrees with one that ignores case.
    std::vector<std::int64_t> most_played;
    for (std::size_t i = 0; i < 100; ++i) {
        most_played.push_back(std::get<2>(played[i]));
    }

    // A track never played sorts before any date, so a leads the forgotten favorites, followed by
    // d at 400 days and b at 200. In the top rated list e comes before b although both have 9 and
    // b's title is the earlier one, so that tie is not settled by ascending title.
    const std::map<std::string, std::vector<std::int64_t>> expected = {
        {"recentlyAdded", {e, c, a}},      {"mostPlayed", most_played}, {"neverPlayed", {e, a}},
        {"forgottenFavorites", {a, d, b}}, {"topRated", {a, e, b}},     {"lossless", {c, e, a}},
    };
    const auto presets = answer("playlist_smart_presets");
    ASSERT_EQ(presets.size(), 6u);
    // The store takes its notion of now from this clock. With the real time instead, the presets
    // that count days would match other tracks.
    const store::SmartClock clock = [] { return kSmartNow; };
    for (const auto& preset : presets) {
        const std::string key = preset["key"];
        const auto id = create(preset["rules"], key);
        // 10'000 is far above the longest expected list, so the cut at 100 can only come from the
        // preset's own limit.
        auto ids = store::load_playlist_track_ids(catalog().store, id, 0, 10'000, clock);
        // Both layers must hold a value before the double dereference below, so this check has to
        // end the test when it fails.
        ASSERT_TRUE(ids && *ids) << key;
        EXPECT_EQ(**ids, expected.at(key)) << key;
        EXPECT_EQ(answer("playlist_get", {{"id", id}})["trackCount"], expected.at(key).size())
            << key << ": a live playlist counts its matches";
        EXPECT_TRUE(items(id).empty()) << key << ": live, nothing stored";
    }
}

}  // namespace
}  // namespace zuno::core::playlists
