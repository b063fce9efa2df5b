// playlist_smart_create, playlist_smart_update and playlist_smart_refresh through the headless
// host over a real library.db: what each stores (the two texts in the writer's form, the
// snapshot's items at positions 1 to n stamped with the command's time), the checks in their
// order before any statement, the limits, and that a refusal or a real SQL failure leaves
// nothing behind and sends no `collections:changed`.
#include <gtest/gtest.h>

#include "smart_playlist_library.hpp"
#include "zuno/core/playlists/smart_snapshot.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/smart_playlist_writes.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::core::playlists {
namespace {

// Kept apart from its message because the message differs by case, while the two pairs below are
// compared whole, code and text together.
const std::string kInvalidArgument = "IPC_INVALID_ARGUMENT";
const std::pair<std::string, std::string> kSmartPlaylistNotFound = {
    "PLAYLIST_NOT_FOUND", "This playlist no longer exists"};
// The message repeats the code and carries no SQL text, so comparing it whole also proves that a
// trigger's 'injected failure' does not reach the caller.
const std::pair<std::string, std::string> kWriteFailed = {
    "DB_PLAYLISTS_WRITE_FAILED", "database operation failed (DB_PLAYLISTS_WRITE_FAILED)"};

// The writer's two texts for a wire document.
store::StoredRulesTexts writer_texts(const json& rules) {
    // Expected texts go through the same reader and writer as a command, so the tests compare
    // exact strings without fixing the writer's key order here. ASSERT cannot be used in a
    // function that returns a value, hence EXPECT and the default fallbacks, which keep a failed
    // read from being dereferenced.
    auto read = domain::wire::read_json<domain::SmartRules>(rules);
    EXPECT_TRUE(read) << rules.dump();
    auto texts = store::serialize_stored_rules(read ? *read : domain::SmartRules{});
    EXPECT_TRUE(texts);
    return texts ? *texts : store::StoredRulesTexts{};
}

using SmartWrites = SmartPlaylistLibrary;

TEST_F(SmartWrites, CreateStoresTheSnapshotOfTheRulesOrNothing) {
    const auto songs = rock_library();
    const auto other = manual("Earlier");
    // With one playlist at position 7, a position taken from the row count would be 2, while one
    // taken from the highest position is 8. The first create must give 8.
    sql().exec("UPDATE playlists SET position = 7 WHERE id = " + std::to_string(other));
    const struct {
        const char* why;
        json rules;
        std::vector<std::int64_t> stored;
        // The expected `snapshot` answer. It cannot be derived from `stored`, because live rules
        // and a snapshot without matches both store no items.
        bool snapshot;
    } cases[] = {
        {"live rules store no items", rock(true), {}, false},
        {"a snapshot that matches nothing stores nothing and is no error",
         smart_doc({rule("genre", "is", "Polka")}, "title", false),
         {},
         true},
        {"a limit of 25 of 40 matches keeps the first 25 in title order", rock(false, 25),
         slice(songs, 0, 25), true},
        {"no limit keeps every present match", rock(false), songs, true},
    };
    std::int64_t position = 8;
    for (const auto& c : cases) {
        // The clock moves before each create, so a stamp left over from an earlier case cannot
        // pass for this one's.
        set_now(now() + 1000);
        const auto made = answer("playlist_smart_create", {{"name", " Mix "}, {"rules", c.rules}});
        ASSERT_TRUE(made.is_object()) << c.why;
        const std::int64_t id = made["id"];
        // The count covers this case's command alone: it is 1 on each pass and does not grow to 2,
        // 3 and 4.
        EXPECT_EQ(changes(), 1u) << c.why;
        EXPECT_EQ(made["name"], "Mix") << c.why;
        EXPECT_EQ(made["smart"], true) << c.why;
        EXPECT_EQ(made["snapshot"], c.snapshot) << c.why;
        EXPECT_EQ(made["createdAt"], now()) << c.why;
        EXPECT_EQ(made["updatedAt"], now()) << c.why;
        // A snapshot counts its stored items, here 0, 25 or 40. Live rules store none, so their
        // count comes from matching: 0 + 40.
        EXPECT_EQ(made["trackCount"], c.stored.size() + (c.snapshot ? 0u : 40u)) << c.why;
        EXPECT_EQ(items(id), c.stored) << c.why;
        EXPECT_EQ(item_stamps(id), appended_stamps(c.stored.size(), now()))
            << c.why << ": positions 1 to n, each added when the playlist was created";
        const auto texts = writer_texts(c.rules);
        EXPECT_EQ(column(id, "rules_json"), texts.rules_json) << c.why;
        EXPECT_EQ(column(id, "sort_json"), texts.sort_json) << c.why;
        EXPECT_EQ(column(id, "kind"), "smart") << c.why;
        // `column` gives SQL NULL as the text "NULL", which is also why three columns can be
        // joined and compared at once below.
        EXPECT_EQ(column(id, "description"), "NULL") << c.why;
        EXPECT_EQ(column(id, "folder_id") + column(id, "pinned") + column(id, "deleted_at"),
                  "NULL0NULL")
            << c.why;
        // Live and snapshot playlists share one numbering with the manual one, so the four cases
        // get 8, 9, 10 and 11.
        EXPECT_EQ(column(id, "position"), std::to_string(position++))
            << c.why << ": after every position";
    }
}

TEST_F(SmartWrites, ChecksInOrderBeforeAnyStatement) {
    // The reader accepts this document, since its shape is right; the value 11 is what the
    // validator refuses. That makes it usable as a second fault beside a bad name, description or
    // id.
    const json bad_rules = smart_doc({rule("rating", "is", 11)}, "title", false);
    const json bad_limit = rock(false, 0);
    const std::string name_401(401, 'n');
    // Where order matters a row carries two faults, and the expected pair tells which check ran
    // first. The update of id 3 has a similar use: no playlist exists, so getting the rules error
    // and not PLAYLIST_NOT_FOUND shows that the rules are checked before the lookup.
    const struct {
        const char* why;
        const char* command;
        json args;
        std::pair<std::string, std::string> refused;
    } cases[] = {
        {"the name's error wins over bad rules",
         "playlist_smart_create",
         {{"name", name_401}, {"rules", bad_rules}},
         {kInvalidArgument, "Invalid argument: playlist name is too long"}},
        {"a blank name",
         "playlist_smart_create",
         {{"name", " \t "}, {"rules", bad_rules}},
         {kInvalidArgument, "Invalid argument: playlist name"}},
        {"the description's error wins over bad rules",
         "playlist_smart_create",
         {{"name", "n"}, {"description", std::string(501, 'd')}, {"rules", bad_rules}},
         {kInvalidArgument, "Invalid argument: description"}},
        {"rules the validator refuses, with its own text",
         "playlist_smart_create",
         {{"name", "n"}, {"rules", bad_rules}},
         {"SMART_RULES_INVALID", "the value does not fit the field and operator"}},
        {"a limit of 0",
         "playlist_smart_create",
         {{"name", "n"}, {"rules", bad_limit}},
         {"SMART_RULES_INVALID", "the limit must be between 1 and 100000"}},
        {"update of id 0, before the rules",
         "playlist_smart_update",
         {{"id", 0}, {"rules", bad_rules}},
         {kInvalidArgument, "Invalid argument: playlist id"}},
        {"update of a negative id",
         "playlist_smart_update",
         {{"id", -5}, {"rules", rock(true)}},
         {kInvalidArgument, "Invalid argument: playlist id"}},
        {"update with bad rules",
         "playlist_smart_update",
         {{"id", 3}, {"rules", bad_rules}},
         {"SMART_RULES_INVALID", "the value does not fit the field and operator"}},
        {"refresh of id 0",
         "playlist_smart_refresh",
         {{"id", 0}},
         {kInvalidArgument, "Invalid argument: playlist id"}},
        {"refresh of a negative id",
         "playlist_smart_refresh",
         {{"id", -5}},
         {kInvalidArgument, "Invalid argument: playlist id"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args), c.refused) << c.why;
        // An empty table alone would not prove this, as a transaction that was rolled back leaves
        // the same rows. The statement log shows that the database was not asked at all.
        EXPECT_TRUE(statements().empty()) << c.why << ": no statement";
    }
    // A document the reader refuses never reaches the body: the layer's plain-text refusal.
    auto unreadable =
        host().invoke("playlist_smart_create", json{{"name", "n"}, {"rules", {{"version", 1}}}});
    // This refusal comes as plain text, not as a code and message pair, so the raw reply is
    // searched for the name of the argument.
    EXPECT_FALSE(unreadable.resolved());
    EXPECT_NE(unreadable.json.find("invalid args `rules`"), std::string::npos) << unreadable.json;
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "0");
}

// Two limits apply at different moments: the text as sent is measured first, with its own "too
// long" message, and the cleaned text afterwards. For example 2 spaces, 500 letters and a line
// break are 503 characters as sent and pass as 500, while one letter and 2,000 spaces fail
// although trimming would leave 1.
TEST_F(SmartWrites, DescriptionsAreCleanedOrRefused) {
    const std::string a500(500, 'a');
    const struct {
        const char* why;
        std::string sent;
        std::string stored;  // "" for a refusal
        std::string message;
    } cases[] = {
        {"only spaces is none", "     ", "NULL", ""},
        {"only line breaks is none", "\n\r\n", "NULL", ""},
        {"a line break joins the words", "Late\nnight", "Latenight", ""},
        {"a tab too", "Late\tnight", "Latenight", ""},
        {"direction marks go", "ab\u200Fc\u202Ed\u2067", "abcd", ""},
        {"500 characters after trimming pass", "  " + a500 + "\n", a500, ""},
        {"501 fail", a500 + "b", "", "Invalid argument: description"},
        {"2,001 as sent fail, whatever trimming would leave", "a" + std::string(2000, ' '), "",
         "Invalid argument: description is too long"},
    };
    for (const auto& c : cases) {
        const json args = {{"name", "n"}, {"description", c.sent}, {"rules", rock(true)}};
        // Empty can serve as the mark of a refusal because a description that cleans to nothing is
        // stored as NULL and so listed as "NULL", not as "".
        if (c.stored.empty()) {
            EXPECT_EQ(refusal("playlist_smart_create", args),
                      std::make_pair(kInvalidArgument, c.message))
                << c.why;
            EXPECT_EQ(changes(), 0u) << c.why;
            // A refused create has no id, so there is no row to look up.
            continue;
        }
        const std::int64_t id = answer("playlist_smart_create", args)["id"];
        EXPECT_EQ(column(id, "description"), c.stored) << c.why;
        EXPECT_EQ(changes(), 1u) << c.why;
    }
}

TEST_F(SmartWrites, TheLimitsCountEveryRowDeletedOnesIncluded) {
    // 949 manual rows, every other one soft-deleted, and 49 smart ones, 20 of them deleted.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 949) "
        "INSERT INTO playlists (name, position, created_at, updated_at, deleted_at) "
        "SELECT 'p', k, 1, 1, CASE WHEN k % 2 = 0 THEN 7 END FROM n");
    // The '{}' texts are not valid rules, which does not matter here: the limits count rows by
    // kind and do not read the rules. With the manual rows this makes 949 + 49 = 998.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 49) "
        "INSERT INTO playlists (name, kind, rules_json, sort_json, position, created_at, "
        "updated_at, deleted_at) SELECT 's', 'smart', '{}', '{}', k, 1, 1, CASE WHEN k <= 20 "
        "THEN 7 END FROM n");
    // Both limits answer with the same pair, so each refusal below is set up with only one of them
    // reached; otherwise the test could not tell which one refused.
    const std::pair<std::string, std::string> limit = {"PLAYLIST_LIMIT_REACHED",
                                                       "The playlist limit was reached"};
    EXPECT_EQ(
        answer("playlist_smart_create", {{"name", "50th smart"}, {"rules", rock(false)}})["name"],
        "50th smart")
        << "998 rows, 49 of them smart";
    EXPECT_EQ(changes(), 1u);
    // The table holds 999 rows, so the total still has room and the smart count of 50 must be what
    // refuses. Only 30 of those 50 are not deleted, so a count that skipped deleted rows would let
    // this one through.
    EXPECT_EQ(refusal("playlist_smart_create", {{"name", "51st"}, {"rules", rock(true)}}), limit)
        << "50 smart rows, 20 of them deleted";
    // Down to 49 smart rows, and up to 1,000 rows in all.
    sql().exec(
        "UPDATE playlists SET kind = 'manual' WHERE name = 's' AND id = (SELECT MIN(id) "
        "FROM playlists WHERE name = 's')");
    // The conversion left 999 rows with 49 smart. Two more make 1,001, and the delete below takes
    // the newest, an 'm' row, so the smart count stays 49 and the total alone refuses at 1,000.
    sql().exec(
        "INSERT INTO playlists (name, position, created_at, updated_at) VALUES ('m', 1, 1, "
        "1), ('m', 1, 1, 1)");
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1001");
    sql().exec("DELETE FROM playlists WHERE id = (SELECT MAX(id) FROM playlists)");
    EXPECT_EQ(refusal("playlist_smart_create", {{"name", "1001st"}, {"rules", rock(true)}}), limit)
        << "1,000 rows with 49 smart";
    // The newest row is the other 'm', as the refused create added none. That leaves 999 rows, and
    // the next create fills the last place of both limits: 1,000 rows, 50 of them smart.
    sql().exec("DELETE FROM playlists WHERE id = (SELECT MAX(id) FROM playlists)");
    EXPECT_EQ(answer("playlist_smart_create", {{"name", "1000th"}, {"rules", rock(true)}})["name"],
              "1000th")
        << "999 rows with 49 smart";
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1000");
}

TEST_F(SmartWrites, ASnapshotKeepsTheFirst100000Matches) {
    // 100,001 present tracks, inserted in one statement.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 100001) "
        "INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at, "
        "root_offline) SELECT 1, '/m/r' || k, 'r' || k, 'T' || k, 'mp3', k, 1, 0 FROM n");
    // Empties the statement log, so that the pages counted below are those of the create alone.
    statements();
    // An empty rule list matches every track, and the null limit leaves the built-in cap as the
    // only bound. Sorted by `added` descending, track 100,001 comes first and track 1 falls off
    // the end.
    const auto id = create(smart_doc(json::array(), "added", false, nullptr, "desc"));
    const auto stored = items(id);
    // ASSERT, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(stored.size(), 100'000u);
    EXPECT_EQ(stored.front(), 100'001) << "the first in the rules' order";
    EXPECT_EQ(stored.back(), 2) << "the 100,001st match is left out";
    std::size_t pages = 0;
    for (const auto& statement : statements()) {
        pages += statement.starts_with("SELECT t.id FROM tracks") ? 1 : 0;
    }
    // 10 pages of 10,000 reach the cap exactly. An eleventh query, sent just to find a short page,
    // would make this 11.
    EXPECT_EQ(pages, 10u) << "pages of 10,000, the last one reaching the cap";
}

TEST_F(SmartWrites, TheCollectionPagesUntilAShortPageOrTheCap) {
    const auto songs = rock_library();
    auto rules = domain::wire::read_json<domain::SmartRules>(rock(false));
    ASSERT_TRUE(rules);
    const store::SmartClock clock = [] { return kSmartNow; };
    // The bounds are the page size and the cap, small enough to reach each way of stopping with 40
    // matches. Pages of 7 give 5 × 7 = 35 and then 5 more; pages of 8 give 40 and then none. With
    // a cap of 30, pages of 7 give 28 after four and keep 2 of the fifth, while pages of 10 end on
    // it after three.
    const struct {
        const char* why;
        SnapshotBounds bounds;
        std::size_t kept;
    } cases[] = {
        {"pages of 7: the sixth is short", {7, 100}, 40},
        {"pages of 8: the sixth is empty", {8, 100}, 40},
        {"a cap inside a page cuts it", {7, 30}, 30},
        {"a cap on a page's end", {10, 30}, 30},
    };
    for (const auto& c : cases) {
        // The result has two layers: the outer one is a failed read, the inner one is empty for
        // live rules. Both must be checked before the ids are used.
        auto ids = collect_snapshot_track_ids(catalog().store, *rules, clock, c.bounds);
        ASSERT_TRUE(ids && *ids) << c.why;
        // Comparing the whole sequence, not its size, also catches a track repeated or skipped
        // where two pages meet.
        EXPECT_EQ(**ids, slice(songs, 0, c.kept)) << c.why;
    }
    // The same rules with just the live flag turned on, so the missing snapshot can be put down to
    // that flag and not to the rules.
    rules->sort.live = true;
    auto live = collect_snapshot_track_ids(catalog().store, *rules, clock);
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->has_value()) << "live rules have no snapshot";
}

// One playlist goes through three changes in a row: snapshot to live, live to snapshot, and
// snapshot to another snapshot. Each step starts from what the one before stored, so their order
// matters.
TEST_F(SmartWrites, UpdateReplacesTheRulesAndTheSnapshot) {
    const auto songs = rock_library();
    const auto id = create(rock(false, 5));
    ASSERT_EQ(items(id), slice(songs, 0, 5));

    set_now(kSmartNow + 10);
    EXPECT_EQ(answer("playlist_smart_update", {{"id", id}, {"rules", rock(true)}}), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_TRUE(items(id).empty()) << "snapshot to live removes the items";
    EXPECT_EQ(column(id, "rules_json") + column(id, "sort_json"),
              writer_texts(rock(true)).rules_json + writer_texts(rock(true)).sort_json);
    EXPECT_EQ(column(id, "updated_at"), std::to_string(kSmartNow + 10));

    set_now(kSmartNow + 20);
    const json jazz_doc = smart_doc({rule("genre", "is", "Jazz")}, "title", false);
    answer("playlist_smart_update", {{"id", id}, {"rules", jazz_doc}});
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(items(id), jazz()) << "live to snapshot stores the matches";
    EXPECT_EQ(item_stamps(id), appended_stamps(3, kSmartNow + 20));

    set_now(kSmartNow + 30);
    answer("playlist_smart_update", {{"id", id}, {"rules", rock(false, 2)}});
    // Three jazz items were stored and two rock ones replace them. Had the old rows been kept or
    // merely overwritten from the top, a third item would remain.
    EXPECT_EQ(items(id), slice(songs, 0, 2)) << "the old snapshot is replaced, not merged";
    EXPECT_EQ(item_stamps(id), appended_stamps(2, kSmartNow + 30));
    EXPECT_EQ(column(id, "created_at"), std::to_string(kSmartNow)) << "only the update moves";
    EXPECT_EQ(changes(), 1u);
}

TEST_F(SmartWrites, UpdateAndRefreshFindOnlyALiveSmartPlaylist) {
    rock_library();
    const auto list = manual("Hand-picked");
    // Gives the manual playlist an item that a refresh would remove if it did not check the kind.
    sql().exec("INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (" +
               std::to_string(list) + ", 1, 1, 1)");
    // The deleted playlist is a real snapshot with 3 items, so its refusal rests on `deleted_at`
    // alone. With the manual item the count in `before` ends in 4.
    const auto hidden = create(rock(false, 3));
    sql().exec("UPDATE playlists SET deleted_at = 9 WHERE id = " + std::to_string(hidden));
    const std::string before = sql().one(
                                   "SELECT group_concat(rules_json || sort_json || "
                                   "updated_at, ';') FROM playlists") +
                               sql().one("SELECT COUNT(*) FROM playlist_items");
    // One id for each way to miss: a playlist of the wrong kind, a deleted smart one, and an id
    // with no row. The caller gets the same answer for all three.
    for (const std::int64_t id : {list, hidden, std::int64_t{777}}) {
        EXPECT_EQ(refusal("playlist_smart_update", {{"id", id}, {"rules", rock(true)}}),
                  kSmartPlaylistNotFound)
            << id;
        EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", id}}), kSmartPlaylistNotFound) << id;
    }
    EXPECT_EQ(sql().one("SELECT group_concat(rules_json || sort_json || updated_at, ';') FROM "
                        "playlists") +
                  sql().one("SELECT COUNT(*) FROM playlist_items"),
              before)
        << "nothing changes";
    EXPECT_EQ(sql().one("SELECT kind FROM playlists WHERE id = " + std::to_string(list)), "manual");
    EXPECT_EQ(changes(), 0u);
}

TEST_F(SmartWrites, RefreshMatchesTheStoredRulesAgain) {
    auto songs = rock_library();
    const auto id = create(rock(false));
    const auto live = create(rock(true), "Live");
    // Two tracks join the library, one goes missing and one's folder goes offline.
    const auto joined = library().add(zuno::testing::TrackSpec("Song 005", "B", "", "", 1, "Rock"));
    const auto last = library().add(zuno::testing::TrackSpec("Song 99", "B", "", "", 1, "Rock"));
    sql().exec("UPDATE tracks SET missing_since = 3 WHERE id = " + std::to_string(songs[3]));
    sql().exec("UPDATE tracks SET root_offline = 1 WHERE id = " + std::to_string(songs[7]));
    // "Song 005" sorts after "Song 00", "Song 99" last.
    std::vector<std::int64_t> now_matching = {songs[0], joined};
    // Starts at 1 because the first song is already placed, with the joined track right behind it.
    for (std::size_t i = 1; i < songs.size(); ++i) {
        if (i != 3 && i != 7) {
            now_matching.push_back(songs[i]);
        }
    }
    now_matching.push_back(last);

    set_now(kSmartNow + 500);
    EXPECT_EQ(answer("playlist_smart_refresh", {{"id", id}}), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(items(id), now_matching);
    // Tracks that were in the old snapshot get the new time as well; a refresh does not keep the
    // stamps of entries that stay.
    EXPECT_EQ(item_stamps(id), appended_stamps(now_matching.size(), kSmartNow + 500))
        << "positions 1 to n, all stamped now";
    EXPECT_EQ(column(id, "updated_at"), std::to_string(kSmartNow + 500));

    // A live playlist: nothing is written, the event still goes out.
    const auto texts_before = column(live, "rules_json") + column(live, "sort_json");
    EXPECT_EQ(answer("playlist_smart_refresh", {{"id", live}}), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_TRUE(items(live).empty());
    // The clock stands 500 later by now, so the creation time still in `updated_at` proves that
    // the row was not touched.
    EXPECT_EQ(column(live, "updated_at"), std::to_string(kSmartNow));
    EXPECT_EQ(column(live, "rules_json") + column(live, "sort_json"), texts_before);
}

TEST_F(SmartWrites, RefreshOfAPairStoredInAnotherFormStillRefreshes) {
    const auto songs = rock_library();
    const struct {
        const char* why;
        std::string rules_json;
        std::string sort_json;
    } cases[] = {
        {"keys in another order",
         R"({"rules":[{"value":"Rock","op":"is","field":"genre","type":"rule"}],"match":"all","version":1})",
         R"({"live":false,"limit":3,"dir":"asc","by":"title"})"},
        {"white space and a missing sort key",
         " {\n  \"version\": 1, \"match\": \"all\",\n  \"rules\": [ { \"type\": \"rule\", "
         "\"field\": \"genre\", \"op\": \"is\", \"value\": \"R\\u006fck\" } ]\n}\n",
         R"( { "by" : "title", "live" : false, "limit" : 3 } )"},
    };
    for (const auto& c : cases) {
        const auto id = stored_smart(c.rules_json, c.sort_json);
        set_now(now() + 1);
        EXPECT_EQ(answer("playlist_smart_refresh", {{"id", id}}), nullptr) << c.why;
        EXPECT_EQ(changes(), 1u) << c.why;
        EXPECT_EQ(items(id), slice(songs, 0, 3)) << c.why;
        EXPECT_EQ(column(id, "updated_at"), std::to_string(now())) << c.why;
        // A refresh replaces items and the time but does not rewrite the rules, even when the
        // writer would format them differently.
        EXPECT_EQ(column(id, "rules_json"), c.rules_json) << c.why << ": the texts stay as stored";
        EXPECT_EQ(column(id, "sort_json"), c.sort_json) << c.why;
    }
}

TEST_F(SmartWrites, AnUpdateBetweenTheRefreshsReadAndWriteWins) {
    rock_library();
    const auto id = create(rock(false, 4));
    const json jazz_doc = smart_doc({rule("genre", "is", "Jazz")}, "title", false);
    const auto jazz_texts = writer_texts(jazz_doc);
    // While the refresh matches its rules, an update of the same playlist commits.
    bool updated = false;
    // The hook sees each statement as it runs. The first page of the match is the right moment:
    // the refresh has read the old rules by then and has not yet written its items.
    on_statement([&](std::string_view statement) {
        if (updated || !statement.starts_with("SELECT t.id FROM tracks")) {
            return;
        }
        // Set before the transaction starts, so that statements run from inside the hook cannot
        // set off a second update.
        updated = true;
        auto done = store::in_playlist_transaction_if(
            catalog().store,
            [&](store::PlaylistTransaction& t) -> std::expected<bool, store::StoreError> {
                auto set = store::set_smart_playlist_rules(t, id, jazz_texts, kSmartNow + 7);
                // Hands on an error, or false when no playlist was changed, before any item is
                // replaced.
                if (!set || !*set) {
                    return set;
                }
                const std::vector<std::int64_t> ids = jazz();
                auto replaced = replace_snapshot_items(t, id, std::span<const std::int64_t>(ids),
                                                       kSmartNow + 7);
                if (!replaced) {
                    return std::unexpected(replaced.error());
                }
                return true;
            });
        EXPECT_TRUE(done && *done);
    });
    set_now(kSmartNow + 100);
    EXPECT_EQ(answer("playlist_smart_refresh", {{"id", id}}), nullptr);
    // The lambda holds references to locals of this test, so it is taken out as soon as the
    // refresh is done. The queries below then run without it too.
    on_statement({});
    // Without this the test could pass with no update having happened, for instance if the match
    // query began with other words.
    ASSERT_TRUE(updated);
    EXPECT_EQ(changes(), 1u) << "the refresh still answers and emits";
    EXPECT_EQ(items(id), jazz()) << "the update's snapshot remains";
    // The update's time, +7, and not the refresh's +100: the refresh wrote neither items nor
    // stamps over it.
    EXPECT_EQ(item_stamps(id), appended_stamps(3, kSmartNow + 7));
    EXPECT_EQ(column(id, "rules_json"), jazz_texts.rules_json);
    EXPECT_EQ(column(id, "updated_at"), std::to_string(kSmartNow + 7));
}

TEST_F(SmartWrites, StoredRulesThatCannotBeReadAreRefused) {
    rock_library();
    // Stored rules get one general message whatever is wrong with them. A limit of 0 sent by a
    // caller is answered with the range from 1 to 100000; the same limit read from the database is
    // not.
    const std::pair<std::string, std::string> invalid = {"SMART_RULES_INVALID",
                                                         "invalid smart playlist rules"};
    const struct {
        const char* why;
        std::string rules_json;
        std::string sort_json;
    } cases[] = {
        {"a rules text without its rules", R"({"version":1,"match":"all"})", R"({})"},
        {"an empty sort text", R"({"version":1,"match":"all","rules":[]})", ""},
        {"a stored limit the validator refuses", R"({"version":1,"match":"all","rules":[]})",
         R"({"limit":0,"live":false})"},
    };
    for (const auto& c : cases) {
        const auto id = stored_smart(c.rules_json, c.sort_json);
        EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", id}}), invalid) << c.why;
        EXPECT_TRUE(items(id).empty()) << c.why;
        // 6 is the time `stored_smart` gives its rows, so the refusal left the row as it was.
        EXPECT_EQ(column(id, "updated_at"), "6") << c.why;
    }
    // The helper takes strings and cannot store NULL, so the row is inserted with empty texts and
    // changed afterwards.
    const auto nulls = stored_smart("", "");
    sql().exec("UPDATE playlists SET rules_json = NULL, sort_json = NULL WHERE id = " +
               std::to_string(nulls));
    EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", nulls}}), invalid) << "NULL texts";
    EXPECT_EQ(changes(), 0u);
}

// Each write statement of the transactions fails in turn through a trigger: every command that
// reaches it fails with it, nothing of that command stays, and no event goes out.
TEST_F(SmartWrites, AFailureInsideTheTransactionLeavesNothing) {
    const auto songs = rock_library();
    const auto id = create(rock(false, 3));
    // The second match goes missing, so that a refresh deletes its entry, stamps the first in
    // its place, moves the third up and inserts the fourth match.
    sql().exec("UPDATE tracks SET missing_since = 3 WHERE id = " + std::to_string(songs[1]));
    // One string for all that a failed command could change. The items are read without a playlist
    // filter, so entries left behind by a failed create would show up as well.
    const auto stored = [&] {
        return column(id, "rules_json") + column(id, "sort_json") + column(id, "updated_at") + "/" +
               sql().one(
                   "SELECT group_concat(position || ':' || track_id || ':' || "
                   "added_at) FROM playlist_items");
    };
    const std::string before = stored();
    // Descending with a limit of 2, this picks the last two songs, none of them among the three
    // stored. The update therefore deletes and inserts but has no kept item to move or stamp,
    // which is why those two rows below are false for it.
    const json other = smart_doc({rule("genre", "is", "Rock")}, "title", false, 2, "desc");
    // The flags say which commands reach the statement. A command marked false is not run, because
    // it would succeed and change the state that the later rows compare with. The last trigger's
    // condition lets the statement that changes the rules pass and stops the one that sets the
    // time alone.
    const struct {
        const char* why;
        const char* trigger;  // the BEFORE trigger's event, table and condition
        bool create, update, refresh;
    } failures[] = {
        {"inserting the playlist", "INSERT ON playlists", true, false, false},
        {"changing the rules", "UPDATE OF rules_json ON playlists", false, true, false},
        {"deleting the old items", "DELETE ON playlist_items", false, true, true},
        {"moving the kept items", "UPDATE OF position ON playlist_items", false, false, true},
        {"stamping the kept items", "UPDATE OF added_at ON playlist_items", false, false, true},
        {"inserting the items", "INSERT ON playlist_items", true, true, true},
        {"stamping the playlist",
         "UPDATE OF updated_at ON playlists WHEN NEW.rules_json IS OLD.rules_json AND "
         "NEW.sort_json IS OLD.sort_json",
         true, true, true},
    };
    set_now(kSmartNow + 50);
    for (const auto& f : failures) {
        // RAISE(ABORT) undoes the failing statement but leaves the earlier ones of the transaction
        // in place. That nothing remains is thus the work of the command's own rollback, not of
        // the trigger.
        sql().exec(std::string("CREATE TRIGGER failing BEFORE ") + f.trigger +
                   " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        if (f.create) {
            EXPECT_EQ(
                refusal("playlist_smart_create", {{"name", "New"}, {"rules", rock(false, 2)}}),
                kWriteFailed)
                << f.why;
            EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1") << f.why;
        }
        if (f.update) {
            EXPECT_EQ(refusal("playlist_smart_update", {{"id", id}, {"rules", other}}),
                      kWriteFailed)
                << f.why;
        }
        if (f.refresh) {
            EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", id}}), kWriteFailed) << f.why;
        }
        EXPECT_EQ(stored(), before) << f.why;
        EXPECT_EQ(changes(), 0u) << f.why;
        // The next row creates a trigger of the same name, and a leftover one would also fail
        // commands at the wrong statement.
        sql().exec("DROP TRIGGER failing");
    }
    // Still the first three, the missing second one among them, so no refresh got through in any
    // round.
    EXPECT_EQ(items(id), slice(songs, 0, 3));
}

TEST_F(SmartWrites, FailingReadsWriteNothing) {
    rock_library();
    const auto id = create(rock(false, 3));
    const auto before = item_stamps(id);
    // Matching reads the titles it orders by: the snapshot fails before any write.
    zuno::testing::fail_reads(sql(), "tracks", "title");
    const std::pair<std::string, std::string> read_failed = {
        "DB_PLAYLISTS_READ_FAILED", "database operation failed (DB_PLAYLISTS_READ_FAILED)"};
    // The code is the read one, unlike the failures above, because the matching runs before the
    // write transaction begins.
    EXPECT_EQ(refusal("playlist_smart_create", {{"name", "n"}, {"rules", rock(false)}}),
              read_failed);
    EXPECT_EQ(refusal("playlist_smart_update", {{"id", id}, {"rules", rock(false, 1)}}),
              read_failed);
    EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", id}}), read_failed);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1");
    // The stored sort still has the limit of 3, not the 1 of the refused update, so the rules are
    // not changed ahead of the matching.
    EXPECT_EQ(column(id, "sort_json"), writer_texts(rock(false, 3)).sort_json);
    EXPECT_EQ(item_stamps(id), before);
    // The smart count inside the create's transaction reads `kind`; the refresh's read of the
    // stored rules too, before it.
    zuno::testing::fail_reads(sql(), "playlists", "kind", "kind = 'smart'");
    // Live rules need no matching, so the failing titles play no part and the create gets as far
    // as its count. A read that fails inside the transaction is reported as a failed write, while
    // the refresh, which reads the stored rules beforehand, reports a failed read.
    EXPECT_EQ(refusal("playlist_smart_create", {{"name", "n"}, {"rules", rock(true)}}),
              kWriteFailed);
    EXPECT_EQ(refusal("playlist_smart_refresh", {{"id", id}}), read_failed);
    EXPECT_EQ(item_stamps(id), before);
    EXPECT_EQ(changes(), 0u);
}

}  // namespace
}  // namespace zuno::core::playlists
