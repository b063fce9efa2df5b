// A call answered after its body returned: once, from another thread, through the router's own
// answer path; a second answer ignored; a reply dropped unanswered answers null.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

// Shared between the reply callback, which appends, and the test, which polls count(); the mutex
// covers both. Keeping every answer, not just the latest, is what lets a test notice a second one.
struct Answers {
    std::mutex mutex;
    std::vector<std::pair<ReplyKind, std::string>> seen;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

// Invokes `command` and keeps every answer the page gets.
std::shared_ptr<Answers> invoke_keeping(HeadlessHost& host, std::string_view command) {
    // The callback holds its own shared_ptr, so an answer that arrives late still has somewhere to
    // go.
    auto answers = std::make_shared<Answers>();
    host.router().invoke(
        {std::string(command), json::object(), {}, [answers](ReplyKind kind, std::string text) {
             std::lock_guard lock(answers->mutex);
             answers->seen.emplace_back(kind, std::move(text));
         }});
    return answers;
}

TEST(DeferredReply, AnsweredOnceFromAnotherThreadAndTheSecondAnswerIgnored) {
    HeadlessHost host;
    // Carries the reply handle out of the command body to the test, which then decides when and on
    // which thread to answer.
    std::promise<DeferredReply> taken;
    ASSERT_TRUE(host.router().register_command("roots_list", [&](CommandCall& call) {
        taken.set_value(call.defer());
        EXPECT_TRUE(call.deferred());
        // A second defer() on the same call gives a handle that is not pending, so it cannot be
        // used to answer.
        EXPECT_FALSE(call.defer().pending()) << "one reply per call";
        return CommandResult(JsonReply{"\"not sent\""});
    }));
    auto answers = invoke_keeping(host, "roots_list");
    auto reply = taken.get_future().get();
    // The condition is never true, so this runs the main loop for the full 50 ms and gives a
    // wrongly sent "not sent" the chance to show up.
    host.main_thread().run_until([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(answers->count(), 0u) << "the body's return sends nothing";

    // The thread answers through a copy of the handle. Copies share one reply, which is why the
    // test's own copy is no longer pending afterwards.
    std::thread other([reply] {
        EXPECT_TRUE(reply.answer(JsonReply{"[1]"}));
        EXPECT_FALSE(reply.answer(JsonReply{"[2]"})) << "a second answer is ignored";
    });
    other.join();
    // The main loop has to run here for the answer to reach the callback, even though answer() has
    // already returned true on the other thread.
    ASSERT_TRUE(host.main_thread().run_until([&] { return answers->count() == 1; },
                                             std::chrono::seconds(10)));
    EXPECT_EQ(answers->seen[0], std::make_pair(ReplyKind::Resolve, std::string("[1]")));
    EXPECT_FALSE(reply.pending());
    host.main_thread().run_until([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(answers->count(), 1u);
}

TEST(DeferredReply, DroppedUnansweredAnswersNull) {
    HeadlessHost host;
    ASSERT_TRUE(host.router().register_command("roots_list", [](CommandCall& call) {
        auto reply = call.defer();
        // Moving the handle leaves the thread's closure as its owner, so the reply is dropped when
        // that closure is destroyed. The null must come from this drop, since the value returned
        // by a deferred body is not sent.
        std::thread([reply = std::move(reply)] {}).detach();  // the last copy goes there
        return CommandResult(json_null());
    }));
    const auto outcome = host.invoke("roots_list");
    ASSERT_TRUE(outcome.resolved());
    EXPECT_EQ(outcome.json, "null");
}

TEST(DeferredReply, AnAppErrorGoesOutAsTheWireErrorWithItsLogLine) {
    HeadlessHost host;
    zuno::testing::ScopedRecordingSink sink;
    ASSERT_TRUE(host.router().register_command("roots_list", [](CommandCall& call) {
        auto reply = call.defer();
        std::thread([reply] {
            // The unexpected value selects the error path, so the page's call is rejected instead
            // of resolved.
            reply.answer(std::unexpected(CommandFailure(
                domain::AppError("LIBRARY_ROOT_OVERLAPS", domain::Severity::Warning,
                                 "The folder overlaps an existing library folder"))));
        }).detach();
        return CommandResult(json_null());
    }));
    const auto outcome = host.invoke("roots_list");
    ASSERT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.kind, ReplyKind::Reject);
    // The whole object is compared, so an extra or missing member fails the test.
    // Severity::Warning goes out as the lower-case "warning".
    EXPECT_EQ(outcome.value(), (json{{"code", "LIBRARY_ROOT_OVERLAPS"},
                                     {"message", "The folder overlaps an existing library folder"},
                                     {"severity", "warning"}}));
    // Looks for one matching record among all of them, because other lines may be logged too. The
    // error's Warning severity has to become the Warn level.
    bool logged = false;
    for (const auto& record : sink->records()) {
        logged |= record.target == "zuno_lib::error" &&
                  record.message == "The folder overlaps an existing library folder" &&
                  record.level == domain::log::Level::Warn;
    }
    EXPECT_TRUE(logged);
}

TEST(DeferredReply, ASyncCommandCanDeferToo) {
    HeadlessHost host;
    // The handler has the same form as those above; only the command name differs. The thread may
    // answer before or after the body returns, and in both orders "{}" must win over the returned
    // null.
    ASSERT_TRUE(host.router().register_command("get_settings", [](CommandCall& call) {
        auto reply = call.defer();
        std::thread([reply] { reply.answer(JsonReply{"{}"}); }).detach();
        return CommandResult(json_null());
    }));
    const auto outcome = host.invoke("get_settings");
    ASSERT_TRUE(outcome.resolved());
    EXPECT_EQ(outcome.json, "{}");
}

}  // namespace
}  // namespace zuno::core::ipc
