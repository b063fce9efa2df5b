// label_assign and label_usage through the headless host over a real library.db built by the
// shared builder: the order of the checks, what is counted, albums against tracks, and real
// failures of the write and the read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Counts from 1, so no id is 0, and a count of 0 gives an empty list. In a fresh library the first
// three ids are also those of the fixture's tracks, as the expected links show.
std::vector<std::int64_t> ids_up_to(std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 1; i <= count; ++i) {
        ids.push_back(i);
    }
    return ids;
}

// A braced list of numbers passed here becomes a JSON array, so {2} arrives as [2].
json assign_args(const std::string& target, const json& ids, const json& add, const json& remove) {
    return {{"target", target}, {"ids", ids}, {"add", add}, {"remove", remove}};
}

// Tests send commands through the host and check the result with their own SQL on the same
// database. Two tracks share the album First and the third is on Second, so an album label can
// reach some tracks and not others. The label ids run against their positions (5 is at position 0,
// 2 at position 1), which lets a test tell an order by id from an order by position.
class LabelAssignment : public CatalogLibrary {
  protected:
    LabelAssignment() {
        ipc::register_collection_commands(host().router());
        one = library().add(TrackSpec("One", "Ana", "First"));
        two = library().add(TrackSpec("Two", "Ana", "First"));
        three = library().add(TrackSpec("Three", "Bo", "Second"));
        first_album =
            std::stoll(sql().one("SELECT album_id FROM tracks WHERE id = " + std::to_string(one)));
        sql().exec(
            "INSERT INTO labels (id, name, color, position, created_at) VALUES "
            "(5, 'Late', 'red', 0, 1), (2, 'Early', 'blue', 1, 1), (9, 'Other', 'gray', 2, 1)");
    }

    // One command's outcome in a form that compares with a single equality, whether it succeeded
    // or failed.
    struct Answer {
        json value;  // the reply, or the wire error's {code, message}
        bool failed = false;
        std::vector<std::string> scopes;  // of the collections:changed events
    };
    Answer call(const std::string& command, const json& args) {
        // Drops the events of earlier calls, so scopes holds only what this command sent.
        host().clear_events();
        auto outcome = host().invoke(command, args);
        Answer answer;
        answer.failed = !outcome.resolved();
        answer.value = outcome.value();
        // An error is cut down to its code and message, so other fields in it cannot upset a
        // comparison. A value that is not an object is left as it came and shows up in the failure
        // output.
        if (answer.failed && answer.value.is_object()) {
            answer.value =
                json{{"code", answer.value["code"]}, {"message", answer.value["message"]}};
        }
        for (const auto& event : host().events()) {
            // An event of another name fails the test at this point, whichever test made the call.
            EXPECT_EQ(event.name, "collections:changed");
            answer.scopes.push_back(json::parse(event.json)["scope"]);
        }
        return answer;
    }
    // Each row reads "label|track", so "2|1" is label 2 on track 1. The ORDER BY fixes the order
    // for comparing whole lists.
    std::vector<std::string> track_links() {
        return sql().rows(
            "SELECT label_id, track_id FROM label_tracks ORDER BY label_id, track_id");
    }

    std::int64_t one = 0, two = 0, three = 0, first_album = 0;
};

json invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"}, {"message", "Invalid argument: " + label}};
}

TEST_F(LabelAssignment, ChecksComeInOrderAndBeforeAnyDatabaseWork) {
    // This list breaks two rules at once: it is one id too long and its fourth id is 0. The reply
    // names the count, which shows that the count is checked before the single ids.
    auto over = ids_up_to(50'001);
    over[3] = 0;
    const auto hundred = ids_up_to(100);
    const auto hundred_one = ids_up_to(101);
    struct Row {
        const char* reason;
        const char* command;
        json args;
        json reply;
    };
    // Spelled json::array() because empty braces would make a JSON null, not an empty list.
    const json none = json::array();
    // The rows run in order on one library and build on each other. The first puts label 2 on
    // tracks 1 to 3. The fourth offers labels 1 to 100 to track one: of these 2, 5 and 9 exist and
    // 2 is already there, so the answer is 2. Moving a row changes the numbers expected after it.
    const Row rows[] = {
        {"50,000 ids pass: the three tracks the library holds get the label", "label_assign",
         assign_args("track", ids_up_to(50'000), {2}, none), 3},
        {"50,001 ids are refused by count, a 0 among them included", "label_assign",
         assign_args("track", over, {2}, none), invalid("too many ids")},
        {"an id of 0 is refused even with nothing to add or remove", "label_assign",
         assign_args("track", {1, 0}, none, none), invalid("id")},
        {"100 label ids pass (the unknown ones change nothing)", "label_assign",
         assign_args("track", {one}, hundred, none), 2},
        {"101 label ids are refused", "label_assign",
         assign_args("track", {one}, hundred_one, none), invalid("label ids")},
        {"a 0 in remove is refused, after a valid add", "label_assign",
         assign_args("track", {one}, {2}, {5, 0}), invalid("label ids")},
        {"an empty id list answers 0 at once", "label_assign", assign_args("track", none, {2}, {5}),
         0},
        {"usage checks its ids the same way", "label_usage",
         json{{"target", "track"}, {"ids", over}}, invalid("too many ids")},
        {"usage of no ids is an empty list", "label_usage",
         json{{"target", "album"}, {"ids", none}}, none},
    };
    for (const auto& row : rows) {
        const auto answer = call(row.command, row.args);
        EXPECT_EQ(answer.value, row.reply) << row.reason;
    }
    // The link 5|1 is the telling one: the refused call with {5, 0} in remove would have taken it
    // off had it deleted before checking the whole list.
    EXPECT_EQ(track_links(), (std::vector<std::string>{"2|1", "2|2", "2|3", "5|1", "9|1"}))
        << "only the accepted calls wrote";
}

// Every row starts from the links the row before it left, so links is the state of the whole table
// after that call and the order of the rows matters.
TEST_F(LabelAssignment, CountsOnlyRealChangesAndAnnouncesThem) {
    struct Row {
        const char* reason;
        json args;
        std::int64_t changed;
        std::vector<std::string> links;
    };
    const json none = json::array();
    sql().exec("INSERT INTO label_tracks (label_id, track_id) VALUES (2, " + std::to_string(one) +
               ")");
    // In the row with label 9 in both lists, tracks one and two each gain a row and lose it again:
    // 2 inserted plus 2 deleted makes 4, and the unknown 404 adds nothing. The table ends as it
    // began, yet the count is above 0.
    const Row rows[] = {
        {"three tracks, one already labelled: two rows",
         assign_args("track", {one, two, three}, {2}, none),
         2,
         {"2|1", "2|2", "2|3"}},
        {"already on all of them: nothing",
         assign_args("track", {one, two, three}, {2}, none),
         0,
         {"2|1", "2|2", "2|3"}},
        {"unknown labels and unknown tracks: nothing, and no error",
         assign_args("track", {404, 405}, {2, 77}, none),
         0,
         {"2|1", "2|2", "2|3"}},
        {"a label in add and remove ends off every item, two per existing item",
         assign_args("track", {one, two, 404}, {9}, {9}),
         4,
         {"2|1", "2|2", "2|3"}},
        {"removing counts the rows taken off",
         assign_args("track", {one, three}, none, {2}),
         2,
         {"2|2"}},
    };
    for (const auto& row : rows) {
        const auto answer = call("label_assign", row.args);
        EXPECT_EQ(answer.value, row.changed) << row.reason;
        // The event follows the count, not the final state: the call that adds and removes label 9
        // is announced although the links look the same, and a call that changes nothing stays
        // silent.
        EXPECT_EQ(answer.scopes,
                  row.changed > 0 ? std::vector<std::string>{"labels"} : std::vector<std::string>{})
            << row.reason;
        EXPECT_EQ(track_links(), row.links) << row.reason;
    }
}

TEST_F(LabelAssignment, AnAlbumLabelIsOneRowThatTrackListsFollowButUsageDoesNot) {
    const auto labelled =
        call("label_assign", assign_args("album", {first_album}, {5}, json::array()));
    // One row is written although the album has two tracks.
    EXPECT_EQ(labelled.value, 1);
    EXPECT_EQ(sql().rows("SELECT label_id, album_id FROM label_albums"),
              std::vector<std::string>{"5|" + std::to_string(first_album)});
    EXPECT_TRUE(track_links().empty()) << "no track rows for an album label";

    // Usage for tracks looks only at labels set on the tracks themselves, so a label that comes
    // through the album gives an empty list here.
    EXPECT_EQ(call("label_usage", json{{"target", "track"}, {"ids", {one, two}}}).value,
              json::array())
        << "the album's label is not on its tracks themselves";
    EXPECT_EQ(call("label_usage", json{{"target", "album"}, {"ids", {first_album}}}).value,
              json::parse(R"([{"labelId":5,"count":1}])"));

    // Filters on label 5, which at this point is only on the album. Tracks One and Two can match
    // only through it, and Three, on the other album, must stay out.
    json filter{{"liked", false}, {"lossless", false}, {"labelIds", {5}}, {"missing", "include"}};
    auto page = host().invoke("tracks_page", json{{"args",
                                                   {{"filter", filter},
                                                    {"sort", "title"},
                                                    {"dir", "asc"},
                                                    {"offset", 0},
                                                    {"limit", 50}}}});
    ASSERT_TRUE(page.resolved()) << page.json;
    std::vector<std::string> titles;
    const auto listed = page.value();
    for (const auto& row : listed["rows"]) {
        titles.push_back(row["title"]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two"})) << "the track list follows it";

    // The remove has no row for track one to delete, so it counts 0, and with nothing changed no
    // event is sent.
    const auto removed = call("label_assign", assign_args("track", {one}, json::array(), {5}));
    EXPECT_EQ(removed.value, 0) << "a track carrying it through its album has nothing to remove";
    EXPECT_TRUE(removed.scopes.empty());
}

// The ids hold track two twice and an unknown 404. Label 2 is on track two alone and counts 1;
// label 5 is on one and two and counts 2. Counting the repeated id again would give 2 and 3.
TEST_F(LabelAssignment, UsageCountsDistinctIdsByLabelId) {
    sql().exec("INSERT INTO label_tracks (label_id, track_id) VALUES (5, " + std::to_string(one) +
               "), (5, " + std::to_string(two) + "), (2, " + std::to_string(two) + ")");
    const auto usage =
        call("label_usage", json{{"target", "track"}, {"ids", {two, one, two, 404}}});
    EXPECT_EQ(usage.value, json::parse(R"([{"labelId":2,"count":1},{"labelId":5,"count":2}])"))
        << "an id twice counts once, and label 2 (listed after 5) comes first by id";
    EXPECT_TRUE(usage.scopes.empty());
}

TEST_F(LabelAssignment, AFailedWriteLeavesNothingAndAFailedReadSaysSo) {
    // The insert's rows land, then the delete fails: the whole call rolls back.
    zuno::testing::fail_writes(sql(), "label_tracks", "DELETE");
    // Only deletes are made to fail, so this insert still lands. It gives the call below a row of
    // label 5 to remove.
    sql().exec("INSERT INTO label_tracks (label_id, track_id) VALUES (5, " + std::to_string(one) +
               ")");
    const auto failed = call("label_assign", assign_args("track", {one, two}, {2}, {5}));
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.value,
              (json{{"code", "DB_LABELS_WRITE_FAILED"},
                    {"message", "database operation failed (DB_LABELS_WRITE_FAILED)"}}));
    EXPECT_TRUE(failed.scopes.empty());
    // Label 2 was to go on tracks one and two. Finding only the old 5|1 shows that both inserts
    // were undone along with the failed delete.
    EXPECT_EQ(track_links(), std::vector<std::string>{"5|1"}) << "the inserted rows went too";

    // Set up last, because track_links() reads label_id from this same table and the checks above
    // still needed it.
    zuno::testing::fail_reads(sql(), "label_tracks", "label_id");
    const auto unread = call("label_usage", json{{"target", "track"}, {"ids", {one}}});
    EXPECT_TRUE(unread.failed);
    EXPECT_EQ(unread.value,
              (json{{"code", "DB_LABELS_READ_FAILED"},
                    {"message", "database operation failed (DB_LABELS_READ_FAILED)"}}));
}

}  // namespace
}  // namespace zuno::core::catalog
