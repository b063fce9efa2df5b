// The listening history's commands called as the History screen calls them, on a real
// library.db: the page checks, what each page holds and where it continues, paging while plays
// go and come back, real read failures, and the removals with the statistics the triggers keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/temp_folder.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;
using zuno::testing::repeated_text;

// Builds what `call` leaves of a refused request: code and message only. The label completes the
// message, so "cursor" gives "Invalid argument: cursor".
json history_invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"}, {"message", "Invalid argument: " + label}};
}
// The code appears twice in the error, as its own key and again inside the message, so both must
// change together.
json history_db_failed(const std::string& code) {
    return {{"code", code}, {"message", "database operation failed (" + code + ")"}};
}
// A position in the listing, which runs by start time and then by event id, both descending. Both
// halves are needed because plays may share a millisecond.
json cursor(std::int64_t started_at, std::int64_t event_id) {
    return {{"startedAt", started_at}, {"eventId", event_id}};
}

// A library with one root, a history to read and direct SQL beside the store's pools.
class HistoryLibrary : public ::testing::Test {
  protected:
    // Runs after the members below are initialised, so the store is already open and the tables
    // exist when the root row is inserted.
    HistoryLibrary() {
        register_collection_commands(host.router());
        auto state = std::make_shared<AppState>();
        state->store = store;
        state->catalog = catalog::make_catalog_store(*store);
        host.app().states().manage(state);
        sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 0)");
    }
    // The application state holds a second pointer to the store, so dropping the fixture's own
    // would not release it. The pools are closed here explicitly, before the members and the
    // temporary folder go.
    ~HistoryLibrary() override { store::close_store_pools(*store); }

    // One play with its flags and source (kind and id as SQL), under a chosen id.
    void play(std::int64_t id, std::int64_t track, std::int64_t started_at,
              const std::string& outcome = "counted", const std::string& source = "NULL, NULL") {
        // The outcome sets three columns: "counted" writes completed and counted as 1, "skipped"
        // writes only skipped as 1, and another word such as "partial" leaves all three at 0. The
        // source text is pasted into the statement, so it must be exactly two SQL values.
        const bool counted = outcome == "counted";
        const bool skipped = outcome == "skipped";
        sql.exec(
            "INSERT INTO play_events (id, track_id, started_at, played_ms, completed, "
            "skipped, counted, source_kind, source_id) VALUES (" +
            std::to_string(id) + ", " + std::to_string(track) + ", " + std::to_string(started_at) +
            ", 1000, " + (counted ? "1" : "0") + ", " + (skipped ? "1" : "0") + ", " +
            (counted ? "1" : "0") + ", " + source + ")");
    }

    struct Answer {
        json value;  // the reply, or the wire error's {code, message}
        bool resolved = false;
        bool plain_rejection = false;  // the framework's own refusal, not a wire error
        std::vector<std::string> scopes;
    };
    // Runs one command and reduces its outcome to what the tests compare. It also checks what
    // holds for each wire error and event, so the tests need not repeat that.
    Answer call(const std::string& command, const json& args = json::object()) {
        // Events of earlier calls are dropped first, so the scopes collected below belong to this
        // command alone.
        host.clear_events();
        auto outcome = host.invoke(command, args);
        EXPECT_TRUE(outcome.answered);
        Answer answer{outcome.value(), outcome.resolved(), false, {}};
        if (!answer.resolved) {
            // A refusal by the framework arrives as a bare JSON string, while a command's own
            // error is an object with a code. The string must be told apart before any key is
            // looked up.
            if (answer.value.is_string()) {
                answer.plain_rejection = true;
            } else {
                EXPECT_FALSE(answer.value.contains("context"));
                // Severity follows the code's prefix: a code starting with DB_ must be "high", any
                // other "warning".
                const bool database = answer.value["code"].get<std::string>().starts_with("DB_");
                EXPECT_EQ(answer.value["severity"], database ? "high" : "warning");
                // Cut down to two keys so that a plain equality with `history_invalid` or
                // `history_db_failed` works.
                answer.value = {{"code", answer.value["code"]},
                                {"message", answer.value["message"]}};
            }
        }
        for (const auto& event : host.events()) {
            // A history command may announce nothing but this event; one of another name fails the
            // test even where the caller ignores the scopes.
            EXPECT_EQ(event.name, "collections:changed");
            answer.scopes.push_back(json::parse(event.json)["scope"]);
        }
        return answer;
    }
    // For requests that must succeed: it wraps them under "args" and also requires that reading a
    // page announces no change.
    json page(const json& args) {
        auto answer = call("history_page", {{"args", args}});
        EXPECT_TRUE(answer.resolved) << answer.value;
        EXPECT_TRUE(answer.scopes.empty());
        return answer.value;
    }
    // Keeps the order of the reply, so comparing the result also checks the sorting.
    static std::vector<std::int64_t> event_ids(const json& page) {
        std::vector<std::int64_t> ids;
        for (const auto& event : page["events"]) {
            ids.push_back(event["eventId"]);
        }
        return ids;
    }
    static std::vector<std::int64_t> track_ids(const json& page) {
        std::vector<std::int64_t> ids;
        for (const auto& row : page["tracks"]) {
            ids.push_back(row["id"]);
        }
        return ids;
    }
    // The statistics row of a track: "plays|skips|last played", or "none".
    std::string stats(std::int64_t track) {
        // A null last play is turned into the text 'null', so a track with a row but no counted
        // play reads "0|0|null", distinct from "none" for a track with no row.
        auto rows = sql.rows(
            "SELECT play_count, skip_count, COALESCE(last_played_at, 'null') FROM "
            "track_play_stats WHERE track_id = " +
            std::to_string(track));
        return rows.empty() ? "none" : rows.front();
    }

    static std::shared_ptr<const store::Store> opened_store(const std::filesystem::path& path) {
        auto opened = store::open_store(path);
        // Throws because this runs in a member initialiser, which has to yield a store; a fatal
        // test assertion can only return from a void function.
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        return std::make_shared<const store::Store>(opened->store);
    }

    // The declaration order matters: the folder must exist before the store opens a file in it,
    // the store comes before the direct SQL connection, and the builder needs that connection.
    // Destruction runs the other way, so the folder goes last.
    zuno::testing::TempFolder folder;
    HeadlessHost host;
    std::shared_ptr<const store::Store> store = opened_store(folder / "library.db");
    zuno::testing::SqlFile sql{folder / "library.db"};
    zuno::testing::LibraryBuilder library{sql};
};

// Tracks whose titles, artists and albums the text filter tells apart, a missing and an offline
// one, and plays with a tie in one millisecond.
class HistoryPages : public HistoryLibrary {
  protected:
    HistoryPages() {
        abba = library.add({"Dancing Queen", "ABBA", "Arrival"});
        etude = library.add({"Étude", "Chopin", "Nocturnes"});
        // This title and "100 Years" differ for the text "100%" only if the percent sign is taken
        // literally; as a LIKE wildcard it would find both.
        percent = library.add({"100% Pure", "Mix", "Hits"});
        hundred = library.add({"100 Years", "Five", "Hits"});
        // The next title differs only where this one has its underscore, which as a LIKE wildcard
        // would match the X as well.
        underscore = library.add({"snake_case", "Dev", "Code"});
        lookalike = library.add({"snakeXcase", "Dev", "Code"});
        // The last flag marks this track missing; the one after it is marked offline instead. Both
        // have a play, so a page that forgets to leave them out would show plays 7 and 8.
        missing = library.add({"Gone", "Ghost", "", "", std::nullopt, "", "mp3", true});
        offline = library.add({"Away", "Ghost", "", "", std::nullopt, "", "mp3", false, true});
        play(1, abba, 1000, "counted", "'album', 3");
        play(2, etude, 2000);
        play(3, percent, 3000);
        play(4, hundred, 4000);
        play(5, underscore, 5000);
        play(6, lookalike, 5000);  // the same millisecond: the higher id comes first
        play(7, missing, 6000);
        play(8, offline, 7000);
        play(9, abba, 8000, "skipped");
        // From here ids and times disagree: newest first gives 10 (9000), 12 (8600), 11 (8500), 9
        // (8000). Sorting by id alone would fail.
        play(10, abba, 9000);
        play(11, abba, 8500, "partial");
        play(12, abba, 8600);
    }
    std::int64_t abba = 0, etude = 0, percent = 0, hundred = 0, underscore = 0, lookalike = 0,
                 missing = 0, offline = 0;
};

TEST_F(HistoryPages, ChecksRunInOrderBeforeAnyRead) {
    // 200 characters but 400 bytes. The request is accepted below, so the length limit counts
    // characters, not bytes.
    const std::string two_byte_letters = repeated_text("é", 200);
    const std::string mostly_spaces = "a" + std::string(199, ' ') + "b";
    struct Case {
        const char* reason;
        json args;
        json error;  // null: accepted
    };
    // Requests with two faults fix which check answers: the limit wins over the range, the range
    // over the cursor, and the text over the cursor. Accepted limits run from 1 to 500, both
    // included. The range check needs both bounds, so a single negative bound passes, and a cursor
    // is checked for a positive id, not for an existing play.
    const Case cases[] = {
        {"limit 0 fails before the equal bounds",
         {{"limit", 0}, {"sinceMs", 5}, {"untilMs", 5}},
         history_invalid("limit")},
        {"a negative limit", {{"limit", -1}}, history_invalid("limit")},
        {"past the largest page", {{"limit", 501}}, history_invalid("limit")},
        {"the smallest page", {{"limit", 1}}, nullptr},
        {"the largest page", {{"limit", 500}}, nullptr},
        {"equal bounds are an empty range",
         {{"limit", 10}, {"sinceMs", 5}, {"untilMs", 5}},
         history_invalid("date range")},
        {"the range fails before a bad cursor",
         {{"limit", 10}, {"sinceMs", 9}, {"untilMs", 5}, {"after", cursor(1, 0)}},
         history_invalid("date range")},
        {"a negative lower bound alone", {{"limit", 10}, {"sinceMs", -5}}, nullptr},
        {"a negative upper bound alone", {{"limit", 10}, {"untilMs", -1}}, nullptr},
        {"200 letters of two bytes each", {{"limit", 10}, {"text", two_byte_letters}}, nullptr},
        {"201 characters, mostly spaces, counted before trimming",
         {{"limit", 10}, {"text", mostly_spaces + " "}},
         history_invalid("query is too long")},
        {"the text fails before a bad cursor",
         {{"limit", 10}, {"text", mostly_spaces + " "}, {"after", cursor(1, 0)}},
         history_invalid("query is too long")},
        {"a cursor at id 0",
         {{"limit", 10}, {"after", cursor(1000, 0)}},
         history_invalid("cursor")},
        {"a negative cursor id",
         {{"limit", 10}, {"after", cursor(1000, -3)}},
         history_invalid("cursor")},
        {"a cursor naming no play, any startedAt",
         {{"limit", 10}, {"after", cursor(-9, 999)}},
         nullptr},
        {"keys the request does not name are ignored", {{"limit", 10}, {"sort", "asc"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto answer = call("history_page", {{"args", c.args}});
        if (c.error.is_null()) {
            EXPECT_TRUE(answer.resolved) << answer.value;
        } else {
            EXPECT_FALSE(answer.resolved);
            EXPECT_EQ(answer.value, c.error);
        }
    }
    struct Refusal {
        const char* reason;
        json args;
    };
    // Here the request cannot be read into its expected shape, which gives the framework's string
    // instead of a coded error. Compare limit 0 above, which has the right type and gets "Invalid
    // argument: limit".
    const Refusal refusals[] = {
        {"no limit", json::object()},
        {"a null limit", {{"limit", nullptr}}},
        {"a limit that is text", {{"limit", "10"}}},
        {"a cursor without its id", {{"limit", 10}, {"after", {{"startedAt", 5}}}}},
        {"a cursor without its start", {{"limit", 10}, {"after", {{"eventId", 5}}}}},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.reason);
        auto answer = call("history_page", {{"args", r.args}});
        EXPECT_TRUE(answer.plain_rejection) << answer.value;
    }
}

TEST_F(HistoryPages, PagesHoldTheMatchingPlaysNewestFirst) {
    struct Case {
        const char* reason;
        json args;
        std::vector<std::int64_t> events;
        std::vector<std::int64_t> tracks;
        // A page with as many plays as its limit carries the position of its last play, even when
        // nothing follows. A shorter page answers null, which ends the paging.
        json next;
    };
    const std::vector<std::int64_t> all_present = {abba,    etude,      percent,
                                                   hundred, underscore, lookalike};
    // The range 5000 to 8500 shows several rules at once: play 11 at exactly 8500 is out, 5 and 6
    // at exactly 5000 are in, and 7 and 8 lie inside but belong to hidden tracks, leaving 9, 6, 5.
    // After the cursor (5000, 6), play 5 still follows because its time is equal and its id lower.
    const Case cases[] = {
        {"everything present, missing and offline tracks left out, each track once by id",
         {{"limit", 100}},
         {10, 12, 11, 9, 6, 5, 4, 3, 2, 1},
         all_present,
         nullptr},
        {"a blank text is no filter",
         {{"limit", 100}, {"text", " \t "}},
         {10, 12, 11, 9, 6, 5, 4, 3, 2, 1},
         all_present,
         nullptr},
        {"the lower bound is in, the upper bound out",
         {{"limit", 100}, {"sinceMs", 5000}, {"untilMs", 8500}},
         {9, 6, 5},
         {abba, underscore, lookalike},
         nullptr},
        {"the text is trimmed and matches ASCII letters in any case",
         {{"limit", 100}, {"text", " abba "}},
         {10, 12, 11, 9, 1},
         {abba},
         nullptr},
        {"a small é does not find a capital É", {{"limit", 100}, {"text", "é"}}, {}, {}, nullptr},
        {"the same accented letter in the same case does",
         {{"limit", 100}, {"text", "Ét"}},
         {2},
         {etude},
         nullptr},
        {"a percent sign matches only itself",
         {{"limit", 100}, {"text", "100%"}},
         {3},
         {percent},
         nullptr},
        {"an underscore matches only itself",
         {{"limit", 100}, {"text", "_"}},
         {5},
         {underscore},
         nullptr},
        {"the album title is searched too",
         {{"limit", 100}, {"text", "hits"}},
         {4, 3},
         {percent, hundred},
         nullptr},
        {"a full page carries the cursor of its last play",
         {{"limit", 3}},
         {10, 12, 11},
         {abba},
         cursor(8500, 11)},
        {"the cursor continues below its position",
         {{"limit", 3}, {"after", cursor(8500, 11)}},
         {9, 6, 5},
         {abba, underscore, lookalike},
         cursor(5000, 5)},
        {"a page may end between two plays of one millisecond",
         {{"limit", 1}, {"after", cursor(8000, 9)}},
         {6},
         {lookalike},
         cursor(5000, 6)},
        {"and the next one continues with the other",
         {{"limit", 1}, {"after", cursor(5000, 6)}},
         {5},
         {underscore},
         cursor(5000, 5)},
        {"a page of exactly the matching plays still carries a cursor",
         {{"limit", 5}, {"text", "ABBA"}},
         {10, 12, 11, 9, 1},
         {abba},
         cursor(1000, 1)},
        {"which leads to an empty last page",
         {{"limit", 5}, {"text", "ABBA"}, {"after", cursor(1000, 1)}},
         {},
         {},
         nullptr},
        {"a cursor naming no play continues at its position",
         {{"limit", 100}, {"after", cursor(4500, 999)}},
         {4, 3, 2, 1},
         {abba, etude, percent, hundred},
         nullptr},
        {"a negative upper bound alone leaves nothing",
         {{"limit", 100}, {"untilMs", -1}},
         {},
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto answer = page(c.args);
        EXPECT_EQ(event_ids(answer), c.events);
        auto tracks = c.tracks;
        // Only the expected ids are sorted. The reply's are compared as they come, so the tracks
        // must arrive in ascending id order whatever the order of the plays.
        std::ranges::sort(tracks);
        EXPECT_EQ(track_ids(answer), tracks);
        EXPECT_EQ(answer["next"], c.next);
    }
}

TEST_F(HistoryPages, APlayIsWrittenWithEveryKeyAndNullsForWhatWasNotRecorded) {
    // The upper bound is exclusive, so 1001 is the smallest one that still includes the play at
    // 1000.
    const auto answer = page({{"limit", 2}, {"sinceMs", 0}, {"untilMs", 1001}});
    const json first_play = {{"eventId", 1},     {"trackId", abba},       {"startedAt", 1000},
                             {"playedMs", 1000}, {"completed", true},     {"skipped", false},
                             {"counted", true},  {"sourceKind", "album"}, {"sourceId", 3}};
    // Fatal on a mismatch, because the next line reads element 0.
    ASSERT_EQ(answer["events"].size(), 1U);
    EXPECT_EQ(answer["events"][0], first_play);
    // The play following (8500, 11) is number 9, the skipped one, which was stored without a
    // source.
    const auto skipped = page({{"limit", 1}, {"after", cursor(8500, 11)}});
    EXPECT_EQ(skipped["events"][0]["sourceKind"], nullptr);
    EXPECT_EQ(skipped["events"][0]["skipped"], true);
    EXPECT_EQ(page({{"limit", 1}})["tracks"][0]["title"], "Dancing Queen");
    // Key order has to be read from the raw text. The `json` type sorts its keys and would give
    // events, next, tracks whatever was sent, so the text is parsed again with the type that keeps
    // the order.
    auto raw = host.invoke("history_page", json{{"args", {{"limit", 1}}}});
    ASSERT_TRUE(raw.resolved());
    std::vector<std::string> keys;
    const auto ordered = nlohmann::ordered_json::parse(raw.json);
    for (const auto& [key, value] : ordered.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"events", "tracks", "next"}));
}

TEST_F(HistoryPages, FailingReadsAnswerNoPageAndLogOnce) {
    struct Case {
        const char* reason;
        const char* column;  // of `tracks`, made to raise when read
        json error;
    };
    // The two columns make different reads fail. With the title, the plays themselves can still be
    // read and only their tracks cannot, yet the whole call must fail rather than answer plays
    // without tracks.
    const Case cases[] = {
        {"the history statement reads missing_since", "missing_since",
         history_db_failed("DB_HISTORY_READ_FAILED")},
        {"only the track rows read the title", "title", history_db_failed("DB_FIND_TRACKS_FAILED")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        zuno::testing::fail_reads(sql, "tracks", c.column);
        // A new sink for each case, so the count of one record below covers this failure only.
        zuno::testing::ScopedRecordingSink sink(domain::log::Level::Warn);
        auto answer = call("history_page", {{"args", {{"limit", 10}}}});
        EXPECT_FALSE(answer.resolved);
        EXPECT_EQ(answer.value, c.error);
        EXPECT_EQ(sink->records().size(), 1U);
        // Undoes the failing column for the next round. The view must go first, since it holds the
        // name that the hidden table takes back.
        sql.exec("DROP VIEW tracks; ALTER TABLE tracks_hidden RENAME TO tracks");
    }
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_EQ(event_ids(page({{"limit", 2}})), (std::vector<std::int64_t>{10, 12}));
    EXPECT_TRUE(sink->records().empty()) << "no log line on success";
}

TEST_F(HistoryLibrary, PagingWhilePlaysGoAndComeBackBelowTheCursorListsEachOnce) {
    const auto a = library.add({"A", "X", "Y"});
    const auto b = library.add({"B", "X", "Y"});
    // 60 plays, every third pair in one millisecond.
    for (std::int64_t id = 1; id <= 60; ++id) {
        // Integer division puts ids 3, 4 and 5 at 10'100, ids 1 and 2 at 10'000, and 60 alone at
        // 12'000. Time never falls as the id rises, so newest first is simply descending id, and
        // pages of 7 can end among equal times.
        play(id, id % 2 == 0 ? a : b, 10'000 + (id / 3) * 100);
    }
    std::vector<std::int64_t> listed;
    std::vector<std::int64_t> removed;
    json after = nullptr;
    for (int round = 0;; ++round) {
        json args = {{"limit", 7}};
        // The first request leaves the key out; later ones pass back the previous reply's `next`
        // unchanged.
        if (!after.is_null()) {
            args["after"] = after;
        }
        const auto answer = page(args);
        for (const auto id : event_ids(answer)) {
            listed.push_back(id);
        }
        after = answer["next"];
        if (after.is_null()) {
            break;
        }
        // Below the cursor: forget an older play, and put back one forgotten earlier.
        const std::int64_t below = after["eventId"].get<std::int64_t>() - 10 - round;
        if (below >= 1 && sql.one("SELECT COUNT(*) FROM play_events WHERE id = " +
                                  std::to_string(below)) == "1") {
            EXPECT_EQ(call("history_remove", {{"eventIds", {below}}}).scopes,
                      std::vector<std::string>{"history"});
            removed.push_back(below);
        }
        // Waits for a second removal before putting the oldest one back, so one play is always
        // still gone. Play 44 returns while the cursor is at 47, in time for the third page to
        // list it.
        if (removed.size() > 1) {
            const auto back = removed.front();
            removed.erase(removed.begin());
            play(back, back % 2 == 0 ? a : b, 10'000 + (back / 3) * 100);
        }
    }
    std::vector<std::int64_t> expected;
    // Read after the paging has ended. Since plays changed only below the cursor, the final table
    // is exactly what the pages should have listed.
    for (const auto& row :
         sql.rows("SELECT id FROM play_events ORDER BY started_at DESC, id DESC")) {
        expected.push_back(std::stoll(row));
    }
    EXPECT_EQ(listed, expected) << "no gap, no duplicate";
    // Guards the test itself: play 4 is removed last and never put back, so 59 plays remain. With
    // 60 the removals would have had no lasting effect.
    EXPECT_LT(expected.size(), 60U) << "some plays stayed forgotten";
}

TEST_F(HistoryLibrary, RemovalChecksTheListBeforeTouchingAnything) {
    const auto track = library.add({"A", "X", "Y"});
    for (std::int64_t id = 1; id <= 10; ++id) {
        play(id, track, id * 1000);
    }
    // Ids 100 to 5,099, the largest list accepted, none of which matches the plays 1 to 10.
    std::vector<std::int64_t> at_cap(5'000);
    for (std::size_t i = 0; i < at_cap.size(); ++i) {
        at_cap[i] = static_cast<std::int64_t>(i) + 100;
    }
    auto over_cap = at_cap;
    over_cap.push_back(0);
    struct Case {
        const char* reason;
        json ids;
        json reply;
        std::vector<std::string> scopes;
        std::string left;  // plays left afterwards
    };
    // The cases share one database and depend on their order: {3, 3} removes play 3, and the last
    // case needs it gone already. In {5, 0, 7} the count stays at 10, so the whole list is checked
    // before the valid 5 is deleted.
    const Case cases[] = {
        {"an empty list answers at once", json::array(), nullptr, {}, "10"},
        {"5,001 ids fail on the count, before the 0 among them",
         over_cap,
         history_invalid("too many plays"),
         {},
         "10"},
        {"5 before the 0 stays too", {5, 0, 7}, history_invalid("play id"), {}, "10"},
        {"a negative id", {-1}, history_invalid("play id"), {}, "10"},
        {"5,000 ids naming no play: no event", at_cap, nullptr, {}, "10"},
        {"an id twice goes once, with one event", {3, 3}, nullptr, {"history"}, "9"},
        {"an id already gone: no event", {3}, nullptr, {}, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto answer = call("history_remove", {{"eventIds", c.ids}});
        if (c.reply.is_null()) {
            EXPECT_TRUE(answer.resolved) << answer.value;
            EXPECT_EQ(answer.value, nullptr);
        } else {
            EXPECT_EQ(answer.value, c.reply);
        }
        // An event is expected only when a play really went, and one per call however many ids
        // were named.
        EXPECT_EQ(answer.scopes, c.scopes);
        EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events"), c.left);
    }
    // A fractional id and a missing list fail while the request is being read, so they give the
    // framework's refusal rather than "play id".
    EXPECT_TRUE(call("history_remove", {{"eventIds", {1.5}}}).plain_rejection);
    EXPECT_TRUE(call("history_remove", json::object()).plain_rejection);
}

TEST_F(HistoryLibrary, TheStatisticsFollowEveryRemovalAndTheClear) {
    const auto only = library.add({"Only", "X", "Y"});
    const auto skipper = library.add({"Skipper", "X", "Y"});
    const auto regular = library.add({"Regular", "X", "Y"});
    play(1, only, 1000);
    play(2, skipper, 1500, "counted");
    play(3, skipper, 2500, "skipped");
    play(4, regular, 3000);
    play(5, regular, 4000, "partial");
    play(6, regular, 5000);
    struct Case {
        const char* reason;
        std::vector<std::int64_t> ids;
        std::int64_t track;
        std::string before;
        std::string after;
    };
    // Each case uses its own track, so an earlier removal does not disturb a later `before`. For
    // the last, counted plays stand at 3000 and 5000 with a partial one at 4000; removing the
    // newest must give 3000. The skipped play at 2500 likewise never set the last play, which
    // stays at 1500.
    const Case cases[] = {
        {"the only counted play: zeros, never played", {1}, only, "1|0|1000", "0|0|null"},
        {"a skipped play lowers the skips only", {3}, skipper, "1|1|1500", "1|0|1500"},
        {"the newest counted play: the last play moves back past a partial one",
         {6},
         regular,
         "2|0|5000",
         "1|0|3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(stats(c.track), c.before);
        EXPECT_EQ(call("history_remove", {{"eventIds", c.ids}}).scopes,
                  std::vector<std::string>{"history"});
        EXPECT_EQ(stats(c.track), c.after);
    }
    EXPECT_EQ(call("history_clear").scopes, std::vector<std::string>{"history"});
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events"), "0");
    // The first track had already lost its only play before the clear, and its row must still read
    // as zeros instead of vanishing.
    for (const auto track : {only, skipper, regular}) {
        EXPECT_EQ(stats(track), "0|0|null") << "every track that had plays keeps a row of zeros";
    }
    const auto again = call("history_clear");
    EXPECT_TRUE(again.resolved);
    EXPECT_EQ(again.value, nullptr);
    EXPECT_TRUE(again.scopes.empty()) << "an empty history: nothing went, no event";
}

TEST_F(HistoryLibrary, AFailedRemovalOrClearLeavesEveryPlay) {
    const auto track = library.add({"A", "X", "Y"});
    for (std::int64_t id = 1; id <= 6; ++id) {
        play(id, track, id * 1000);
    }
    // The third delete of the removal raises, after two went inside its transaction.
    sql.exec(
        "CREATE TRIGGER fail_third_delete BEFORE DELETE ON play_events WHEN OLD.id = 3 "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    auto removal = call("history_remove", {{"eventIds", {1, 2, 3, 4}}});
    EXPECT_EQ(removal.value, history_db_failed("DB_HISTORY_WRITE_FAILED"));
    EXPECT_TRUE(removal.scopes.empty());
    // The trigger is still in place, so clearing meets play 3 as well and fails with the same
    // code.
    auto clear = call("history_clear");
    EXPECT_EQ(clear.value, history_db_failed("DB_HISTORY_WRITE_FAILED"));
    EXPECT_TRUE(clear.scopes.empty());
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events"), "6");
    // The statistics must return with the plays: a rollback that missed the triggers' work would
    // show fewer than 6 plays here.
    EXPECT_EQ(stats(track), "6|0|6000");
}

}  // namespace
}  // namespace zuno::core::ipc
