// Likes, ratings and labels, called as the page calls them, on a real library.db. Each table is
// a sequence of calls on one library: the reply, the collections:changed scopes it emitted and,
// where it matters, what the tables hold afterwards.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "helpers/library_sql.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;
using zuno::testing::repeated_text;

// Commands run against a small seeded library, one Step after another, and run() compares each
// reply, its events and, on request, the stored rows. Which comparison applies follows from the
// shape of the expected reply. State carries over from step to step and from one table to the next
// within a test, so the expected rows build on earlier steps and the order of the steps matters.
// Between tables the tests change rows directly through sql, a separate helper on the same
// database file.
struct Step {
    const char* reason;
    const char* command;
    json args;
    // The answer: the value, the wire error's {code, message}, or, with `rejected`, nothing more
    // than the framework's own refusal (a plain text).
    json reply;
    // Leaving this out is still a check: the step must then emit no event.
    std::vector<std::string> scopes = {};  // of the collections:changed events it emitted
    // When this is empty, run() does not query the tables and ignores the rows field.
    std::string sql = {};                  // read afterwards when given
    std::vector<std::string> rows = {};
    // When set, the reply field is not compared, so such steps pass nullptr there.
    bool rejected = false;
};

// The "code" key in these helpers is what makes run() expect a rejection. A reply without it is
// compared as the value of a successful call.
json invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"}, {"message", "Invalid argument: " + label}};
}
json error(const char* code, const char* message) {
    return {{"code", code}, {"message", message}};
}
// The DB_ prefix of the code also decides the severity that run() expects: "high", where the other
// codes get "warning".
json db_failed(const std::string& code) {
    return {{"code", code}, {"message", "database operation failed (" + code + ")"}};
}

// Counts from 1 up to and including count, because the commands refuse ids below 1. The result for
// 3 is 1, 2, 3, and for 0 it is empty.
std::vector<std::int64_t> id_range(std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 1; i <= count; ++i) {
        ids.push_back(i);
    }
    return ids;
}

class CollectionCommands : public ::testing::Test {
  protected:
    CollectionCommands() {
        register_collection_commands(host.router());
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        // The fixture and the AppState hold the same store, so closing its pools from a test also
        // closes them for the commands.
        store = std::make_shared<const store::Store>(opened->store);
        auto state = std::make_shared<AppState>();
        state->store = store;
        host.app().states().manage(state);
        // Tracks 1 and 2 are on album 1 and track 3 is on album 2. Ids such as 40, 99 or 500 in
        // the tests are chosen to lie outside these rows.
        sql.exec(
            "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/music', 0);"
            "INSERT INTO artists (id, name) VALUES (1, 'Ana'), (2, 'Bo');"
            "INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'First', 1), "
            "(2, 'Second', 2);"
            "INSERT INTO tracks (id, root_id, path, title, album_id, added_at, updated_at) VALUES "
            "(1, 1, '/music/1.flac', 'One', 1, 0, 0), (2, 1, '/music/2.flac', 'Two', 1, 0, 0), "
            "(3, 1, '/music/3.flac', 'Three', 2, 0, 0);");
    }
    // This runs before the members are destroyed, so the pools are closed while the temporary
    // folder still exists. In the test that closes the pools itself, this is a second close.
    ~CollectionCommands() override { store::close_store_pools(*store); }

    // An ASSERT that fails in here leaves run() at once and skips the remaining steps, since these
    // build on the failed one. The trace adds the step's reason to each failure message.
    void run(std::span<const Step> steps) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.reason);
            // Events of earlier steps must go before the call, or they would be counted among this
            // step's scopes.
            host.clear_events();
            auto outcome = host.invoke(step.command, step.args);
            ASSERT_TRUE(outcome.answered);
            // This branch has to come first: a rejected step has a null reply, which would
            // otherwise fall through to the success branch and demand a resolved call.
            if (step.rejected) {
                EXPECT_EQ(outcome.kind, ReplyKind::Reject);
                EXPECT_TRUE(outcome.value().is_string()) << outcome.json;
            } else if (step.reply.is_object() && step.reply.contains("code")) {
                // The kind is asserted before the fields are read, because a resolved value need
                // not have a code or a message.
                ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
                const auto wire = outcome.value();
                EXPECT_EQ(wire["code"], step.reply["code"]);
                EXPECT_EQ(wire["message"], step.reply["message"]);
                // For example, DB_LABELS_WRITE_FAILED must arrive as "high" and LABEL_NAME_TAKEN
                // as "warning".
                const bool database = wire["code"].get<std::string>().starts_with("DB_");
                EXPECT_EQ(wire["severity"], database ? "high" : "warning");
                EXPECT_FALSE(wire.contains("context"));
            } else {
                ASSERT_EQ(outcome.kind, ReplyKind::Resolve) << outcome.json;
                EXPECT_EQ(outcome.value(), step.reply);
            }
            std::vector<std::string> scopes;
            // An event with another name fails the step as well. The scopes are compared as a
            // list, so emitting the same scope twice is a failure too.
            for (const auto& event : host.events()) {
                EXPECT_EQ(event.name, "collections:changed");
                scopes.push_back(json::parse(event.json)["scope"]);
            }
            EXPECT_EQ(scopes, step.scopes);
            if (!step.sql.empty()) {
                // Each row is one string with its columns joined by "|", so a like of track 1
                // reads "track|1".
                EXPECT_EQ(sql.rows(step.sql), step.rows);
            }
        }
    }

    // Members are built in the order of declaration, and sql takes its path from folder, so folder
    // must stay above it.
    zuno::testing::TempFolder folder;
    HeadlessHost host;
    std::shared_ptr<const store::Store> store;
    zuno::testing::LibrarySql sql{folder / "library.db"};
};

// Sorting by the entity's name puts albums first, then artists, then tracks; the expected rows
// below follow that order.
constexpr const char* kLikes = "SELECT entity, entity_id FROM favorites ORDER BY entity, entity_id";

TEST_F(CollectionCommands, LikesCountChangesOnceAndSkipWhatTheLibraryDoesNotHold) {
    const std::vector<std::int64_t> at_cap = id_range(50'000);
    std::vector<std::int64_t> over_cap = id_range(50'001);
    // The list is one id over the cap and also holds a 0, so it breaks both rules and the reply
    // shows that the size is checked first.
    over_cap[7] = 0;
    const json none = json::array();
    // A nullptr reply means that the call must resolve to JSON null. The values are positional, so
    // the rejected steps fill in an empty sql text and empty rows just to reach the last field.
    // Along the table the likes grow from three tracks to three tracks and album 2; the refused
    // steps leave them as they were.
    const Step steps[] = {
        {"50,000 ids pass; only the three tracks the library holds are liked",
         "favorite_set",
         {{"kind", "track"}, {"ids", at_cap}, {"liked", true}},
         nullptr,
         {"favorites"},
         kLikes,
         {"track|1", "track|2", "track|3"}},
        {"50,001 ids are refused before their values, a 0 among them included",
         "favorite_set",
         {{"kind", "track"}, {"ids", over_cap}, {"liked", false}},
         invalid("too many ids"),
         {},
         "SELECT COUNT(*) FROM favorites",
         {"3"}},
        {"an id below 1 anywhere refuses the whole call",
         "favorite_set",
         {{"kind", "album"}, {"ids", {1, -4}}, {"liked", true}},
         invalid("id"),
         {},
         kLikes,
         {"track|1", "track|2", "track|3"}},
        {"the same id twice counts once",
         "favorite_set",
         {{"kind", "album"}, {"ids", {2, 2}}, {"liked", true}},
         nullptr,
         {"favorites"},
         kLikes,
         {"album|2", "track|1", "track|2", "track|3"}},
        {"liking what is liked changes nothing and emits nothing",
         "favorite_set",
         {{"kind", "album"}, {"ids", {2}}, {"liked", true}},
         nullptr,
         {}},
        {"an id its kind's table lacks counts 0",
         "favorite_set",
         {{"kind", "artist"}, {"ids", {99}}, {"liked", true}},
         nullptr,
         {},
         kLikes,
         {"album|2", "track|1", "track|2", "track|3"}},
        {"unliking what is not liked counts 0",
         "favorite_set",
         {{"kind", "artist"}, {"ids", {1}}, {"liked", false}},
         nullptr,
         {}},
        {"an empty list answers at once",
         "favorite_set",
         {{"kind", "track"}, {"ids", none}, {"liked", false}},
         nullptr,
         {}},
        {"a kind is one of the three lowercase names",
         "favorite_set",
         {{"kind", "Track"}, {"ids", {1}}, {"liked", true}},
         nullptr,
         {},
         "",
         {},
         true},
        {"an id must be an integer",
         "favorite_set",
         {{"kind", "track"}, {"ids", {1.5}}, {"liked", true}},
         nullptr,
         {},
         "",
         {},
         true},
    };
    run(steps);

    // A like made before keeps its time; a stale like of a gone artist still unlikes.
    sql.exec(
        "UPDATE favorites SET created_at = 5 WHERE entity = 'album';"
        "INSERT INTO favorites (entity, entity_id, created_at) VALUES ('artist', 77, 1)");
    // The second column is 1 when the time is still the 5 set above. Album 2 keeps it and gives
    // "2|1", while album 1 is liked for the first time and gives "1|0". Artist 77 shows that
    // unliking, unlike liking, does not require the entity to exist.
    const Step later[] = {
        {"liking again keeps the first time",
         "favorite_set",
         {{"kind", "album"}, {"ids", {2, 1}}, {"liked", true}},
         nullptr,
         {"favorites"},
         "SELECT entity_id, created_at = 5 FROM favorites WHERE entity = 'album' ORDER BY 1",
         {"1|0", "2|1"}},
        {"a like whose artist is gone is removed and counts",
         "favorite_set",
         {{"kind", "artist"}, {"ids", {77}}, {"liked", false}},
         nullptr,
         {"favorites"},
         "SELECT COUNT(*) FROM favorites WHERE entity = 'artist'",
         {"0"}},
    };
    run(later);
}

TEST_F(CollectionCommands, LikeCountsFollowTheTracksThatArePresent) {
    // Of the four liked tracks three exist, and of the two liked albums one does, which gives the
    // 3, 1 and 1 expected next.
    sql.exec(
        "INSERT INTO favorites (entity, entity_id, created_at) VALUES "
        "('track', 1, 0), ('track', 2, 0), ('track', 3, 0), ('track', 40, 0), "
        "('album', 1, 0), ('album', 9, 0), ('artist', 2, 0)");
    const json all = {{"tracks", 3}, {"albums", 1}, {"artists", 1}};
    // With track 2 missing and track 3 offline, track 1 alone is counted. The album count stays at
    // 1 although one of that album's two tracks is missing.
    const json two = {{"tracks", 1}, {"albums", 1}, {"artists", 1}};
    const Step present[] = {
        {"gone rows are not counted: track 40, album 9", "favorites_counts", json::object(), all},
    };
    run(present);
    sql.exec(
        "UPDATE tracks SET missing_since = 1 WHERE id = 2;"
        "UPDATE tracks SET root_offline = 1 WHERE id = 3");
    const Step away[] = {
        {"a missing track and one under an offline root keep their like but do not count",
         "favorites_counts",
         json::object(),
         two,
         {},
         kLikes,
         {"album|1", "album|9", "artist|2", "track|1", "track|2", "track|3", "track|40"}},
    };
    run(away);
    // Only the flags on the tracks are reset; no like is written, so the count going back to 3
    // shows that the likes were kept.
    sql.exec("UPDATE tracks SET missing_since = NULL, root_offline = 0");
    const Step back[] = {
        {"a track that returns is counted again", "favorites_counts", json::object(), all},
    };
    run(back);
    // The raw text is compared because two parsed JSON objects are equal whatever the order of
    // their keys.
    EXPECT_EQ(host.invoke("favorites_counts").json, R"({"tracks":3,"albums":1,"artists":1})")
        << "the keys in their order";
}

// The last column turns the time into 0 or 1, so that the expected rows do not depend on the
// clock: 0 is the seeded time of 100, 1 means the row was written by a step.
constexpr const char* kRatings = "SELECT track_id, stars, updated_at > 100 FROM ratings ORDER BY 1";

TEST_F(CollectionCommands, RatingsWriteOnlyWhereTheStarsDiffer) {
    sql.exec("INSERT INTO ratings (track_id, stars, updated_at) VALUES (1, 6, 100)");
    const json none = json::array();
    // The steps also fix the order of the checks. A 0 among the ids is reported before the 11, and
    // the 11 is reported even when the list is empty, so the shortcut for empty lists comes after
    // the checks. The values 3.5 and 256 get the framework's plain text, whereas 11 is readable
    // and gets the command's own error. Clearing stores a row with 0 stars instead of deleting
    // one, hence "2|0|1".
    const Step steps[] = {
        {"the same value keeps its time and emits nothing",
         "rating_set",
         {{"ids", {1}}, {"halfStars", 6}},
         nullptr,
         {},
         kRatings,
         {"1|6|0"}},
        {"10 is the top; the duplicate counts once",
         "rating_set",
         {{"ids", {3, 3, 1}}, {"halfStars", 10}},
         nullptr,
         {"ratings"},
         kRatings,
         {"1|10|1", "3|10|1"}},
        {"11 is refused, also with an empty list",
         "rating_set",
         {{"ids", none}, {"halfStars", 11}},
         invalid("half stars"),
         {}},
        {"the id rule comes before the stars",
         "rating_set",
         {{"ids", {2, 0}}, {"halfStars", 11}},
         invalid("id"),
         {},
         kRatings,
         {"1|10|1", "3|10|1"}},
        {"50,001 ids are too many",
         "rating_set",
         {{"ids", id_range(50'001)}, {"halfStars", 3}},
         invalid("too many ids"),
         {}},
        {"clearing a never-rated track stores 0 and counts",
         "rating_set",
         {{"ids", {2}}, {"halfStars", 0}},
         nullptr,
         {"ratings"},
         kRatings,
         {"1|10|1", "2|0|1", "3|10|1"}},
        {"ids that name no track are skipped",
         "rating_set",
         {{"ids", {500, 501}}, {"halfStars", 4}},
         nullptr,
         {}},
        {"an empty list answers at once",
         "rating_set",
         {{"ids", none}, {"halfStars", 4}},
         nullptr,
         {}},
        {"a fraction is not a half-star count",
         "rating_set",
         {{"ids", {1}}, {"halfStars", 3.5}},
         nullptr,
         {},
         "",
         {},
         true},
        {"256 is outside the count's type",
         "rating_set",
         {{"ids", {1}}, {"halfStars", 256}},
         nullptr,
         {},
         "",
         {},
         true},
    };
    run(steps);
}

// The position is included here because the replies to label_create and label_list do not carry
// it.
constexpr const char* kLabels = "SELECT id, name, color, position FROM labels ORDER BY id";

TEST_F(CollectionCommands, LabelsAreNamedOnceWhateverTheirAsciiCase) {
    const json rock = {
        {"id", 1}, {"name", "Rock"}, {"color", "red"}, {"trackCount", 0}, {"albumCount", 0}};
    // The letter takes two bytes in UTF-8, so this name has 80 bytes but 40 characters. That it is
    // accepted shows that the limit counts characters.
    const std::string forty = repeated_text("é", 40);
    // The raw length is checked as well as the cleaned one: 158 spaces and "Pop" are 161
    // characters and are refused, although 3 would remain. Names are compared without regard to
    // ASCII case, but a label is not compared with itself, so label 1 may become "rOCK" while
    // label 2 may not. That refused update also asks for pink, and the label stays teal: neither
    // field is written.
    const Step steps[] = {
        {"no labels, an empty list", "label_list", json::object(), json::array()},
        {"the name is trimmed; the first label takes position 0",
         "label_create",
         {{"name", "  Rock\t"}, {"color", "red"}},
         rock,
         {"labels"},
         kLabels,
         {"1|Rock|red|0"}},
        {"another ASCII case is the same name",
         "label_create",
         {{"name", "ROCK"}, {"color", "blue"}},
         error("LABEL_NAME_TAKEN", "A label with this name already exists"),
         {}},
        {"40 characters after cleaning are accepted",
         "label_create",
         {{"name", forty}, {"color", "teal"}},
         {{"id", 2}, {"name", forty}, {"color", "teal"}, {"trackCount", 0}, {"albumCount", 0}},
         {"labels"}},
        {"41 are not",
         "label_create",
         {{"name", forty + "x"}, {"color", "teal"}},
         invalid("label name"),
         {}},
        {"161 raw characters are too long, even though they trim to a short name",
         "label_create",
         {{"name", repeated_text(" ", 158) + "Pop"}, {"color", "teal"}},
         invalid("label name is too long"),
         {}},
        {"a colour is a token exactly",
         "label_create",
         {{"name", "Pop"}, {"color", "Red"}},
         invalid("label color"),
         {}},
        {"a label takes another case of its own name",
         "label_update",
         {{"id", 1}, {"name", "rOCK"}},
         nullptr,
         {"labels"},
         kLabels,
         {"1|rOCK|red|0", "2|" + forty + "|teal|1"}},
        {"but not the name of another label",
         "label_update",
         {{"id", 2}, {"name", "rock"}, {"color", "pink"}},
         error("LABEL_NAME_TAKEN", "A label with this name already exists"),
         {},
         kLabels,
         {"1|rOCK|red|0", "2|" + forty + "|teal|1"}},
        {"nothing to change still succeeds and emits",
         "label_update",
         {{"id", 1}, {"name", nullptr}, {"color", nullptr}},
         nullptr,
         {"labels"}},
        {"an unknown id with nothing to change is not found",
         "label_update",
         {{"id", 9}},
         error("LABEL_NOT_FOUND", "This label no longer exists"),
         {}},
        {"ids below 1 are refused before the database",
         "label_update",
         {{"id", 0}},
         invalid("label id"),
         {}},
        {"deleting an unknown id is an error",
         "label_delete",
         {{"id", 9}},
         error("LABEL_NOT_FOUND", "This label no longer exists"),
         {}},
        {"deleting with id -1 is refused", "label_delete", {{"id", -1}}, invalid("label id"), {}},
    };
    run(steps);

    // Assignments count directly; deleting a label takes them with it and leaves the positions.
    sql.exec(
        "INSERT INTO label_tracks (label_id, track_id) VALUES (1, 1), (1, 2);"
        "INSERT INTO label_albums (label_id, album_id) VALUES (1, 1), (2, 2)");
    // 78 times "ab" is 156 bytes and the extra "a" makes 157; with the 3 bytes of the ellipsis the
    // shown name takes 160.
    const std::string cut = repeated_text("ab", 78) + "a…";
    // The row is inserted directly because label_create refuses a name of this length. Its
    // position of 9 leaves a gap after 0 and 1, which the last step below needs.
    sql.exec("INSERT INTO labels (id, name, color, position, created_at) VALUES (7, '" +
             repeated_text("ab", 85) + "', 'gray', 9, 0)");
    // Label 1 has two tracks and one album. Deleting it leaves no row in label_tracks and one in
    // label_albums, that of label 2, hence "0|1". The new label gets position 9 + 1 = 10, taken
    // from the highest position and not from the number of labels, which is 2 by then.
    const Step assigned[] = {
        {"counts per label; a 170-byte stored name is cut to 157 bytes and an ellipsis",
         "label_list", json::object(),
         json::array(
             {{{"id", 1}, {"name", "rOCK"}, {"color", "red"}, {"trackCount", 2}, {"albumCount", 1}},
              {{"id", 2}, {"name", forty}, {"color", "teal"}, {"trackCount", 0}, {"albumCount", 1}},
              {{"id", 7},
               {"name", cut},
               {"color", "gray"},
               {"trackCount", 0},
               {"albumCount", 0}}})},
        {"deleting removes the assignments",
         "label_delete",
         {{"id", 1}},
         nullptr,
         {"labels"},
         "SELECT (SELECT COUNT(*) FROM label_tracks), (SELECT COUNT(*) FROM label_albums)",
         {"0|1"}},
        {"a new label goes after the highest position",
         "label_create",
         {{"name", "Jazz"}, {"color", "amber"}},
         {{"id", 8}, {"name", "Jazz"}, {"color", "amber"}, {"trackCount", 0}, {"albumCount", 0}},
         {"labels"},
         "SELECT position FROM labels WHERE id = 8",
         {"10"}},
    };
    run(assigned);
}

TEST_F(CollectionCommands, TheHundredthLabelIsTheLastAndTheLimitComesBeforeTheName) {
    std::string values;
    for (int i = 1; i <= 99; ++i) {
        // The std::string in the middle is needed: two string literals cannot be joined with +.
        // The comma goes before every group but the first, so the list has none at its end.
        values += (i > 1 ? "," : "") + std::string("('L") + std::to_string(i) + "', 'gray', " +
                  std::to_string(i) + ", 0)";
    }
    sql.exec("INSERT INTO labels (name, color, position, created_at) VALUES " + values);
    // "l5" matches the stored "L5" in another case, and the same request is sent twice. With 99
    // labels it gets the name error; once "New" has made it 100, the limit error comes first. The
    // first refusal adds no row, which is why "New" can still be the hundredth.
    const Step steps[] = {
        {"at 99 labels a taken name is still the name error",
         "label_create",
         {{"name", "l5"}, {"color", "blue"}},
         error("LABEL_NAME_TAKEN", "A label with this name already exists"),
         {}},
        {"the hundredth label is created",
         "label_create",
         {{"name", "New"}, {"color", "blue"}},
         {{"id", 100}, {"name", "New"}, {"color", "blue"}, {"trackCount", 0}, {"albumCount", 0}},
         {"labels"}},
        {"at 100 the limit answers, even for a taken name",
         "label_create",
         {{"name", "l5"}, {"color", "blue"}},
         error("LABEL_LIMIT_REACHED", "The label limit was reached"),
         {},
         "SELECT COUNT(*) FROM labels",
         {"100"}},
    };
    run(steps);
}

// Database failures, made by test-only triggers that raise: each call fails with its own code
// and leaves every row as it was, without an event.
TEST_F(CollectionCommands, DatabaseFailuresChangeNothingAndEmitNothing) {
    // The label is inserted before the triggers exist, since fail_label_insert would refuse it
    // afterwards. The trigger on favorites fires for id 3 alone, so the likes of 1 and 2 get
    // through before the failure.
    sql.exec(
        "INSERT INTO labels (id, name, color, created_at) VALUES (1, 'Keep', 'red', 0);"
        "CREATE TRIGGER fail_third_like BEFORE INSERT ON favorites WHEN NEW.entity_id = 3 "
        "BEGIN SELECT RAISE(ABORT, 'test failure'); END;"
        "CREATE TRIGGER fail_rating BEFORE INSERT ON ratings "
        "BEGIN SELECT RAISE(ABORT, 'test failure'); END;"
        "CREATE TRIGGER fail_label_insert BEFORE INSERT ON labels "
        "BEGIN SELECT RAISE(ABORT, 'test failure'); END;"
        "CREATE TRIGGER fail_label_update BEFORE UPDATE ON labels "
        "BEGIN SELECT RAISE(ABORT, 'test failure'); END;"
        "CREATE TRIGGER fail_label_delete BEFORE DELETE ON labels "
        "BEGIN SELECT RAISE(ABORT, 'test failure'); END;");
    // RAISE(ABORT) by itself undoes just the statement that hit it. The count of 0 favorites
    // therefore shows that nothing else from the same call stays behind either.
    const Step steps[] = {
        {"the third like fails: the first two are rolled back",
         "favorite_set",
         {{"kind", "track"}, {"ids", {1, 2, 3}}, {"liked", true}},
         db_failed("DB_FAVORITES_WRITE_FAILED"),
         {},
         "SELECT COUNT(*) FROM favorites",
         {"0"}},
        {"the rating statement fails whole",
         "rating_set",
         {{"ids", {1, 2}}, {"halfStars", 5}},
         db_failed("DB_RATINGS_WRITE_FAILED"),
         {},
         "SELECT COUNT(*) FROM ratings",
         {"0"}},
        {"a refused insert",
         "label_create",
         {{"name", "New"}, {"color", "red"}},
         db_failed("DB_LABELS_WRITE_FAILED"),
         {},
         kLabels,
         {"1|Keep|red|0"}},
        {"a refused update",
         "label_update",
         {{"id", 1}, {"color", "blue"}},
         db_failed("DB_LABELS_WRITE_FAILED"),
         {},
         kLabels,
         {"1|Keep|red|0"}},
        {"a refused delete",
         "label_delete",
         {{"id", 1}},
         db_failed("DB_LABELS_WRITE_FAILED"),
         {},
         kLabels,
         {"1|Keep|red|0"}},
    };
    run(steps);

    // Closed pools: the reads fail with theirs, and empty lists still answer without the database.
    store::close_store_pools(*store);
    const json none = json::array();
    // These steps come last because the commands cannot read the library once the pools are
    // closed. The reads answer with READ codes where the writes above gave WRITE codes, and the
    // empty lists still resolve to null, so their shortcut is taken before a connection is needed.
    const Step closed[] = {
        {"the counts read",
         "favorites_counts",
         json::object(),
         db_failed("DB_FAVORITES_READ_FAILED"),
         {}},
        {"the label list read",
         "label_list",
         json::object(),
         db_failed("DB_LABELS_READ_FAILED"),
         {}},
        {"an empty like list never reaches the database",
         "favorite_set",
         {{"kind", "album"}, {"ids", none}, {"liked", true}},
         nullptr,
         {}},
        {"an empty rating list never reaches the database",
         "rating_set",
         {{"ids", none}, {"halfStars", 2}},
         nullptr,
         {}},
    };
    run(closed);
}

}  // namespace
}  // namespace zuno::core::ipc
