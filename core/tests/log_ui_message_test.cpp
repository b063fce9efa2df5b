/*
 * Calls the log_ui_message command through a headless host and reads what it logged from a
 * recording sink. The commands have to be registered on the host's router before the first call.
 * An accepted call becomes one record for the target zuno_ui, and a refused one answers with an
 * exact text and logs nothing. How many calls may log is counted per host, so a test that needs a
 * full budget takes a new host.
 */
#include <gtest/gtest.h>

#include "zuno/core/commands/diagnostics/diagnostics_commands.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

TEST(LogUiMessageCommand, LogsThroughTheInterfaceTargetAndRefusesOtherLevels) {
    HeadlessHost host;
    register_diagnostics_commands(host.router());
    testing::ScopedRecordingSink sink;

    // The carriage return and the zero-width space are taken out of the text and the newline
    // stays, so abc, newline, d is expected below.
    auto logged =
        host.invoke("log_ui_message", json{{"level", "warn"}, {"message", "a\rb\u200Bc\nd"}});
    ASSERT_TRUE(logged.resolved()) << logged.json;
    // The command has no result to give, and its reply is the JSON null.
    EXPECT_EQ(logged.json, "null");
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].target, "zuno_ui");
    EXPECT_EQ(records[0].message, "Interface warning");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "message") << "the second message member";
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "abc\nd");

    struct Case {
        const char* reason;
        json args;
        std::string expected;
    };
    const Case cases[] = {
        {"info is no interface level", json{{"level", "info"}, {"message", "x"}},
         "invalid args `level` for command `log_ui_message`: unknown variant `info`, expected "
         "`warn` or `error`"},
        {"the message is required", json{{"level", "error"}},
         "command log_ui_message missing required key message"},
    };
    for (const auto& c : cases) {
        auto refused = host.invoke("log_ui_message", c.args);
        EXPECT_EQ(refused.kind, ReplyKind::Reject) << c.reason;
        EXPECT_EQ(refused.value(), c.expected) << c.reason;
    }
    // The sink has been in place since the first call, so the one record is still that of the
    // accepted warning.
    EXPECT_EQ(sink->records().size(), 1u) << "a refused call logs nothing";
    // These arguments are valid, so the refusal can only come from the caller, mini.
    EXPECT_EQ(host.invoke_from("mini", "log_ui_message", json{{"level", "warn"}, {"message", "x"}})
                  .value(),
              "Command log_ui_message not allowed by ACL");
}

// The budget belongs to the application: one application's flood uses up its own window, and
// another application (a fresh host) starts with a whole one.
TEST(LogUiMessageCommand, TheBudgetIsTheApplicationsOwn) {
    // Each call installs a new sink, so its count starts at zero while the budget used up in the
    // host carries over. Only the interface's own message is counted.
    const auto logged_lines = [](HeadlessHost& host, int calls) {
        testing::ScopedRecordingSink sink;
        for (int i = 0; i < calls; ++i) {
            host.invoke("log_ui_message", json{{"level", "error"}, {"message", "flood"}});
        }
        std::size_t interface_lines = 0;
        for (const auto& record : sink->records()) {
            interface_lines += record.message == "Interface error" ? 1 : 0;
        }
        return interface_lines;
    };
    HeadlessHost flooded;
    register_diagnostics_commands(flooded.router());
    // Of 40 calls the first 30 use up the window and the other 10 log nothing. The next 5 get
    // nothing either, provided they still fall within that window.
    EXPECT_EQ(logged_lines(flooded, 40), 30u);
    EXPECT_EQ(logged_lines(flooded, 5), 0u) << "the same window goes on";
    HeadlessHost fresh;
    register_diagnostics_commands(fresh.router());
    EXPECT_EQ(logged_lines(fresh, 5), 5u);
}

}  // namespace
}  // namespace zuno::core::ipc
