/*
 * Checks the stored settings and the playback session row against a real database, then the
 * playback position calculation with plain values. Each database test calls the store's functions
 * and then looks at the tables with its own SQL, so a result is judged by what was stored and not
 * just by what the call returned. The position cases need no store: each passes its own clock
 * value, so the outcome does not depend on when the test runs.
 */
#include <gtest/gtest.h>

#include <thread>

#include <fmt/format.h>

#include "store_test_support.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;

// GoogleTest builds a new fixture object for each test, so no rows carry over from one test to the
// next.
class Rows : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_store(folder_ / "library.db", {});
        // A failure returns from here before opened is dereferenced, and GoogleTest then skips the
        // test body.
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
    }
    // Runs before the members are destroyed, so the pools are closed before folder_ goes.
    void TearDown() override { close_store_pools(store_); }

    std::vector<std::string> settings() {
        auto lease = store_.reader->acquire();
        // Sorted, so that comparisons do not depend on the order in which rows were written.
        return testing::rows(
            **lease, R"sql(SELECT "group" || '=' || json FROM settings ORDER BY "group")sql");
    }
    // The group is formatted into the SQL text, so pass only plain names without a single quote.
    std::string updated_at(const char* group) {
        auto lease = store_.reader->acquire();
        return testing::one(
            **lease,
            fmt::format(R"sql(SELECT updated_at FROM settings WHERE "group" = '{}')sql", group));
    }
    // The writer lease ends with this call and is not held when the test goes on to write through
    // the store.
    void sql(const char* text) {
        auto lease = store_.writer->acquire();
        testing::exec(**lease, text);
    }

    TempFolder folder_;
    Store store_;
};

TEST_F(Rows, AnUpsertWrittenTwiceLeavesOneRowWithTheSecondTime) {
    std::vector<SettingsUpsert> upserts{{"volume", "0.5"}};
    ASSERT_TRUE(write_settings_row(store_, upserts, {}));
    auto first = updated_at("volume");
    // The check below is strict, and two writes within one clock tick would store equal times.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    upserts[0].json = "0.7";
    ASSERT_TRUE(write_settings_row(store_, upserts, {}));
    EXPECT_EQ(settings(), (std::vector<std::string>{"volume=0.7"}));
    // Compared as numbers, because as text "9" would sort after "10".
    EXPECT_GT(std::stoll(updated_at("volume")), std::stoll(first));
    EXPECT_EQ(read_settings_row(store_, "volume").value(), "0.7");
}

TEST_F(Rows, DeletesRunAfterUpsertsInOneCall) {
    std::vector<SettingsUpsert> upserts{{"general", "{}"}, {"playback", "{}"}};
    // "general" is in both lists: deletes run first would leave two rows, deletes run last leave
    // only "playback".
    std::vector<std::string> deletes{"general"};
    ASSERT_TRUE(write_settings_row(store_, upserts, deletes));
    EXPECT_EQ(settings(), (std::vector<std::string>{"playback={}"}));
}

TEST_F(Rows, AFailingDeleteLeavesNoneOfTheCallsUpserts) {
    // The trigger refuses only the "locked" row, so both upserts have already run when the delete
    // fails, and only undoing the whole call removes them.
    sql("CREATE TRIGGER refuse_delete BEFORE DELETE ON settings WHEN OLD.\"group\" = 'locked' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "INSERT INTO settings (\"group\", json, updated_at) VALUES ('locked', '1', 1)");
    std::vector<SettingsUpsert> upserts{{"general", "{}"}, {"playback", "{}"}};
    std::vector<std::string> deletes{"locked"};
    auto written = write_settings_row(store_, upserts, deletes);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "DB_SET_SETTING_FAILED");
    // The trigger's own message shows that the call failed for this reason and not another.
    EXPECT_NE(written.error().source()->text().find("refused"), std::string::npos);
    EXPECT_EQ(settings(), (std::vector<std::string>{"locked=1"}));
}

TEST_F(Rows, AGroupNeverWrittenReadsAsNothing) {
    auto read = read_settings_row(store_, "appearance");
    // An absent group is a successful read holding an empty optional, not an error.
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->has_value());
}

TEST_F(Rows, AGroupNameIsBoundNeverSpliced) {
    // Pasted between single quotes, this name would end the literal and the statement, then drop
    // the table. The JSON carries both kinds of quote for the same reason.
    std::vector<SettingsUpsert> upserts{{R"('); DROP TABLE settings; --)", R"({"a":"'"})"}};
    ASSERT_TRUE(write_settings_row(store_, upserts, {}));
    EXPECT_EQ(read_settings_row(store_, upserts[0].group).value(), upserts[0].json);
}

TEST_F(Rows, DeletingTheSessionSucceedsWithAndWithoutARow) {
    sql("INSERT INTO playback_session (id, queue_json, updated_at) VALUES (1, '[]', 1)");
    EXPECT_TRUE(delete_playback_session(store_));
    // The row is already gone here, and deleting nothing still counts as success.
    EXPECT_TRUE(delete_playback_session(store_));
    auto lease = store_.reader->acquire();
    EXPECT_EQ(testing::one(**lease, "SELECT count(*) FROM playback_session"), "0");
}

struct PositionCase {
    const char* reason;
    EnginePositionSnapshot engine;
    std::optional<std::int64_t> queue_track;
    std::optional<std::string> current_entry;
    PositionHold hold;
    std::int64_t now_ms;
    std::optional<std::int64_t> expected;
    // Whether the hold still has its deadline after the call, which may clear it.
    bool hold_kept;
};

TEST(CurrentPosition, FollowsTheEngineTheQueueAndTheHold) {
    const PositionHold none{};
    // Holds entry "E" at 90'000 until 10'000. The deadline itself is already too late: a call at
    // 5'000 keeps the hold, one at 10'000 ends it.
    const PositionHold hold_e{"E", 90'000, 10'000};
    // The engine values are the track, its position, the time of the copy, the duration (0 when
    // unknown) and whether it plays. A playing copy of 5'000 taken at 1'000 and read at 1'250
    // gives 5'000 + 250 = 5'250.
    const PositionCase cases[] = {
        {"playing past the known duration gives the duration",
         {12, 61'000, 1'000, 60'000, true},
         12,
         "E",
         none,
         1'000,
         60'000,
         false},
        {"another track in the engine gives no position",
         {12, 5'000, 0, 60'000, true},
         13,
         "E",
         none,
         0,
         std::nullopt,
         false},
        {"playing adds the time since the copy",
         {12, 5'000, 1'000, 0, true},
         12,
         "E",
         none,
         1'250,
         5'250,
         false},
        {"a paused engine adds nothing",
         {12, 5'000, 1'000, 0, false},
         12,
         "E",
         none,
         9'000,
         5'000,
         false},
        {"a copy from the future adds nothing",
         {12, 5'000, 2'000, 0, true},
         12,
         "E",
         none,
         1'000,
         5'000,
         false},
        {"an unexpired hold of the current entry below its position keeps the hold",
         {12, 2'000, 0, 0, false},
         12,
         "E",
         hold_e,
         5'000,
         std::nullopt,
         true},
        {"the same after the deadline gives the engine's position",
         {12, 2'000, 0, 0, false},
         12,
         "E",
         hold_e,
         10'000,
         2'000,
         false},
        {"once the engine reaches the held position the hold ends",
         {12, 90'000, 0, 0, false},
         12,
         "E",
         hold_e,
         5'000,
         90'000,
         false},
        {"another current entry ends the hold",
         {12, 2'000, 0, 0, false},
         12,
         "F",
         hold_e,
         5'000,
         2'000,
         false},
        {"a hold with no position yet stays",
         {std::nullopt, 0, 0, 0, false},
         12,
         "E",
         hold_e,
         5'000,
         std::nullopt,
         true},
        {"no engine and no hold give nothing",
         {std::nullopt, 0, 0, 0, false},
         std::nullopt,
         std::nullopt,
         none,
         0,
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A copy, because the call changes the hold it is given and the cases are const.
        PositionHold hold = c.hold;
        EXPECT_EQ(current_position_ms(c.engine, hold, c.current_entry, c.queue_track, c.now_ms),
                  c.expected);
        EXPECT_EQ(hold.deadline_ms.has_value(), c.hold_kept);
    }
}

}  // namespace
}  // namespace zuno::store
