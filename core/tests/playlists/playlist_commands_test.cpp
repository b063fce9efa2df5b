// The first playlist commands through the headless host over a real library.db: the checks in
// their order before any statement, what is stored and answered, one `collections:changed`
// (playlists) per change and none per failure; failures are real SQL failures.
#include <gtest/gtest.h>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Each test sends commands by name with JSON arguments through the router and compares the answer
// or refusal, the rows left in the database and the events sent. The fixture puts its own
// playlists state, with a clock the tests set, into the host's AppState before registering the
// commands. Rows the commands would refuse or could not produce are written by direct SQL, which
// announces nothing. The last two tests also switch the state's `summaries` pointer between null
// and the blocking pool, and expect the same list both ways.
constexpr std::int64_t kCommandNow = 1'700'000'000'000;

// Tests lean on two helpers that consume what they read: `changes()` empties the event queue, and
// `statements()` is checked after each refused command. A test that skips `changes()` after a
// change carries that event into its next count.
class PlaylistCommands : public catalog::CatalogLibrary {
  protected:
    PlaylistCommands() {
        auto state = host().app().states().find<ipc::AppState>();
        // The clock captures the fixture and reads `now_` at each call, so `set_now()` takes
        // effect for the next command without rebuilding the state. `now_` already has its value
        // here, because member initializers run before the constructor body.
        state->playlists = make_playlists_state(catalog().store, [this] { return now_; });
        ipc::register_playlist_commands(host().router());
        // The result is dropped on purpose: the call is made for its effect, so that statements
        // run during setup are not charged to the first command a test checks.
        statements();
    }
    void set_now(std::int64_t now) { now_ = now; }

    // Runs a command that must succeed. EXPECT does not stop the test, so after a refusal the
    // caller gets a JSON null; the recorded failure tells that apart from a command whose real
    // answer is null.
    json answer(const std::string& command, const json& args = json::object()) {
        auto outcome = host().invoke(command, args);
        EXPECT_TRUE(outcome.resolved()) << command << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    // The refusal's code and message.
    std::pair<std::string, std::string> refusal(const std::string& command, const json& args) {
        auto outcome = host().invoke(command, args);
        EXPECT_FALSE(outcome.resolved()) << command << ": " << outcome.json;
        // The failed expectation above lets the test go on, and a successful answer has no error
        // object to take apart, so an empty pair is returned. It matches none of the expected
        // refusals.
        if (outcome.resolved()) {
            return {};
        }
        const auto error = json::parse(outcome.json);
        return {error.value("code", ""), error.value("message", "")};
    }
    // The `collections:changed` events since the last call; each must say playlists.
    std::size_t changes() {
        std::size_t count = 0;
        for (const auto& event : host().take_events()) {
            if (event.name == "collections:changed") {
                // The extra parentheses are needed: the preprocessor does not see braces as
                // grouping, so the comma inside them would split the macro's arguments.
                EXPECT_EQ(json::parse(event.json), (json{{"scope", "playlists"}}));
                ++count;
            }
        }
        return count;
    }
    // Inserts a row without going through the commands, so no event is sent and no name check
    // applies. The times 5 and 6 are far from `kCommandNow`, so a time written by a command stands
    // out. Every row gets position 1.
    std::int64_t playlist(const std::string& name) {
        sql().exec("INSERT INTO playlists (name, position, created_at, updated_at) VALUES (" +
                   zuno::testing::sql_quote(name) + ", 1, 5, 6)");
        // Must be read straight after the insert, on the same connection, since another insert
        // there would replace it.
        return sql().last_insert_rowid();
    }
    // SQL NULL comes back as the text NULL, which keeps it apart from an empty string. The name
    // goes into the statement as an identifier, unquoted, so it has to be a real column name of
    // playlists.
    std::string column(std::int64_t playlist, const std::string& name) {
        return sql().one("SELECT IFNULL(" + name +
                         ", 'NULL') FROM playlists WHERE id = " + std::to_string(playlist));
    }

  private:
    std::int64_t now_ = kCommandNow;
};

const std::string kInvalid = "IPC_INVALID_ARGUMENT";

TEST_F(PlaylistCommands, CreateAnswersTheNewPlaylist) {
    const auto present = library().add(TrackSpec("here"));
    TrackSpec gone_spec("gone");
    gone_spec.missing = true;
    const auto gone = library().add(gone_spec);
    // Set before the command runs because the answer adds up durations: three kept entries of 1000
    // ms give 3000, with the repeated track counted twice and the missing one included.
    sql().exec("UPDATE tracks SET duration_ms = 1000");
    const auto made = answer("playlist_create", {{"name", "  Road  trip\t"},
                                                 {"description", "Two\nlines"},
                                                 {"trackIds", {present, 999, gone, present}}});
    // The id is not known beforehand, so it is copied from the answer; the `playlist_get` further
    // down shows that it leads to this playlist. Of the four ids sent, 999 matches no track, which
    // leaves three entries, one of them unavailable.
    EXPECT_EQ(made, (json{{"id", made["id"]},
                          {"name", "Road  trip"},
                          {"description", "Twolines"},
                          {"smart", false},
                          {"snapshot", false},
                          {"folderId", nullptr},
                          {"pinned", false},
                          {"trackCount", 3},
                          {"unavailableCount", 1},
                          {"durationMs", 3000},
                          {"coverHashes", json::array()},
                          {"createdAt", kCommandNow},
                          {"updatedAt", kCommandNow}}))
        << "the inner blanks stay, the tab and the ends go; the line break leaves nothing; the "
           "unknown id is skipped, the repeat and the missing track are kept";
    EXPECT_EQ(changes(), 1u);
    const auto empty = answer("playlist_create", {{"name", "Empty"}, {"trackIds", json::array()}});
    EXPECT_EQ(empty["trackCount"], 0);
    EXPECT_EQ(empty["description"], nullptr) << "an absent description is null";
    EXPECT_EQ(changes(), 1u);
    const auto listed = answer("playlist_list");
    // ASSERT stops the test here, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], made);
    EXPECT_EQ(listed[1]["name"], "Empty") << "a new playlist is listed last";
    EXPECT_EQ(answer("playlist_get", {{"id", made["id"]}}), made);
    EXPECT_EQ(changes(), 0u) << "reads emit nothing";
}

TEST_F(PlaylistCommands, ChecksInOrderBeforeAnyStatement) {
    // All blanks, so cleaning would leave an empty name and the other message. Getting "too long"
    // shows that the length is measured on the raw text first. `desc_2001` does the same for
    // descriptions.
    const std::string long_name(401, ' ');
    const std::string name_101(101, 'n');
    const std::string desc_501(501, 'd');
    const std::string desc_2001(2001, ' ');
    // Every id is a valid 1, so only their number can be refused. Parentheses matter: with braces
    // the JSON library would wrap the list in another array.
    const json too_many(std::vector<std::int64_t>(50'001, 1));
    // Cases with two faults pin the order of the checks: the message must name the earlier one.
    // For example, an empty name with a 2001-character description is answered with the name's
    // message.
    const struct {
        const char* why;
        const char* command;
        json args;
        std::string message;
    } cases[] = {
        {"401 characters as received, before any cleaning",
         "playlist_create",
         {{"name", long_name}, {"trackIds", {0}}},
         "Invalid argument: playlist name is too long"},
        {"only blanks and invisible characters",
         "playlist_create",
         {{"name", " \t\u200b "}, {"trackIds", json::array()}},
         "Invalid argument: playlist name"},
        {"101 characters after trimming",
         "playlist_create",
         {{"name", " " + name_101 + " "}, {"trackIds", json::array()}},
         "Invalid argument: playlist name"},
        {"the name comes before the description",
         "playlist_create",
         {{"name", ""}, {"description", desc_2001}, {"trackIds", json::array()}},
         "Invalid argument: playlist name"},
        {"a description of 2001 characters, whatever cleaning would leave",
         "playlist_create",
         {{"name", "n"}, {"description", desc_2001}, {"trackIds", json::array()}},
         "Invalid argument: description is too long"},
        {"a description of 501 characters after cleaning",
         "playlist_create",
         {{"name", "n"}, {"description", " " + desc_501 + "\n"}, {"trackIds", json::array()}},
         "Invalid argument: description"},
        {"the description comes before the ids",
         "playlist_create",
         {{"name", "n"}, {"description", desc_501}, {"trackIds", {0}}},
         "Invalid argument: description"},
        {"50,001 ids, all valid",
         "playlist_create",
         {{"name", "n"}, {"trackIds", too_many}},
         "Invalid argument: too many ids"},
        {"a 0 among valid ids",
         "playlist_create",
         {{"name", "n"}, {"trackIds", {1, 0, 2}}},
         "Invalid argument: id"},
        {"get of 0", "playlist_get", {{"id", 0}}, "Invalid argument: playlist id"},
        {"get of a negative id", "playlist_get", {{"id", -4}}, "Invalid argument: playlist id"},
        {"the id comes before the name",
         "playlist_rename",
         {{"id", 0}, {"name", ""}},
         "Invalid argument: playlist id"},
        {"rename with a blank name",
         "playlist_rename",
         {{"id", 3}, {"name", "  "}},
         "Invalid argument: playlist name"},
        {"describe with id 0",
         "playlist_set_description",
         {{"id", 0}, {"description", "x"}},
         "Invalid argument: playlist id"},
        {"describe with 501 characters",
         "playlist_set_description",
         {{"id", 3}, {"description", desc_501}},
         "Invalid argument: description"},
    };
    // The table is empty, yet the cases with id 3 must answer an invalid argument and not a
    // missing playlist: the arguments are judged before the playlist is looked up.
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args), std::make_pair(kInvalid, c.message)) << c.why;
        EXPECT_TRUE(statements().empty()) << c.why << ": no statement";
    }
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "0");
}

TEST_F(PlaylistCommands, RenameAndDescribe) {
    const auto id = playlist("Old");
    // The row starts with an `updated_at` of 6, so the value checked below can only come from the
    // command's clock.
    set_now(kCommandNow + 5);
    EXPECT_EQ(answer("playlist_rename", {{"id", id}, {"name", " New  name "}}), nullptr);
    EXPECT_EQ(column(id, "name"), "New  name");
    EXPECT_EQ(column(id, "updated_at"), std::to_string(kCommandNow + 5));
    EXPECT_EQ(changes(), 1u);
    // The clock moves again so that a rename to the same text can be seen: had the command skipped
    // the write, the time would stay at +5.
    set_now(kCommandNow + 6);
    answer("playlist_rename", {{"id", id}, {"name", "New  name"}});
    EXPECT_EQ(column(id, "updated_at"), std::to_string(kCommandNow + 6))
        << "the same text again is still a change";
    EXPECT_EQ(changes(), 1u);

    answer("playlist_set_description", {{"id", id}, {"description", " Late\r\nnight "}});
    EXPECT_EQ(column(id, "description"), "Latenight");
    EXPECT_EQ(changes(), 1u);
    const struct {
        const char* why;
        json args;
    } clears[] = {
        {"an absent description", {{"id", id}}},
        {"null", {{"id", id}, {"description", nullptr}}},
        {"the empty text", {{"id", id}, {"description", ""}}},
        {"blanks", {{"id", id}, {"description", " \t "}}},
    };
    for (const auto& c : clears) {
        // Puts a text back before each case; otherwise the NULL left by the previous one would
        // hide a command that wrote nothing. Being direct SQL it adds no event, so the count of 1
        // belongs to the command.
        sql().exec("UPDATE playlists SET description = 'x' WHERE id = " + std::to_string(id));
        EXPECT_EQ(answer("playlist_set_description", c.args), nullptr) << c.why;
        EXPECT_EQ(column(id, "description"), "NULL") << c.why;
        EXPECT_EQ(answer("playlist_get", {{"id", id}})["description"], nullptr) << c.why;
        EXPECT_EQ(changes(), 1u) << c.why;
    }
}

TEST_F(PlaylistCommands, ASoftDeletedOrUnknownPlaylistIsNotFound) {
    const auto id = playlist("Hidden");
    sql().exec("UPDATE playlists SET deleted_at = 9 WHERE id = " + std::to_string(id));
    // One pair serves both the soft-deleted row and id 777, which was never stored: a caller
    // cannot tell the two apart.
    const std::pair<std::string, std::string> not_found = {"PLAYLIST_NOT_FOUND",
                                                           "This playlist no longer exists"};
    EXPECT_EQ(refusal("playlist_rename", {{"id", id}, {"name", "x"}}), not_found);
    EXPECT_EQ(refusal("playlist_set_description", {{"id", id}, {"description", "x"}}), not_found);
    EXPECT_EQ(refusal("playlist_get", {{"id", id}}), not_found);
    EXPECT_EQ(refusal("playlist_get", {{"id", 777}}), not_found);
    EXPECT_EQ(answer("playlist_list"), json::array());
    // The refused rename left the hidden row's text alone, which the answers by themselves would
    // not show.
    EXPECT_EQ(column(id, "name"), "Hidden");
    EXPECT_EQ(changes(), 0u);
    sql().exec("UPDATE playlists SET deleted_at = NULL WHERE id = " + std::to_string(id));
    answer("playlist_rename", {{"id", id}, {"name", "Back"}});
    EXPECT_EQ(changes(), 1u) << "once restored it is writable again";
}

// Names are cleaned again on the way out, for rows that did not come through the commands. Both
// names here are therefore written by SQL.
TEST_F(PlaylistCommands, DisplayTextsOfTheAnswer) {
    std::string long_name;
    // The size is in bytes and é takes two in UTF-8, so the loop ends at 250 characters, or 500
    // bytes. `playlist_create` would refuse such a name, as it already refuses 101 characters.
    while (long_name.size() < 500) {
        long_name += "é";
    }
    const auto id = playlist("x");
    sql().exec("UPDATE playlists SET name = " + zuno::testing::sql_quote(long_name) +
               " WHERE id = " + std::to_string(id));
    const auto other = playlist("ab\u202Ecd");
    const auto listed = answer("playlist_list");
    ASSERT_EQ(listed.size(), 2u);
    const std::string cut = listed[0]["name"];
    EXPECT_LE(cut.size(), 400u);
    EXPECT_TRUE(cut.ends_with("…"));
    // The ellipsis is three bytes long in UTF-8; without it, the rest must be an unchanged
    // beginning of the stored name.
    EXPECT_TRUE(long_name.starts_with(cut.substr(0, cut.size() - 3))) << "cut at a boundary";
    EXPECT_EQ(listed[1]["name"], "abcd") << "a right-to-left override is dropped";
    EXPECT_EQ(listed[1]["description"], nullptr);
    EXPECT_EQ(answer("playlist_get", {{"id", other}})["name"], "abcd");
}

TEST_F(PlaylistCommands, TheLimitAndFailuresEmitNothing) {
    // Makes 999 rows and soft-deletes those with an even number: 499 deleted, 500 live. The first
    // create brings the total to 1000 and the next is refused with only 501 live, so soft-deleted
    // playlists count towards the limit.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 999) "
        "INSERT INTO playlists (name, position, created_at, updated_at, deleted_at) "
        "SELECT 'p', k, 1, 1, CASE WHEN k % 2 = 0 THEN 7 END FROM n");
    EXPECT_EQ(answer("playlist_create", {{"name", "1000th"}, {"trackIds", json::array()}})["name"],
              "1000th");
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(refusal("playlist_create", {{"name", "1001st"}, {"trackIds", json::array()}}),
              std::make_pair(std::string("PLAYLIST_LIMIT_REACHED"),
                             std::string("The playlist limit was reached")));
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1000");
}

TEST_F(PlaylistCommands, WriteFailures) {
    const auto track = library().add(TrackSpec("t"));
    const auto id = playlist("Kept");
    // Inserts into playlists still work, so the create gets past its first row and fails on the
    // entry. The count of 1 afterwards is the playlist made above: the new row was undone along
    // with the entry.
    zuno::testing::fail_writes(sql(), "playlist_items", "INSERT");
    zuno::testing::fail_writes(sql(), "playlists", "UPDATE");
    const std::pair<std::string, std::string> failed = {
        "DB_PLAYLISTS_WRITE_FAILED", "database operation failed (DB_PLAYLISTS_WRITE_FAILED)"};
    EXPECT_EQ(refusal("playlist_create", {{"name", "Doomed"}, {"trackIds", {track}}}), failed);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1")
        << "a failure after the row was written leaves no playlist";
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlist_items"), "0");
    EXPECT_EQ(refusal("playlist_rename", {{"id", id}, {"name", "x"}}), failed);
    EXPECT_EQ(refusal("playlist_set_description", {{"id", id}, {"description", "x"}}), failed);
    EXPECT_EQ(changes(), 0u);
}

// The counterpart of a failed write: here the rows are stored and only building the answer fails.
// A refused create therefore does not prove that nothing was saved; the error code tells the two
// apart.
TEST_F(PlaylistCommands, AFailingReadBackKeepsThePlaylistAndEmitsNothing) {
    const auto track = library().add(TrackSpec("t"));
    // The covers of the new playlist's entries cannot be read.
    zuno::testing::fail_reads(sql(), "tracks", "cover_hash");
    const auto refused = refusal("playlist_create", {{"name", "Made"}, {"trackIds", {track}}});
    EXPECT_EQ(refused.first, "DB_PLAYLISTS_READ_FAILED");
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlist_items"), "1") << "the playlist stays";
    EXPECT_EQ(changes(), 0u);
}

TEST_F(PlaylistCommands, SummariesSideBySideAnswerTheSame) {
    std::vector<std::int64_t> tracks;
    for (int i = 0; i < 6; ++i) {
        tracks.push_back(library().add(TrackSpec("t" + std::to_string(i))));
        library().cover(tracks.back(), "c" + std::to_string(i), "#000000");
    }
    // Playlist p gets 1 + p % 6 entries starting at track p % 6, so P0 has one, P5 six and P7 two.
    // Neighbours differ in size and covers, so an answer put in the wrong place shows up in the
    // comparison.
    for (int p = 0; p < 9; ++p) {
        const auto id = playlist("P" + std::to_string(p));
        for (int k = 0; k <= p % 6; ++k) {
            sql().exec(
                "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                "VALUES (" +
                std::to_string(id) + ", " + std::to_string(tracks[(p + k) % 6]) + ", " +
                std::to_string(k) + ", 1)");
        }
    }
    // An empty rule list under "all" matches all six tracks, and the limit cuts them to 3. In a
    // fresh table id 2 is P1, which holds two stored entries, so a count of 3 cannot come from
    // those.
    sql().exec(
        "UPDATE playlists SET kind = 'smart', rules_json = "
        "'{\"version\":1,\"match\":\"all\",\"rules\":[]}', sort_json = "
        "'{\"by\":\"title\",\"dir\":\"desc\",\"limit\":3,\"live\":true}' "
        "WHERE id IN (2, 7)");
    auto state = host().app().states().find<ipc::AppState>()->playlists;
    const auto one_by_one = answer("playlist_list");
    ASSERT_EQ(one_by_one.size(), 9u);
    EXPECT_EQ(one_by_one[1]["trackCount"], 3) << "a live playlist's own limit";
    // With a pool set the summaries are worked out side by side; with null, one after another. The
    // state is shared with the commands, so the switch applies from the next one.
    state->summaries = &host().runtime().blocking();
    // Repeated because tasks on a pool can finish in a different order each time, while the list
    // must keep its order and values.
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(answer("playlist_list"), one_by_one);
    }
    // Reading the entries of two playlists fails: the answer is that failure either way.
    zuno::testing::fail_reads(sql(), "playlist_items", "position", "playlist_id IN (4, 8)");
    const auto side_by_side = refusal("playlist_list", json::object());
    // Back to one by one while the failing reads stay in place, so the two refusals, code and
    // message, are compared under the same conditions.
    state->summaries = nullptr;
    EXPECT_EQ(refusal("playlist_list", json::object()), side_by_side);
    EXPECT_EQ(side_by_side.first, "DB_PLAYLISTS_READ_FAILED");
}

// The list reads the totals of live smart playlists that look at every track together; each
// entry must still be what that playlist's own header answers, alone or side by side.
TEST_F(PlaylistCommands, LiveSmartTotalsReadTogetherAnswerAsEachAlone) {
    // Years run from 1990 to 2001, every third track is flac, and tracks 4 and 5 are the two
    // marked as gone. Five covers are shared among twelve tracks, so covers repeat.
    for (int i = 0; i < 12; ++i) {
        TrackSpec spec("song " + std::to_string(i), "", "", "", 1990 + i, "",
                       i % 3 == 0 ? "flac" : "mp3", i == 4, i == 5);
        const auto id = library().add(spec);
        library().cover(id, "c" + std::to_string(i % 5), "#000000");
    }
    // An ordinary playlist among the smart ones checks that totals read together do not disturb
    // entries that are counted from stored rows.
    const auto manual = playlist("Manual");
    sql().exec("INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (" +
               std::to_string(manual) + ", 1, 1, 1), (" + std::to_string(manual) + ", 5, 2, 1)");
    using domain::Field;
    using domain::Op;
    using domain::Rule;
    using domain::RuleValue;
    // Builds a live rules document, sorted in descending order; without a limit given, the
    // playlist takes every match.
    const auto doc = [](domain::Match match, std::vector<domain::Node> rules, domain::SortBy by,
                        std::optional<std::uint32_t> limit = std::nullopt) {
        domain::SmartRules d;
        d.match = match;
        d.rules = std::move(rules);
        d.sort = {by, domain::SortDirection::Desc, limit, true};
        return d;
    };
    // The documents differ in how they select: one rule, either of two rules, no rule at all, and
    // a rule with a limit. In the last, 1990 to 1995 match, four remain without the two gone
    // tracks, and the limit leaves 2.
    const std::vector<domain::SmartRules> documents = {
        doc(domain::Match::All, {Rule{Field::Year, Op::Gte, RuleValue{std::int64_t{1994}}}},
            domain::SortBy::Year),
        doc(domain::Match::Any,
            {Rule{Field::Title, Op::Contains, RuleValue{std::string("1")}},
             Rule{Field::Lossless, Op::Is, RuleValue{true}}},
            domain::SortBy::Title),
        doc(domain::Match::All, {}, domain::SortBy::Duration),
        doc(domain::Match::All, {Rule{Field::Year, Op::Lt, RuleValue{std::int64_t{1996}}}},
            domain::SortBy::Artist, 2),
    };
    std::vector<std::int64_t> smart;
    for (const auto& rules : documents) {
        const auto texts = store::serialize_stored_rules(rules);
        // Serializing can fail, and the texts are dereferenced just below, so the test has to stop
        // here.
        ASSERT_TRUE(texts);
        const auto id = smart.emplace_back(playlist("Smart"));
        sql().exec("UPDATE playlists SET kind = 'smart', rules_json = " +
                   zuno::testing::sql_quote(texts->rules_json) +
                   ", sort_json = " + zuno::testing::sql_quote(texts->sort_json) +
                   " WHERE id = " + std::to_string(id));
    }
    auto state = host().app().states().find<ipc::AppState>()->playlists;
    // The cast gives both list elements the same type; a bare nullptr next to a pool pointer would
    // leave the list's type undeducible.
    for (auto* pool :
         {static_cast<runtime::BlockingPool*>(nullptr), &host().runtime().blocking()}) {
        state->summaries = pool;
        const auto listed = answer("playlist_list");
        ASSERT_EQ(listed.size(), documents.size() + 1);
        for (const auto& entry : listed) {
            // Compares the entire entry, not just the count, with the header read for that
            // playlist alone under the same pool setting.
            EXPECT_EQ(entry, answer("playlist_get", {{"id", entry["id"]}})) << entry.dump();
            // The first document asks for 1994 or later: tracks 4 to 11 make eight, and without 4
            // and 5 six remain. This fixed number catches an error that the list and the single
            // header would share.
            if (entry["id"] == smart.front()) {
                EXPECT_EQ(entry["trackCount"], 6) << "years 1994 to 2001, two tracks gone";
            }
        }
    }
}

}  // namespace
}  // namespace zuno::core::playlists
