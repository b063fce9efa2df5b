// The matching commands through the headless host on a real library.db: the review list, the
// accept and reject, and the start, stop and status, each answering its exact wire form.
#include <gtest/gtest.h>

#include "mb_match/match_rig.hpp"
#include "zuno/core/commands/online/online_match_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/store/store_error.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::mb_match_testing {
namespace {

class MatchCommands : public MatchRig {
  protected:
    MatchCommands() {
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store_);
        state->settings = settings_;
        state->safe_mode = safe_mode_;
        state->online = context_;
        mb_match::MatchRunner::Options options;
        // Runs go to the host's blocking pool, so a started run works in the background while the
        // test goes on.
        options.spawn = [this](std::function<void()> task) {
            return host_.runtime().blocking().post(std::move(task));
        };
        // Ignores the client and records a result with no candidates and no chosen match. That is
        // why a run counts the track under "none" and it stops being untried.
        options.matcher = [this](zuno::online::OnlineClient&,
                                 const store::matches::MatchTrackRow& track)
            -> std::expected<store::matches::MatchOutcome, domain::AppError> {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            auto recorded = store::matches::record_match_result(store_, track.id, track.path, {},
                                                                std::nullopt, now);
            // The runner expects an AppError, so a store failure is converted before it is passed
            // on.
            if (!recorded) {
                return std::unexpected(
                    store::store_error_to_app_error(std::move(recorded.error())));
            }
            return *recorded;
        };
        state->match_runner = std::make_shared<mb_match::MatchRunner>(context_, options);
        runner_ = state->match_runner;
        // The state has to be in place before the first command is invoked; nothing is invoked
        // until a test body runs.
        host_.app().states().manage(state);
        ipc::register_match_commands(host_.router());
    }
    // The spawn and matcher functions hold this, so the runtime is shut down here, before the
    // members they use are destroyed.
    ~MatchCommands() override { host_.runtime().shutdown(std::chrono::seconds(5)); }

    ipc::InvokeOutcome call(const std::string& command, json args = json::object()) {
        return host_.invoke(command, std::move(args));
    }
    // For calls that must succeed. It uses EXPECT because gtest's ASSERT macros return without a
    // value and so cannot be used in a function that returns one.
    std::string answer(const std::string& command, json args = json::object()) {
        auto outcome = call(command, std::move(args));
        EXPECT_TRUE(outcome.answered) << command;
        EXPECT_TRUE(outcome.resolved()) << command << ": " << outcome.json;
        return outcome.json;
    }
    json review(const std::string& kind, std::int64_t offset = 0, std::int64_t limit = 100) {
        return json::parse(
            answer("online_match_review", {{"kind", kind}, {"offset", offset}, {"limit", limit}}));
    }
    std::vector<std::int64_t> review_ids(const std::string& kind, std::int64_t offset = 0,
                                         std::int64_t limit = 100) {
        std::vector<std::int64_t> ids;
        for (const auto& entry : review(kind, offset, limit)) {
            ids.push_back(entry.at("trackId").get<std::int64_t>());
        }
        return ids;
    }
    // Each extra argument starts with ", " and the two must name and supply the same number of
    // columns, as they are appended to the column and value lists. The confidence goes through
    // json so that 0.9 is written as 0.9, the shortest text that reads back as the same double.
    void add_match(std::int64_t track, const std::string& mbid, double confidence,
                   const std::string& status, const std::string& extra_columns = "",
                   const std::string& extra_values = "") {
        sql_->exec(
            "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, "
            "artist" +
            extra_columns + ") VALUES ('track', " + std::to_string(track) + ", '" + mbid + "', " +
            json(confidence).dump() + ", '" + status + "', 'Song', 'Ana'" + extra_values + ")");
    }

    ipc::HeadlessHost host_;
    // The same runner the commands use, kept so that a test can wait for a run to end.
    std::shared_ptr<mb_match::MatchRunner> runner_;
};

TEST_F(MatchCommands, TheReviewWindowIsCheckedFirst) {
    const json window_error = {{"code", "IPC_INVALID_ARGUMENT"},
                               {"message", "Invalid argument: window"},
                               {"severity", "warning"}};
    struct Case {
        std::int64_t offset;
        std::int64_t limit;
        bool accepted;
    };
    // Tries both sides of the limits: a limit of 1 to 100 and an offset of 0 to 10,000,000 pass,
    // one step outside is refused. No rows exist, so an accepted window answers an empty list.
    for (const auto& c :
         {Case{0, 0, false}, Case{0, 101, false}, Case{-1, 10, false}, Case{10'000'001, 10, false},
          Case{10'000'000, 100, true}, Case{0, 1, true}}) {
        auto outcome = call("online_match_review",
                            {{"kind", "pending"}, {"offset", c.offset}, {"limit", c.limit}});
        ASSERT_TRUE(outcome.answered);
        if (c.accepted) {
            EXPECT_EQ(outcome.json, "[]") << c.offset << "/" << c.limit;
        } else {
            EXPECT_FALSE(outcome.resolved());
            EXPECT_EQ(outcome.value(), window_error) << c.offset << "/" << c.limit;
        }
    }
    auto wrong_case =
        call("online_match_review", {{"kind", "Pending"}, {"offset", 0}, {"limit", 1}});
    EXPECT_FALSE(wrong_case.resolved()) << "the kind's wire form is compared exactly";
}

TEST_F(MatchCommands, APageAnswersItsExactWireForm) {
    // The stored year of -3 must come out as null, as does the missing track total, while the
    // track number 4 is kept.
    add_track(7, "Kitchen Song", "Ana Varela", "", ", year, track_no, track_total",
              ", -3, 4, NULL");
    // Added before "a" with the same confidence, so the expected order a, b shows that ties are
    // settled by mbid and not by insertion.
    add_match(7, "b", 0.9, "pending", ", album, year, track_number, track_count, length_ms",
              ", 'Rooms', 2019, '4', 11, 213600");
    // 4294967296 is one more than an unsigned 32-bit number can hold, and the length is answered
    // as null rather than cut down to 0.
    add_match(7, "a", 0.9, "pending", ", length_ms", ", 4294967296");
    add_match(7, "c", 0.7, "pending");
    // The highest confidence of the four, yet it must not appear: a rejected candidate is left out
    // of the page.
    add_match(7, "r", 0.95, "rejected");
    // Compared as text and not as parsed JSON, which also pins the order of the keys and the nulls
    // that are written out.
    EXPECT_EQ(
        answer("online_match_review", {{"kind", "pending"}, {"offset", 0}, {"limit", 10}}),
        R"([{"trackId":7,"title":"Kitchen Song","artist":"Ana Varela","album":"","year":null,)"
        R"("trackNo":4,"trackTotal":null,"durationMs":214000,"candidates":[)"
        R"({"mbid":"a","confidence":0.9,"accepted":false,"title":"Song","artist":"Ana",)"
        R"("album":null,"year":null,"trackNumber":null,"trackCount":null,"lengthMs":null},)"
        R"({"mbid":"b","confidence":0.9,"accepted":false,"title":"Song","artist":"Ana",)"
        R"("album":"Rooms","year":2019,"trackNumber":"4","trackCount":11,"lengthMs":213600},)"
        R"({"mbid":"c","confidence":0.7,"accepted":false,"title":"Song","artist":"Ana",)"
        R"("album":null,"year":null,"trackNumber":null,"trackCount":null,"lengthMs":null}]}])");
}

TEST_F(MatchCommands, TracksComeBestFirstThenByIdAcrossPages) {
    add_track(1, "One", "Ana");
    add_track(2, "Two", "Ana");
    add_track(3, "Three", "Ana");
    add_track(4, "Four", "Ana", "", ", missing_since", ", 5");
    add_track(5, "Five", "Ana");
    // Track 3 gets its match before track 1 at the same 0.8, so listing 1 first can come only from
    // the id.
    add_match(3, "a", 0.8, "pending");
    add_match(1, "a", 0.8, "pending");
    add_match(2, "a", 1.0, "pending");
    add_match(4, "a", 1.25, "pending");
    add_match(5, "a", 0.5, "pending");
    // If rejected rows counted, this 0.99 would lift track 5 above tracks 1 and 3; it stays last
    // with its 0.5.
    add_match(5, "b", 0.99, "rejected");
    EXPECT_EQ(review_ids("pending"), (std::vector<std::int64_t>{4, 2, 1, 3, 5}))
        << "1.25 ranks above 1.0; a missing track is still listed; refused rows do not rank";
    EXPECT_EQ(review_ids("pending", 0, 3), (std::vector<std::int64_t>{4, 2, 1}));
    EXPECT_EQ(review_ids("pending", 3, 3), (std::vector<std::int64_t>{3, 5}))
        << "equal best confidences keep their id order across the page boundary";
    // An offset equal to the number of tracks is an empty page, not an error.
    EXPECT_EQ(review_ids("pending", 5, 3), std::vector<std::int64_t>{});
    EXPECT_EQ(review("pending", 0, 1)[0]["candidates"][0]["confidence"], 1.0)
        << "shown clamped, ranked by the stored 1.25";
}

TEST_F(MatchCommands, AnAutoTrackIsInBothListsWithItsOwnRows) {
    add_track(1, "One", "Ana");
    add_match(1, "a", 0.95, "auto");
    add_match(1, "b", 0.6, "pending");
    add_match(1, "c", 0.5, "pending");
    // The track has one auto row and two pending ones. Each list shows the candidates of its own
    // kind, so "a" is here alone and b and c are in the other list.
    const json automatic = review("auto");
    ASSERT_EQ(automatic.size(), 1u);
    ASSERT_EQ(automatic[0]["candidates"].size(), 1u);
    EXPECT_EQ(automatic[0]["candidates"][0]["mbid"], "a");
    EXPECT_EQ(automatic[0]["candidates"][0]["accepted"], true);
    const json pending = review("pending");
    ASSERT_EQ(pending[0]["candidates"].size(), 2u);
    EXPECT_EQ(pending[0]["candidates"][0]["accepted"], false);
    // This kind is accepted as well; its list is empty because no row has that status yet.
    EXPECT_EQ(review("confirmed"), json::array());
}

TEST_F(MatchCommands, AcceptAndRejectCheckTheirArgumentsThenSettleTheCandidate) {
    add_track(1, "One", "Ana");
    const std::string id = mbid(1);
    add_match(1, id, 0.9, "pending");
    add_match(1, mbid(2), 0.8, "auto");
    // Gives the track a tried row with time 5, so the checks below can see its outcome change
    // while the time stays.
    sql_->exec("INSERT INTO online_match_tried VALUES (1, 5, 'review')");
    auto error_of = [&](const std::string& command, json args) {
        auto outcome = call(command, std::move(args));
        EXPECT_FALSE(outcome.resolved());
        return outcome.value().at("message").get<std::string>();
    };
    // The same id without hyphens, 32 digits long. It is refused, so the hyphens are required.
    std::string hex32 = id;
    std::erase(hex32, '-');
    for (const std::string command : {"online_match_accept", "online_match_reject"}) {
        // Both arguments are bad here, so the message tells which check comes first.
        EXPECT_EQ(error_of(command, {{"trackId", 0}, {"mbid", "nope"}}),
                  "Invalid argument: track id")
            << "the track id is checked first";
        EXPECT_EQ(error_of(command, {{"trackId", 1}, {"mbid", hex32}}), "Invalid argument: mbid");
    }
    std::string upper = id;
    for (auto& c : upper) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Spaces around the id and upper-case digits are accepted, and the call must still find the
    // lower-case row.
    EXPECT_EQ(answer("online_match_accept", {{"trackId", 1}, {"mbid", " " + upper + " "}}), "true");
    EXPECT_EQ(answer("online_match_accept", {{"trackId", 1}, {"mbid", id}}), "true")
        << "accepting twice changes nothing further";
    // Accepting one candidate rejects the track's other one, even though that one was matched
    // automatically.
    EXPECT_EQ(rows("SELECT mbid, status FROM online_matches ORDER BY mbid"),
              (std::vector<std::string>{id + "|confirmed", mbid(2) + "|rejected"}));
    EXPECT_EQ(rows("SELECT tried_at, outcome FROM online_match_tried"),
              std::vector<std::string>{"5|matched"});
    // No candidate row has this track and mbid together, so nothing changes and the answer is
    // false, not an error.
    EXPECT_EQ(answer("online_match_reject", {{"trackId", 2}, {"mbid", id}}), "false");
    EXPECT_EQ(answer("online_match_reject", {{"trackId", 1}, {"mbid", id}}), "true");
    // The accepted row is now rejected too, so the track has no candidate left and its outcome
    // goes from matched to none.
    EXPECT_EQ(rows("SELECT outcome FROM online_match_tried"), std::vector<std::string>{"none"})
        << "nothing live is left";

    // The same mbid on another track is a separate row: it can still be accepted after being
    // rejected for track 1.
    add_track(3, "Three", "Ana");
    add_match(3, id, 0.9, "pending");
    EXPECT_EQ(answer("online_match_accept", {{"trackId", 3}, {"mbid", id}}), "true");
    EXPECT_TRUE(rows("SELECT * FROM online_match_tried WHERE track_id = 3").empty())
        << "a track without a tried row gets none";
}

TEST_F(MatchCommands, StartStopAndStatusAnswerTheirWireForms) {
    add_track(1, "One", "Ana");
    // Before the first run the counters are zero, "stopped" is null and the one track counts as
    // untried.
    EXPECT_EQ(answer("online_match_status"),
              R"({"available":true,"running":false,"run":{"examined":0,"accepted":0,"review":0,)"
              R"("none":0,"failed":0,"stopped":null},"pending":0,"accepted":0,"auto":0,)"
              R"("untried":1})");
    EXPECT_EQ(answer("online_match_start"), "true");
    // The start command answers without waiting for the run, so the test polls until it ends;
    // reading the status sooner could catch it halfway.
    ASSERT_TRUE(
        zuno::testing::eventually([&] { return !runner_->running(); }, std::chrono::seconds(30)));
    // The one track was examined, gave no candidate and is no longer untried.
    EXPECT_EQ(answer("online_match_status"),
              R"({"available":true,"running":false,"run":{"examined":1,"accepted":0,"review":0,)"
              R"("none":1,"failed":0,"stopped":"finished"},"pending":0,"accepted":0,"auto":0,)"
              R"("untried":0})");
    // Stopping when nothing is running is not an error; it answers null.
    EXPECT_EQ(answer("online_match_stop"), "null");

    // Changes the settings after a run that worked, so the refusal shows that the start command
    // checks them at each call.
    set_switches(true, false, false);
    auto refused = call("online_match_start");
    ASSERT_FALSE(refused.resolved());
    EXPECT_EQ(refused.value().at("code"), "ONLINE_DISABLED");
    EXPECT_EQ(refused.value().at("severity"), "warning");
}

}  // namespace
}  // namespace zuno::core::mb_match_testing
