// The three reads of a playlist page through the headless host: their checks in order before any
// statement, the stored entries with their tracks (repeats, missing and forgotten files), a live
// smart playlist counted only when the window does not show its end, snapshots, membership, and
// failing statements (real SQL failures) answered with the code of the read that failed.
#include <gtest/gtest.h>

#include <algorithm>

#include "playlists/playlist_items_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

// Each test sets up its rows with plain SQL, runs a command through the host, then compares the
// JSON that comes back. answer expects the command to resolve, while refusal and refused_code
// expect it to fail. The base fixture keeps a log of started SQL statements that own_statements
// returns and empties, so a test that asks which statements ran must drain the log first and look
// again right after the command. The static helpers here only reduce a page or a log to the part a
// test compares.
class PlaylistItemsCommands : public PlaylistItemsLibrary {
  protected:
    // The page must hold a rows array, because the const operator[] of the JSON type does not add
    // a missing key. Order and repeats are kept, so comparing the result also checks the sort.
    static std::vector<std::int64_t> item_ids(const json& page) {
        std::vector<std::int64_t> out;
        for (const auto& row : page["rows"]) {
            out.push_back(row["itemId"].get<std::int64_t>());
        }
        return out;
    }
    static std::vector<std::int64_t> track_ids(const json& page) {
        std::vector<std::int64_t> out;
        for (const auto& row : page["rows"]) {
            out.push_back(row["track"]["id"].get<std::int64_t>());
        }
        return out;
    }
    // Matches only statements that begin with exactly this text. A count inside a subquery, or one
    // written in another case, would not be seen, so rewording the count query means changing this
    // prefix too.
    static bool counted(const std::vector<std::string>& seen) {
        return std::ranges::any_of(
            seen, [](const std::string& sql) { return sql.starts_with("SELECT COUNT(*)"); });
    }
};

TEST_F(PlaylistItemsCommands, ChecksRunInOrderBeforeAnyStatement) {
    // 50,001 copies of the valid id 1, so only the length can be refused. The parentheses matter:
    // braces could wrap the vector in a further array.
    const json too_many(std::vector<std::int64_t>(50'001, 1));
    const struct {
        const char* why;
        const char* command;
        json args;
        const char* label;
    } cases[] = {
        {"the id comes first, whatever else is wrong",
         "playlist_items",
         {{"id", 0}, {"offset", -1}, {"limit", 501}},
         "playlist id"},
        {"then the offset",
         "playlist_items",
         {{"id", 1}, {"offset", -1}, {"limit", 501}},
         "offset"},
        {"an offset past 10,000,000",
         "playlist_items",
         {{"id", 1}, {"offset", 10'000'001}, {"limit", 10}},
         "offset"},
        {"a window of nothing",
         "playlist_items",
         {{"id", 1}, {"offset", 0}, {"limit", 0}},
         "limit"},
        {"a window over 500 rows",
         "playlist_items",
         {{"id", 1}, {"offset", 0}, {"limit", 501}},
         "limit"},
        {"ids go up to 10,000 a window",
         "playlist_track_ids",
         {{"id", 1}, {"offset", 0}, {"limit", 10'001}},
         "limit"},
        {"a negative id",
         "playlist_track_ids",
         {{"id", -4}, {"offset", 0}, {"limit", 1}},
         "playlist id"},
        {"membership: the id first",
         "playlist_existing",
         {{"id", 0}, {"trackIds", too_many}},
         "playlist id"},
        {"50,001 ids", "playlist_existing", {{"id", 1}, {"trackIds", too_many}}, "too many ids"},
        {"an id below 1 anywhere", "playlist_existing", {{"id", 1}, {"trackIds", {3, 0}}}, "id"},
    };
    // No playlist exists yet, so id 1 is unknown here. Getting the argument error rather than
    // PLAYLIST_NOT_FOUND shows that the arguments are checked before the playlist is looked up.
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args),
                  (std::pair<std::string, std::string>{
                      "IPC_INVALID_ARGUMENT", std::string("Invalid argument: ") + c.label}))
            << c.why;
    }
    // The fixture's constructor drained the log, so this one look covers all the refusals above.
    EXPECT_TRUE(own_statements().empty()) << "no refusal reads the database";

    const auto id = playlist();
    items(id, tracks(2));
    // The accepted side of the bounds refused above: 10,000,000 passes where 10,000,001 fails, and
    // 500 where 501 fails.
    EXPECT_EQ(answer("playlist_items", {{"id", id}, {"offset", 10'000'000}, {"limit", 500}}),
              (json{{"rows", json::array()}, {"total", 2}}))
        << "the largest bounds pass; past the end the total is the item count";
    // This command answers a bare array of ids without a total, so size() is the number of ids.
    EXPECT_EQ(answer("playlist_track_ids", {{"id", id}, {"offset", 0}, {"limit", 10'000}}).size(),
              2u);
}

TEST_F(PlaylistItemsCommands, StoredEntriesKeepRepeatsAndUnavailableTracks) {
    const auto here = track("here");
    const auto gone = track("gone");
    const auto forgotten = track("forgotten");
    // Both tracks become missing, then one of them is also marked forgotten, so the last entry
    // carries both marks.
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id IN (" + std::to_string(gone) + ", " +
               std::to_string(forgotten) + ")");
    sql().exec("UPDATE tracks SET forgotten_at = 6 WHERE id = " + std::to_string(forgotten));
    const auto id = playlist();
    const auto first = item(id, here, 1);
    const auto missing = item(id, gone, 2);
    const auto again = item(id, here, 3);
    const auto kept = item(id, forgotten, 4);
    // item() writes added_at 1 for each entry. Changing only the second entry of the repeated
    // track shows that the value is read per entry and not per track.
    sql().exec("UPDATE playlist_items SET added_at = 77 WHERE id = " + std::to_string(again));

    const auto page = answer("playlist_items", {{"id", id}, {"offset", 0}, {"limit", 500}});
    EXPECT_EQ(page["total"], 4);
    EXPECT_EQ(item_ids(page), (std::vector<std::int64_t>{first, missing, again, kept}))
        << "the same track twice is two entries with their own item ids";
    EXPECT_EQ(track_ids(page), (std::vector<std::int64_t>{here, gone, here, forgotten}));
    // Stops the test here if rows are lacking, since the lines below index up to rows[3].
    ASSERT_EQ(page["rows"].size(), 4u);
    EXPECT_EQ(page["rows"][0]["track"]["unavailable"], false);
    EXPECT_EQ(page["rows"][1]["track"]["unavailable"], true) << "a missing file keeps its place";
    EXPECT_EQ(page["rows"][3]["track"]["unavailable"], true)
        << "a forgotten missing track keeps its entry";
    EXPECT_EQ(page["rows"][2]["addedAt"], 77) << "an entry carries when it entered the playlist";
    EXPECT_EQ(page["rows"][2]["track"], page["rows"][0]["track"]);

    // Offset 1 and limit 2 cut out the second and third entries, while the total stays 4 whatever
    // the window. The inner braces hold two objects, so they build an array and not a key with its
    // value.
    EXPECT_EQ(answer("playlist_items", {{"id", id}, {"offset", 1}, {"limit", 2}}),
              (json{{"rows", {page["rows"][1], page["rows"][2]}}, {"total", 4}}));
    EXPECT_EQ(answer("playlist_items", {{"id", id}, {"offset", 9}, {"limit", 5}}),
              (json{{"rows", json::array()}, {"total", 4}}));
    EXPECT_EQ(answer("playlist_track_ids", {{"id", id}, {"offset", 0}, {"limit", 10}}),
              (json{here, gone, here, forgotten}))
        << "unavailable tracks are queued too, repeats kept";
    EXPECT_EQ(answer("playlist_track_ids", {{"id", id}, {"offset", 2}, {"limit", 1}}),
              (json{here}));
    EXPECT_EQ(changes(), 0u) << "reads emit nothing";
}

TEST_F(PlaylistItemsCommands, ALiveSmartPlaylistCountsOnlyWhenTheWindowHidesTheEnd) {
    // Starting at 1000 gives every title four digits, hit 1000 to hit 1119, so text order equals
    // creation order.
    for (int i = 0; i < 120; ++i) {
        track("hit " + std::to_string(1000 + i));
    }
    track("miss");
    const auto live = smart_playlist(title_rules("hit"));
    // Drops what the set-up logged, so the next look sees only the first read.
    own_statements();

    // 20 rows come back for a limit of 50, so the list ends inside the window and the total
    // follows as 100 + 20 = 120.
    const auto tail = answer("playlist_items", {{"id", live}, {"offset", 100}, {"limit", 50}});
    EXPECT_EQ(tail["rows"].size(), 20u);
    EXPECT_EQ(tail["total"], 120);
    EXPECT_FALSE(counted(own_statements())) << "the short window shows the end: no count";

    // 50 rows for a limit of 50 leave open whether more follow, so the total cannot be derived
    // from the window.
    const auto head = answer("playlist_items", {{"id", live}, {"offset", 0}, {"limit", 50}});
    EXPECT_EQ(head["rows"].size(), 50u);
    EXPECT_EQ(head["total"], 120);
    EXPECT_TRUE(counted(own_statements())) << "a full window needs the count";

    // No rows at offset 300 shows only that the total is at most 300, not that it is 120.
    const auto past = answer("playlist_items", {{"id", live}, {"offset", 300}, {"limit", 50}});
    EXPECT_EQ(past, (json{{"rows", json::array()}, {"total", 120}}));
    EXPECT_TRUE(counted(own_statements())) << "an empty window past the start counts";

    for (const auto& row : head["rows"]) {
        EXPECT_EQ(row["itemId"], row["track"]["id"]) << "a live entry is named by its track";
        EXPECT_EQ(row["addedAt"], row["track"]["addedAt"]);
        EXPECT_EQ(row["track"]["unavailable"], false);
    }
    EXPECT_EQ(head["rows"][0]["track"]["title"], "hit 1000") << "in the rules' sort order";

    const auto limited = smart_playlist(title_rules("hit", true, 30));
    const auto capped = answer("playlist_items", {{"id", limited}, {"offset", 0}, {"limit", 50}});
    EXPECT_EQ(capped["rows"].size(), 30u);
    EXPECT_EQ(capped["total"], 30) << "the rules' limit bounds the total";
    // The rules keep 30 matches, so offset 25 leaves 30 - 25 = 5 although the window asks for 50.
    EXPECT_EQ(answer("playlist_track_ids", {{"id", limited}, {"offset", 25}, {"limit", 50}}).size(),
              5u)
        << "never past the rules' limit";

    const auto nothing = smart_playlist(title_rules("nowhere"));
    own_statements();
    EXPECT_EQ(answer("playlist_items", {{"id", nothing}, {"offset", 0}, {"limit", 50}}),
              (json{{"rows", json::array()}, {"total", 0}}));
    // With offset 0 and no rows the sum is 0 + 0, which is exact, unlike the empty window at
    // offset 300.
    EXPECT_FALSE(counted(own_statements())) << "an empty first window is a total of 0";
}

TEST_F(PlaylistItemsCommands, SnapshotsAnswerTheirEntriesButNoMembership) {
    const auto a = track("a");
    const auto b = track("b");
    // The rule matches neither title, so any row in the answer must come from the stored entries.
    // They are stored as b, a, the reverse of the rules' title order, so sorting again would show
    // as well.
    const auto snapshot = smart_playlist(title_rules("zzz", false));
    items(snapshot, {b, a});
    const auto page = answer("playlist_items", {{"id", snapshot}, {"offset", 0}, {"limit", 10}});
    EXPECT_EQ(track_ids(page), (std::vector<std::int64_t>{b, a}))
        << "the stored matches, not the rules' current ones";
    EXPECT_EQ(answer("playlist_track_ids", {{"id", snapshot}, {"offset", 0}, {"limit", 10}}),
              (json{b, a}));
    // The snapshot does hold this track, yet the membership read answers for manual playlists only
    // and treats a smart one as not found.
    EXPECT_EQ(refused_code("playlist_existing", {{"id", snapshot}, {"trackIds", {a}}}),
              "PLAYLIST_NOT_FOUND");
}

TEST_F(PlaylistItemsCommands, MembershipIsEachHeldTrackOnceAscending) {
    const auto ids = tracks(8);
    const auto three = ids[2];
    const auto seven = ids[6];
    const auto id = playlist();
    items(id, {seven, three, seven});
    // Track seven is held twice and asked for twice but answered once, and 999 drops out because
    // no entry holds it. The result follows the ids, neither the request nor the positions.
    EXPECT_EQ(answer("playlist_existing", {{"id", id}, {"trackIds", {seven, three, seven, 999}}}),
              (json{three, seven}));
    EXPECT_EQ(answer("playlist_existing", {{"id", id}, {"trackIds", json::array()}}),
              json::array());
    const auto other = playlist("other");
    EXPECT_EQ(answer("playlist_existing", {{"id", other}, {"trackIds", {three}}}), json::array());
}

TEST_F(PlaylistItemsCommands, DeletedAndUnknownPlaylistsAreNotFound) {
    const auto id = playlist();
    items(id, tracks(1));
    // Sets deleted_at only. The playlist row and its entry stay in the tables, so the refusal must
    // come from that mark.
    soft_delete(id);
    const json window{{"id", id}, {"offset", 0}, {"limit", 5}};
    // The empty trackIds case shows that an empty list does not skip the playlist check: the same
    // list on an existing playlist answers an empty array.
    for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
             {"playlist_items", window},
             {"playlist_track_ids", window},
             {"playlist_existing", {{"id", id}, {"trackIds", json::array()}}},
             {"playlist_items", {{"id", 999}, {"offset", 0}, {"limit", 5}}},
             {"playlist_existing", {{"id", 999}, {"trackIds", {1}}}}}) {
        EXPECT_EQ(refusal(command, args),
                  (std::pair<std::string, std::string>{"PLAYLIST_NOT_FOUND",
                                                       "This playlist no longer exists"}))
            << command << " " << args.dump();
    }
}

// Statement n of the read fails; the answer is the code of the read it belonged to.
TEST_F(PlaylistItemsCommands, FailingReadsAnswerTheirOwnCode) {
    const auto id = playlist();
    items(id, tracks(3));
    const auto live = smart_playlist(title_rules("t"));
    const json window{{"id", id}, {"offset", 0}, {"limit", 5}};
    // The three tracks t0 to t2 match the live rules, so a limit of 2 fills the window and forces
    // the count. With a limit of 5 the window would show the end and there would be no count to
    // fail.
    const json live_full{{"id", live}, {"offset", 0}, {"limit", 2}};
    const struct {
        const char* why;
        const char* command;
        json args;
        int statement;
        const char* code;
    } cases[] = {
        {"the kind and rules", "playlist_items", window, 1, "DB_PLAYLISTS_READ_FAILED"},
        {"the window of entries", "playlist_items", window, 2, "DB_PLAYLISTS_READ_FAILED"},
        {"the item count", "playlist_items", window, 3, "DB_PLAYLISTS_READ_FAILED"},
        {"the track rows", "playlist_items", window, 4, "DB_FIND_TRACKS_FAILED"},
        {"the live window", "playlist_items", live_full, 2, "DB_PLAYLISTS_READ_FAILED"},
        {"the live count", "playlist_items", live_full, 3, "DB_PLAYLISTS_READ_FAILED"},
        {"the stored ids", "playlist_track_ids", window, 2, "DB_PLAYLISTS_READ_FAILED"},
        {"the manual check",
         "playlist_existing",
         {{"id", id}, {"trackIds", {1}}},
         1,
         "DB_PLAYLISTS_READ_FAILED"},
        {"the membership",
         "playlist_existing",
         {{"id", id}, {"trackIds", {1}}},
         2,
         "DB_PLAYLISTS_READ_FAILED"},
    };
    for (const auto& c : cases) {
        // Arm right before the command, since counting starts here and any other counted statement
        // in between would use up a number.
        fail_nth_statement(c.statement);
        EXPECT_EQ(refused_code(c.command, c.args), c.code) << c.why;
        // Disarms the hook before the next case. If a command ran fewer statements than the number
        // asked for, the hook would otherwise still be waiting and fail a later one.
        fail_statement({});
    }
    // The same window that failed at four different statements now resolves, so a failed read
    // leaves no lasting effect on the next.
    EXPECT_EQ(answer("playlist_items", window)["total"], 3) << "nothing stays broken";
}

}  // namespace
}  // namespace zuno::core::playlists
