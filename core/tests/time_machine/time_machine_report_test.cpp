// The time machine's report called as the Time Machine screen calls it, on a real library.db with
// plays written at chosen Berlin wall-clock times, the local days read in Europe/Berlin and
// "now" pinned: the period checks, the figures, the lists and their ties, the discoveries, the
// local days across daylight-saving changes, and real failures that stop the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "time_machine/time_machine_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::time_machine {
namespace {

using nlohmann::json;

// Builds the two-field object that report() boils a wire error down to, so a refusal can be
// compared whole. The label is appended to the fixed prefix: "date range" gives "Invalid argument:
// date range".
json invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"}, {"message", "Invalid argument: " + label}};
}
// The code stands in the object twice, as its own field and inside the message, so a comparison
// against it fails if either of the two drifts.
json db_failed(const std::string& code) {
    return {{"code", code}, {"message", "database operation failed (" + code + ")"}};
}

// Reads the ids in list order, so comparing the result checks the ranking as well as the
// membership. Entries that wrap their row in a "track" object, as those of topTracks and
// discoveries do, are read one level down; others are read directly.
std::vector<std::int64_t> ids_of(const json& list, const char* key = "id") {
    std::vector<std::int64_t> ids;
    for (const auto& entry : list) {
        ids.push_back(entry.contains("track") ? entry["track"][key].get<std::int64_t>()
                                              : entry[key].get<std::int64_t>());
    }
    return ids;
}

// The heatmap's cells that are not 0, as {cell, count}.
std::vector<std::pair<int, std::uint32_t>> lit_cells(const json& report) {
    // The index is weekday * 24 + hour with Monday as 0, so 7 * 24 gives 168 cells and Sunday
    // 23:00 is cell 167. Cells come out in ascending order, and expected vectors must be written
    // that way too.
    std::vector<std::pair<int, std::uint32_t>> cells;
    EXPECT_EQ(report["heatmap"].size(), 168U);
    for (int cell = 0; cell < 168; ++cell) {
        const auto count = report["heatmap"][cell].get<std::uint32_t>();
        if (count != 0) {
            cells.emplace_back(cell, count);
        }
    }
    return cells;
}

// The statements of an operation, without the check each lease of a pooled connection makes
// and without the summary's transaction control.
std::vector<std::string> operation_statements(std::vector<std::string> started) {
    // Matches the whole text, not a part of it, so a longer statement that merely begins with
    // SELECT 1 stays in the list. The counts expected by the failure test rest on this filter.
    std::erase_if(started, [](const std::string& text) {
        return text == "SELECT 1" || text == "BEGIN" || text == "ROLLBACK";
    });
    return started;
}

// 100,000,000 days of 86,400,000 ms. Both +kFarthest and -kFarthest are themselves accepted as
// bounds; one millisecond beyond either is refused.
constexpr std::int64_t kFarthest = 8'640'000'000'000'000;

// Three plays at 1'000, 2'000 and 3'000 make the half-open period visible in the play count alone.
// The refused periods must also leave the statement log empty, which shows that the check comes
// before the store is touched.
TEST_F(TimeMachineLibrary, PeriodsAreCheckedBeforeAnyRead) {
    const auto track = library->add({"Song", "Band", "Record"});
    play(track, 1'000);
    play(track, 2'000);
    play(track, 3'000);
    struct Case {
        const char* reason;
        json args;
        json error;  // null: accepted
        std::int64_t plays = 0;
    };
    // The lower bound is included and the upper one is not: from 1'000 to 3'000 holds the plays at
    // 1'000 and 2'000, so 2. Equal bounds would hold nothing and are refused, not answered with an
    // empty report.
    const Case cases[] = {
        {"an empty object is the whole history", json::object(), nullptr, 3},
        {"both null", {{"fromMs", nullptr}, {"toMs", nullptr}}, nullptr, 3},
        {"the lower bound is in", {{"fromMs", 2'000}}, nullptr, 2},
        {"the upper bound is out", {{"toMs", 2'000}}, nullptr, 1},
        {"both bounds", {{"fromMs", 1'000}, {"toMs", 3'000}}, nullptr, 2},
        {"the farthest bounds", {{"fromMs", -kFarthest}, {"toMs", kFarthest}}, nullptr, 3},
        {"the farthest lower bound alone", {{"fromMs", -kFarthest}}, nullptr, 3},
        {"the farthest upper bound alone", {{"toMs", kFarthest}}, nullptr, 3},
        {"one before the farthest lower bound",
         {{"fromMs", -kFarthest - 1}},
         invalid("date range")},
        {"one past the farthest upper bound", {{"toMs", kFarthest + 1}}, invalid("date range")},
        {"a lower bound past the far end", {{"fromMs", kFarthest + 1}}, invalid("date range")},
        {"the range of each bound is checked before their order",
         {{"fromMs", 5}, {"toMs", -kFarthest - 1}},
         invalid("date range")},
        {"equal bounds", {{"fromMs", 2'000}, {"toMs", 2'000}}, invalid("date range")},
        {"a lower bound above the upper one",
         {{"fromMs", 3'000}, {"toMs", 2'000}},
         invalid("date range")},
        {"other keys are ignored", {{"period", "week"}, {"fromMs", 3'000}}, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Empties the log first, so that what is taken after the call belongs to this case and not
        // to the one before.
        statements->take();
        const auto answer = report(c.args);
        if (c.error.is_null()) {
            ASSERT_TRUE(answer.resolved) << answer.value;
            EXPECT_EQ(answer.value["plays"], c.plays);
        } else {
            EXPECT_FALSE(answer.resolved);
            EXPECT_EQ(answer.value, c.error);
            EXPECT_TRUE(statements->take().empty()) << "refused before any statement";
        }
    }
    // Values that cannot become an integer of milliseconds: a fraction, a text, a boolean, and a
    // floating-point number of about 1.8e19, twice the i64 limit. They are turned down while the
    // arguments are decoded, so the answer is a plain string and not a {code, message} object.
    const json refusals[] = {
        {{"fromMs", 1.5}},
        {{"fromMs", "1000"}},
        {{"toMs", true}},
        {{"toMs", 9'223'372'036'854'775'807.0 * 2}},
    };
    for (const auto& args : refusals) {
        SCOPED_TRACE(args.dump());
        EXPECT_TRUE(report(args).plain_rejection);
    }
    // Calls the host directly because report() wraps its argument in "args", which is the very key
    // left out here.
    EXPECT_TRUE(host.invoke("time_machine_report", json::object()).value().is_string())
        << "args is required";
}

// The library does hold a play, on 1 January, but the period starts on 1 February. The zeros
// therefore come from the period and not from an empty history.
TEST_F(TimeMachineLibrary, AnEmptyPeriodGivesZerosAndEmptyListsWithEveryKey) {
    const auto track = library->add({"Song", "Band", "Record"});
    play(track, berlin_ms(2024, 1, 1, 10, 0, 1));
    // Invoked without report(), since the raw JSON text is needed to check the order of the keys.
    auto raw = host.invoke("time_machine_report",
                           json{{"args", {{"fromMs", berlin_ms(2024, 2, 1, 0, 0, 1)}}}});
    ASSERT_TRUE(raw.resolved());
    json expected = {{"plays", 0},
                     {"listenMs", 0},
                     {"uniqueTracks", 0},
                     {"uniqueArtists", 0},
                     {"uniqueAlbums", 0},
                     {"activeDays", 0},
                     {"longestStreak", 0},
                     {"currentStreak", 0},
                     {"heatmap", json::array()},
                     {"days", json::array()},
                     {"topTracks", json::array()},
                     {"topArtists", json::array()},
                     {"topAlbums", json::array()},
                     {"topGenres", json::array()},
                     {"discovered", 0},
                     {"discoveries", json::array()}};
    // The heatmap keeps its full 168 cells with no plays at all; unlike the other lists it is
    // never empty, so a reader can index it without a length check.
    for (int cell = 0; cell < 168; ++cell) {
        expected["heatmap"].push_back(0);
    }
    EXPECT_EQ(json::parse(raw.json), expected);
    std::vector<std::string> keys;
    // A plain nlohmann::json object sorts its keys, so the equality above cannot see their order.
    // Parsing the same text as ordered_json keeps the order in which they were written.
    const auto ordered = nlohmann::ordered_json::parse(raw.json);
    for (const auto& [key, value] : ordered.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "plays", "listenMs", "uniqueTracks", "uniqueArtists", "uniqueAlbums",
                  "activeDays", "longestStreak", "currentStreak", "heatmap", "days", "topTracks",
                  "topArtists", "topAlbums", "topGenres", "discovered", "discoveries"}));
}

// Tells apart what only counted plays feed (plays, unique figures, active days, streaks, heatmap,
// ranked lists) from what skips feed too (listening time and the list of days).
TEST_F(TimeMachineLibrary, FiguresCountPlaysAndHearEverything) {
    const auto counted = library->add({"Counted", "Band", "Record"});
    const auto never = library->add({"Never counted", "Band", "Record"});
    const auto odd = library->add({"Odd", "Other", "Other record"});
    // Monday 3 June: a counted play at 10:15 and a skip.
    play(counted, berlin_ms(2024, 6, 3, 10, 15, 2), 200'000);
    skip(never, berlin_ms(2024, 6, 3, 11, 0, 2), 20'000);
    // Tuesday 4 June: skips only, one of 0 ms.
    skip(never, berlin_ms(2024, 6, 4, 9, 0, 2), 30'000);
    // A skip of 0 ms adds no time. Tuesday is listed with the 30'000 ms of the other skip.
    skip(never, berlin_ms(2024, 6, 4, 9, 5, 2), 0);
    // Wednesday 5 June: a 0 ms skip alone, and a counted play with a negative stored time.
    skip(never, berlin_ms(2024, 6, 5, 8, 0, 2), 0);
    // A negative stored time is taken as 0 in the day's and the period's listening time, so
    // Wednesday shows 0 + 10'000 ms. It still counts as a play, which makes Wednesday's plays 2.
    play(odd, berlin_ms(2024, 6, 5, 20, 0, 2), -50'000);
    play(odd, berlin_ms(2024, 6, 5, 21, 0, 2), 10'000);
    // Thursday 6 June: counted again.
    play(counted, berlin_ms(2024, 6, 6, 23, 59, 2), 100'000);

    const auto got = period({{"fromMs", berlin_ms(2024, 6, 3, 0, 0, 2)}});
    const json days = json::array({
        {{"day", civil_day(2024, 6, 3)}, {"plays", 1}, {"listenMs", 220'000}},
        {{"day", civil_day(2024, 6, 4)}, {"plays", 0}, {"listenMs", 30'000}},
        {{"day", civil_day(2024, 6, 5)}, {"plays", 2}, {"listenMs", 10'000}},
        {{"day", civil_day(2024, 6, 6)}, {"plays", 1}, {"listenMs", 100'000}},
    });
    EXPECT_EQ(got["days"], days) << "a skip-only day is listed; a negative time adds 0";
    EXPECT_EQ(got["plays"], 4);
    // The sum of the four days: 220'000 + 30'000 + 10'000 + 100'000. It includes the skips' 50'000
    // ms.
    EXPECT_EQ(got["listenMs"], 360'000);
    EXPECT_EQ(got["uniqueTracks"], 2) << "a track without a counted play is not counted";
    EXPECT_EQ(got["uniqueArtists"], 2);
    EXPECT_EQ(got["uniqueAlbums"], 2);
    // Monday, Wednesday and Thursday have a counted play. Tuesday is in the days list but is not
    // active, so the longest run is Wednesday to Thursday.
    EXPECT_EQ(got["activeDays"], 3);
    EXPECT_EQ(got["longestStreak"], 2) << "the skip-only Tuesday breaks Monday's run";
    const std::vector<std::pair<int, std::uint32_t>> cells = {
        {0 * 24 + 10, 1}, {2 * 24 + 20, 1}, {2 * 24 + 21, 1}, {3 * 24 + 23, 1}};
    EXPECT_EQ(lit_cells(got), cells) << "skips add nothing to the heatmap";
    // Both tracks have two counted plays, so the play count does not separate them; the time heard
    // does, with 300'000 ms against -40'000 ms.
    EXPECT_EQ(ids_of(got["topTracks"]), (std::vector<std::int64_t>{counted, odd}));
    // The ranked lists do not raise negative times to 0 as the days do: -50'000 + 10'000 gives
    // -40'000. The two sums may therefore differ for the same plays.
    EXPECT_EQ(got["topTracks"][1]["listenMs"], -40'000) << "the lists sum as stored";
    EXPECT_EQ(got["topTracks"][1]["plays"], 2);
    // Ordered by the first counted play, latest first: one track starts on 5 June and the other on
    // 3 June. The later play on 6 June does not move its track up.
    EXPECT_EQ(ids_of(got["discoveries"]), (std::vector<std::int64_t>{odd, counted}))
        << "the one never counted is no discovery";

    // A missing track and one under an offline root take all their plays away, past ones too,
    // and give them back with the track.
    const std::string odd_id = std::to_string(odd);
    const std::string counted_id = std::to_string(counted);
    sql->exec("UPDATE tracks SET missing_since = 5 WHERE id = " + odd_id);
    sql->exec("UPDATE tracks SET root_offline = 1 WHERE id = " + counted_id);
    // Only the track with skips is still present: 20'000 + 30'000 + 0 + 0 ms. Its skips fall on
    // Monday, Tuesday and Wednesday, so three days remain, Wednesday among them although its one
    // remaining skip has 0 ms.
    const auto away = period(json::object());
    EXPECT_EQ(away["plays"], 0);
    EXPECT_EQ(away["listenMs"], 50'000) << "only the skips of the present track are left";
    EXPECT_EQ(away["days"].size(), 3U);
    EXPECT_TRUE(away["topTracks"].empty());
    EXPECT_EQ(away["uniqueArtists"], 0);
    sql->exec("UPDATE tracks SET missing_since = NULL, root_offline = 0");
    // The whole report must come back equal, since availability is read when the report is made
    // and the play rows themselves were not touched.
    EXPECT_EQ(period({{"fromMs", berlin_ms(2024, 6, 3, 0, 0, 2)}}), got);
}

// With plays and time equal in each list, what remains is the last sort key: the name without
// regard to case for artists and genres, the title's bytes and then the id for albums, the id for
// tracks.
TEST_F(TimeMachineLibrary, ListsRankTieAndNameTheirEntries) {
    // One play each, heard as long: only the ties order the lists.
    const auto duo = library->add({"Duo", "beta", "Shared"});
    library->credit(duo, "Alpha", "main", 1);
    library->credit(duo, "Guest", "feat", 2);
    library->genre(duo, "Rock");
    library->genre(duo, "pop");
    library->genre(duo, "Jazz");
    const auto loose = library->add({"Loose", "Gamma"});  // no album
    const auto lower = library->add({"Lower", "delta", "apple"});
    const auto upper = library->add({"Upper", "Echo", "Banana"});
    const auto twin = library->add({"Twin", "Foxtrot", "Banana"});
    const std::int64_t first = 1'700'000'000'000;
    for (const auto track : {duo, loose, lower, upper, twin}) {
        // Adding the id makes each start time distinct and rising with the id, so the discoveries
        // must come out in exactly the reverse of the top tracks.
        play(track, first + track, 100);
    }
    const auto got = period(json::object());
    std::vector<std::string> artists;
    for (const auto& artist : got["topArtists"]) {
        artists.push_back(artist["name"]);
        EXPECT_EQ(artist["plays"], 1);
    }
    EXPECT_EQ(artists,
              (std::vector<std::string>{"Alpha", "beta", "delta", "Echo", "Foxtrot", "Gamma"}))
        << "names under NOCASE; both main artists of the duo, not its featured one";
    // Alpha, beta, delta, Echo, Foxtrot and Gamma. The featured Guest is left out of this figure
    // just as it is left out of the list.
    EXPECT_EQ(got["uniqueArtists"], 6);
    std::vector<std::pair<std::string, std::string>> albums;
    for (const auto& album : got["topAlbums"]) {
        albums.emplace_back(album["title"], album["albumArtist"]);
    }
    // In byte order capitals precede small letters, so "apple" comes after "Shared". The two
    // albums titled "Banana" have different album artists and stay separate entries.
    const std::vector<std::pair<std::string, std::string>> by_title = {
        {"Banana", "Echo"}, {"Banana", "Foxtrot"}, {"Shared", "beta"}, {"apple", "delta"}};
    EXPECT_EQ(albums, by_title) << "titles in byte order, then ids; the loose track is in none";
    EXPECT_EQ(got["uniqueAlbums"], 4);
    std::vector<std::string> genres;
    for (const auto& genre : got["topGenres"]) {
        genres.push_back(genre["name"]);
        EXPECT_EQ(genre["plays"], 1) << "the duo's one play counts in each of its genres";
    }
    // Ignoring case puts "pop" between "Jazz" and "Rock"; byte order would put it last.
    EXPECT_EQ(genres, (std::vector<std::string>{"Jazz", "pop", "Rock"}));
    EXPECT_EQ(ids_of(got["topTracks"]), (std::vector<std::int64_t>{duo, loose, lower, upper, twin}))
        << "equal plays and time: by id";
    EXPECT_EQ(ids_of(got["discoveries"]),
              (std::vector<std::int64_t>{twin, upper, lower, loose, duo}))
        << "latest first";
}

TEST_F(TimeMachineLibrary, TopAlbumsTakeTheirCoverByTheRule) {
    const auto own = library->add({"Own 1", "A", "Own cover"});
    const auto own_other = library->add({"Own 2", "A", "Own cover"});
    const auto borrowed = library->add({"Borrowed 1", "B", "Borrowed"});
    const auto borrowed_more = library->add({"Borrowed 2", "B", "Borrowed"});
    const auto bare = library->add({"Bare", "C", "No cover"});
    // Each cover is set on its track and on the track's album; the albums then get theirs.
    library->cover(own_other, "zzzz", "#111111");
    // Must come after the cover of the other track: both calls write the album's hash and the last
    // one stays. The other track keeps "zzzz", which is greater than "ownhash", so taking the
    // greatest track hash here would give a different answer.
    library->cover(own, "ownhash", "#111111");
    library->cover(borrowed, "aaaa", "#222222");
    library->cover(borrowed_more, "bbbb", "#222222");
    // Clears only the album's hash. The tracks keep "aaaa" and "bbbb", which forces the fallback
    // to the played tracks.
    sql->exec("UPDATE albums SET cover_hash = NULL WHERE title = 'Borrowed'");
    for (const auto track : {own, own_other, borrowed, borrowed_more, bare}) {
        play(track, 1'000 + track);
    }
    const auto got = period(json::object());
    std::map<std::string, std::string> covers;
    for (const auto& album : got["topAlbums"]) {
        // The hash is a string even for an album without any cover, so the reader gets an empty
        // text and not null.
        ASSERT_TRUE(album["coverHash"].is_string());
        covers[album["title"]] = album["coverHash"];
    }
    EXPECT_EQ(covers["Own cover"], "ownhash") << "the album's own hash wins";
    EXPECT_EQ(covers["Borrowed"], "bbbb") << "else the greatest of its played tracks'";
    EXPECT_EQ(covers["No cover"], "") << "else the empty text";
}

TEST_F(TimeMachineLibrary, NamesAreCleanedForDisplay) {
    const std::string long_name(200, 'n');
    // The album literal is split after \x07 because a hex escape takes in as many hex digits as
    // follow, and the "b" of "bum" is one.
    const auto track = library->add({"T", long_name,
                                     "Al\x07"
                                     "bum",
                                     "", std::nullopt, "Ge\tnre"});
    play(track, 1'000);
    const auto got = period(json::object());
    // 157 letters and the ellipsis, which takes three bytes in UTF-8, make 160 bytes. Control
    // characters, in contrast, vanish without a replacement: the tab in the genre does not become
    // a space.
    const std::string cut = std::string(157, 'n') + "…";
    EXPECT_EQ(got["topArtists"][0]["name"], cut);
    EXPECT_EQ(got["topAlbums"][0]["albumArtist"], cut);
    EXPECT_EQ(got["topAlbums"][0]["title"], "Album");
    EXPECT_EQ(got["topGenres"][0]["name"], "Genre");
}

// The summary yields ids and the track rows are loaded afterwards, so a row can disappear in
// between. The first half checks that both lists share one load; the second deletes a row in that
// gap.
TEST_F(TimeMachineLibrary, TracksAreLoadedOnceAndARowGoneMeanwhileIsLeftOut) {
    const auto both = library->add({"Both", "Band"});
    const auto gone = library->add({"Gone", "Band"});
    play(both, 1'000);
    play(both, 2'000);
    play(gone, 3'000);
    statements->take();
    auto got = period(json::object());
    EXPECT_EQ(ids_of(got["topTracks"]), (std::vector<std::int64_t>{both, gone}));
    EXPECT_EQ(ids_of(got["discoveries"]), (std::vector<std::int64_t>{gone, both}));
    // The same track stands first by plays and second by discovery, and must be the same object in
    // both places.
    EXPECT_EQ(got["topTracks"][0]["track"], got["discoveries"][1]["track"]);
    const auto ran = operation_statements(statements->take());
    // The load is recognised by two fragments together: json_each, which other statements also
    // use, and the title column.
    EXPECT_EQ(std::ranges::count_if(ran,
                                    [](const std::string& s) {
                                        return s.find("json_each") != std::string::npos &&
                                               s.find("AS title") != std::string::npos;
                                    }),
              1)
        << "one load for both lists";
    EXPECT_EQ(std::ranges::count_if(ran,
                                    [](const std::string& s) {
                                        return s.find("FROM play_events AS pe") !=
                                               std::string::npos;
                                    }),
              1)
        << "the period's plays are walked once, for the days and the lists alike";

    // The row goes with the last summary statement, before the load.
    const std::string gone_id = std::to_string(gone);
    // The observer runs as the discoveries statement starts and deletes the row through the test's
    // own connection. That is late enough for the track to be ranked and counted, and early enough
    // for its load to find nothing.
    statements->set_hook([&](std::string_view text) {
        if (text.find("first_played_at DESC") != std::string_view::npos) {
            sql->exec("DELETE FROM tracks WHERE id = " + gone_id);
        }
    });
    got = period(json::object());
    // The hook refers to local variables of this test and would delete again on later reports, so
    // it is removed as soon as the one report is done.
    statements->set_hook({});
    EXPECT_EQ(ids_of(got["topTracks"]), (std::vector<std::int64_t>{both}));
    EXPECT_EQ(ids_of(got["discoveries"]), (std::vector<std::int64_t>{both}));
    EXPECT_EQ(got["discovered"], 2) << "the count was taken before the row went";
}

// A discovery needs its first counted play of all time inside the period; an earlier skip does not
// spoil it.
TEST_F(TimeMachineLibrary, DiscoveriesAreTracksFirstCountedInThePeriod) {
    std::vector<std::int64_t> tracks;
    for (int i = 0; i < 14; ++i) {
        tracks.push_back(library->add({"T" + std::to_string(i), "Band"}));
    }
    const std::int64_t from = 100'000;
    // 0: counted before the period; 1: only skipped before it; 2..13: first heard inside it.
    play(tracks[0], from - 10);
    skip(tracks[1], from - 10);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        play(tracks[i], from + 100 * static_cast<std::int64_t>(i));
        // Gives each track a second play inside the period. Being played there is thus not enough
        // to be a discovery, and the first play has to be told from the later one.
        play(tracks[i], from + 5'000);
    }
    const auto inside = period({{"fromMs", from}});
    EXPECT_EQ(inside["discovered"], 13) << "every one but the track counted before";
    // The list stops at 10 entries while the figure keeps the full 13. Latest first, it runs from
    // track 13 down to track 4, whose first play is at from + 400.
    EXPECT_EQ(inside["discoveries"].size(), 10U);
    EXPECT_EQ(ids_of(inside["discoveries"]).front(), tracks[13]);
    EXPECT_EQ(inside["discoveries"][9]["firstPlayedAt"], from + 400) << "the first counted play";
    const auto ever = period(json::object());
    EXPECT_EQ(ever["discovered"], 14) << "without a lower bound every counted track";
    // This bound falls between the first plays of track 12 (from + 1'200) and track 13 (from +
    // 1'300). All 14 are played at from + 5'000, yet only track 13 is new.
    const auto later = period({{"fromMs", from + 1'250}});
    EXPECT_EQ(later["discovered"], 1) << "the others were counted before it";
    EXPECT_EQ(ids_of(later["discoveries"]), std::vector<std::int64_t>{tracks[13]});
}

TEST_F(TimeMachineLibrary, LocalDaysFollowBerlinAcrossDaylightSavingChanges) {
    const auto track = library->add({"T", "Band"});
    // Sunday 9 June 23:30 summer time.
    play(track, berlin_ms(2024, 6, 9, 23, 30, 2));
    // The 23-hour Sunday 31 March: just after midnight and just before the next one.
    play(track, berlin_ms(2024, 3, 31, 0, 5, 1));
    // The offset is already 2 here, while it was 1 just after midnight the same day. With the
    // morning's offset this play would land in hour 22 and not 23.
    play(track, berlin_ms(2024, 3, 31, 23, 55, 2));
    // The 25-hour Sunday 27 October, the same way.
    play(track, berlin_ms(2024, 10, 27, 0, 5, 2));
    // The offset has gone back to 1 by the evening. Midnight and evening plays must each use the
    // offset of their own instant to share one local day.
    play(track, berlin_ms(2024, 10, 27, 23, 55, 1));
    const auto sundays = period({{"toMs", berlin_ms(2024, 12, 1, 0, 0, 1)}});
    const json days = json::array({
        {{"day", civil_day(2024, 3, 31)}, {"plays", 2}, {"listenMs", 120'000}},
        {{"day", civil_day(2024, 6, 9)}, {"plays", 1}, {"listenMs", 60'000}},
        {{"day", civil_day(2024, 10, 27)}, {"plays", 2}, {"listenMs", 120'000}},
    });
    EXPECT_EQ(sundays["days"], days);
    // Sunday's row starts at 6 * 24 = 144. The two plays at 00:05 fall there; the two at 23:55 and
    // the one at 23:30 fall in cell 167.
    const std::vector<std::pair<int, std::uint32_t>> sunday_cells = {{144, 2}, {167, 3}};
    EXPECT_EQ(lit_cells(sundays), sunday_cells);

    // An hour of plays, every 10 minutes from 00:30 UTC, across each change.
    sql->exec("DELETE FROM play_events");
    // Six plays per date, at UTC minutes 30 to 80, with the change at minute 60. They are built
    // from UTC because in autumn the wall-clock hour 02 happens twice and would not name one
    // instant.
    for (int minute = 30; minute < 90; minute += 10) {
        play(track, (civil_day(2024, 3, 31) * 1'440 + minute) * 60'000);
        play(track, (civil_day(2024, 10, 27) * 1'440 + minute) * 60'000);
    }
    const std::vector<std::pair<int, std::uint32_t>> change_cells = {
        {6 * 24 + 1, 3},  // spring: 01:30 to 01:50 winter time
        {6 * 24 + 2, 6},  // autumn: 02:30 to 02:50 summer time, then 02:00 to 02:20 winter time
        {6 * 24 + 3, 3},  // spring: 03:00 to 03:20 summer time, the hour 02 skipped
    };
    const auto changes = period(json::object());
    EXPECT_EQ(lit_cells(changes), change_cells);
    EXPECT_EQ(changes["days"].size(), 2U);
}

// Covers both ends of the time scale. A report without bounds takes in plays even beyond
// kFarthest, which limits the bounds a caller may give and not the stored plays.
TEST_F(TimeMachineLibrary, InstantsBefore1970AndPastTheCalendarHaveTheirDays) {
    const auto track = library->add({"T", "Band"});
    // In local time this is one hour before 1970, or -3'600'000 ms. The division into days must
    // round down to -1; rounding toward zero would put it on day 0.
    play(track, berlin_ms(1969, 12, 31, 23, 0, 1));
    // The largest i64 itself lies at the open upper bound, so one below it.
    play(track, std::numeric_limits<std::int64_t>::max() - 1);
    const auto got = period(json::object());
    const json days = json::array({
        {{"day", -1}, {"plays", 1}, {"listenMs", 60'000}},
        {{"day", 0}, {"plays", 1}, {"listenMs", 60'000}},
    });
    EXPECT_EQ(got["days"], days) << "the far instant reads as 1970-01-01T00:00Z, 01:00 in Berlin";
    // 31 December 1969 was a Wednesday, row 2, and 1 January 1970 a Thursday, row 3.
    const std::vector<std::pair<int, std::uint32_t>> cells = {{2 * 24 + 23, 1}, {3 * 24 + 1, 1}};
    EXPECT_EQ(lit_cells(got), cells);
}

TEST_F(TimeMachineLibrary, StreaksEndTodayOrYesterday) {
    const auto track = library->add({"T", "Band"});
    // Must be the same Berlin date as the fixture's pinned now_ms, because the current streak is
    // measured against that clock.
    const std::int64_t today = civil_day(2024, 6, 12);
    struct Case {
        const char* reason;
        // 0 is today and a negative number lies in the future: -1 is tomorrow.
        std::vector<std::int64_t> days_before_today;  // a counted play at noon on each
        json args;
        std::int64_t active, longest, current;
    };
    // The current streak is the run that holds the last active day, provided that day is today or
    // yesterday. With an upper bound at the start of 11 June only 10 June remains, two days before
    // today, so it is 0 although later plays exist outside the period. A last active day after
    // today gives 0 as well.
    const Case cases[] = {
        {"today, yesterday and the day before", {0, 1, 2}, json::object(), 3, 3, 3},
        {"a run ending yesterday", {1, 2, 5}, json::object(), 3, 2, 2},
        {"a run ending two days ago", {2, 3}, json::object(), 2, 2, 0},
        {"runs of 4 and 2", {1, 2, 10, 11, 12, 13}, json::object(), 6, 4, 2},
        {"a period that ended before yesterday",
         {0, 1, 2},
         json{{"toMs", berlin_ms(2024, 6, 11, 0, 0, 2)}},
         1,
         1,
         0},
        {"future plays without an upper bound: the last active day is after today",
         {0, -1, -3},
         json::object(),
         3,
         2,
         0},
        {"nothing played", {}, json::object(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        sql->exec("DELETE FROM play_events");
        for (const auto before : c.days_before_today) {
            // Hour 10 in UTC is 12:00 in Berlin at offset 2, which holds for all the dates used
            // here, 30 May to 15 June.
            play(track, ((today - before) * 24 + 10) * 3'600'000);  // noon in summer
        }
        const auto got = period(c.args);
        EXPECT_EQ(got["activeDays"], c.active);
        EXPECT_EQ(got["longestStreak"], c.longest);
        EXPECT_EQ(got["currentStreak"], c.current);
    }
}

// Fails the report at one statement after another and counts how many had started, which pins
// their order as well as the stop. A new or reordered statement in the report means adjusting
// these counts.
TEST_F(TimeMachineLibrary, AFailingStatementStopsTheReport) {
    const auto track = library->add({"T", "Band", "Record", "", std::nullopt, "Rock"});
    play(track, 1'000);
    struct Case {
        const char* reason;
        const char* statement;  // a text only the failing statement holds
        std::size_t started;    // statements started, the failing one included
    };
    const Case cases[] = {
        {"the plays", "ORDER BY pe.started_at", 1},
        {"the availability test", "AS cover_hash FROM json_each", 2},
        {"the folds' table", "CREATE TEMP TABLE tm_period_tracks", 4},
        {"the folds", "INSERT INTO temp.tm_period_tracks", 5},
        {"the distinct artists", "AS unique_artists", 6},
        {"the top tracks", "heard_ms AS listen_ms FROM temp.tm_period_tracks", 7},
        {"the top artists", "JOIN artists AS a ON", 8},
        {"the top albums", "JOIN albums AS al", 9},
        {"the top genres", "JOIN genres AS g", 10},
        {"the discoveries", "AS discovered", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The fault is chosen by text, so each fragment must match no earlier statement; otherwise
        // the report would stop sooner and the count would be too low.
        statements->set_fault([&](std::string_view text) {
            return text.find(c.statement) != std::string_view::npos;
        });
        statements->take();
        const auto answer = report(json::object());
        // Lifted before the checks, as the lambda refers to the loop's current case and must not
        // outlive it.
        statements->set_fault({});
        EXPECT_FALSE(answer.resolved);
        EXPECT_EQ(answer.value, db_failed("DB_HISTORY_READ_FAILED"));
        EXPECT_EQ(operation_statements(statements->take()).size(), c.started)
            << "no statement after the failing one";
    }

    // Real failures: columns that raise when read, and a dropped table.
    zuno::testing::fail_reads(*sql, "tracks", "title");
    // A different code from the cases above: the summary has succeeded by now, and it is the later
    // load of the track rows that fails.
    EXPECT_EQ(report(json::object()).value, db_failed("DB_FIND_TRACKS_FAILED"))
        << "only the track rows read the title";
    // Undoes fail_reads, which left a view named tracks over the renamed real table. The table
    // must be back under its name before the next column is made to fail.
    sql->exec("DROP VIEW tracks; ALTER TABLE tracks_hidden RENAME TO tracks");
    zuno::testing::fail_reads(*sql, "tracks", "missing_since");
    statements->take();
    EXPECT_EQ(report(json::object()).value, db_failed("DB_HISTORY_READ_FAILED"));
    EXPECT_EQ(operation_statements(statements->take()).size(), 2U)
        << "the availability test failed, and no summary statement ran";
    sql->exec("DROP VIEW tracks; ALTER TABLE tracks_hidden RENAME TO tracks");
    // A track's heard time past the i64 range fails the read, as the engine's own sum does.
    sql->exec("DELETE FROM play_events");
    // Half the i64 maximum plus one is 2^62. Each play fits by itself, but the two together make
    // 2^63, one more than an i64 can hold.
    play(track, 1'000, std::numeric_limits<std::int64_t>::max() / 2 + 1);
    play(track, 2'000, std::numeric_limits<std::int64_t>::max() / 2 + 1);
    EXPECT_EQ(report(json::object()).value, db_failed("DB_HISTORY_READ_FAILED"));
    sql->exec("DELETE FROM play_events");
    play(track, 1'000);
    sql->exec("DROP TABLE track_genres");
    statements->take();
    EXPECT_EQ(report(json::object()).value, db_failed("DB_HISTORY_READ_FAILED"));
    // One fewer than the 10 of the injected genre failure: with its table gone the statement fails
    // while being prepared, so it never starts and is not logged.
    EXPECT_EQ(operation_statements(statements->take()).size(), 9U)
        << "the top genres did not prepare, and the discoveries never ran";
}

}  // namespace
}  // namespace zuno::core::time_machine
