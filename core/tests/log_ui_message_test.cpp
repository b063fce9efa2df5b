#include <gtest/gtest.h>

#include "zuno/core/ipc/diagnostics.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

TEST(LogUiMessageCommand, LogsThroughTheInterfaceTargetAndRefusesOtherLevels) {
    HeadlessHost host;
    register_diagnostics_commands(host.router());
    testing::ScopedRecordingSink sink;

    auto logged =
        host.invoke("log_ui_message", json{{"level", "warn"}, {"message", "a\rb\u200Bc\nd"}});
    ASSERT_TRUE(logged.resolved()) << logged.json;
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
    EXPECT_EQ(sink->records().size(), 1u) << "a refused call logs nothing";
    EXPECT_EQ(host.invoke_from("mini", "log_ui_message", json{{"level", "warn"}, {"message", "x"}})
                  .value(),
              "Command log_ui_message not allowed by ACL");
}

}  // namespace
}  // namespace zuno::core::ipc
