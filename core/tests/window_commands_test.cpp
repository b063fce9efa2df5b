// The window commands over a recording window: what each one asks and requests, what it
// answers, and the layout query before and after the layout state exists.
#include <gtest/gtest.h>

#include <functional>

#include "helpers/temp_folder.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using app::FakeWindow;
using nlohmann::json;

// The whole wire error, compared for equality, so an extra or missing key fails the case as well
// as a changed text.
json control_failed() {
    return {{"code", "WINDOW_CONTROL_FAILED"},
            {"message", "Failed to use a window control"},
            {"severity", "low"}};
}
json fullscreen_failed() {
    return {{"code", "WINDOW_FULLSCREEN_FAILED"},
            {"message", "Failed to change the fullscreen mode"},
            {"severity", "low"}};
}

// Commands run through the host's router against a fake window put in the slot. No layout state is
// managed here, which the layout query test relies on.
class WindowCommands : public ::testing::Test {
  protected:
    WindowCommands() {
        register_window_commands(host.router());
        host.app().states().find_or_create<MainWindowSlot>()->set(window);
    }

    HeadlessHost host;
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
};

TEST_F(WindowCommands, EachCommandAsksAndRequestsOnlyWhatItsStateAllows) {
    struct Case {
        const char* reason;
        std::function<void(FakeWindow&)> given;
        const char* command;
        json args;
        json answer;  // the value, or the wire error; a string is the framework's refusal
        // Queries are not recorded, just requests. A refused request is still listed, because it
        // did reach the window; an empty list means that the command stopped before asking for a
        // change.
        std::vector<std::string> requests;
    };
    // A query that fails is handled by how it is used. Full-screen and on-top queries are guards,
    // so their failure counts as no and the command goes on; the maximized query decides the
    // result, so its failure ends the command with an error. With both guards failing, the toggle
    // still reaches maximize and answers true.
    const Case cases[] = {
        {"full screen: the toggle answers false and changes nothing",
         [](FakeWindow& w) { w.fullscreen = true; },
         "window_toggle_maximize",
         json::object(),
         false,
         {}},
        {"a compact player pinned on top is left alone",
         [](FakeWindow& w) { w.on_top = true; },
         "window_toggle_maximize",
         json::object(),
         false,
         {}},
        {"failed full-screen and on-top queries count as no",
         [](FakeWindow& w) { w.fail_fullscreen_query = w.fail_on_top_query = true; },
         "window_toggle_maximize",
         json::object(),
         true,
         {"maximize"}},
        {"a maximized window is restored",
         [](FakeWindow& w) { w.maximized = true; },
         "window_toggle_maximize",
         json::object(),
         false,
         {"unmaximize"}},
        {"a failed maximized query is a control failure",
         [](FakeWindow& w) { w.fail_maximized_query = true; },
         "window_toggle_maximize",
         json::object(),
         control_failed(),
         {}},
        {"a refused maximize",
         [](FakeWindow& w) { w.fail_requests = true; },
         "window_toggle_maximize",
         json::object(),
         control_failed(),
         {"maximize"}},
        {"the maximized query",
         [](FakeWindow& w) { w.maximized = true; },
         "window_is_maximized",
         json::object(),
         true,
         {}},
        {"the maximized query failing",
         [](FakeWindow& w) { w.fail_maximized_query = true; },
         "window_is_maximized",
         json::object(),
         control_failed(),
         {}},
        {"minimize", [](FakeWindow&) {}, "window_minimize", json::object(), nullptr, {"minimize"}},
        {"a refused minimize",
         [](FakeWindow& w) { w.fail_requests = true; },
         "window_minimize",
         json::object(),
         control_failed(),
         {"minimize"}},
        {"close is the close request",
         [](FakeWindow&) {},
         "window_close",
         json::object(),
         nullptr,
         {"close"}},
        {"a refused close",
         [](FakeWindow& w) { w.fail_requests = true; },
         "window_close",
         json::object(),
         control_failed(),
         {"close"}},
        {"drag in full screen is a no-op",
         [](FakeWindow& w) { w.fullscreen = true; },
         "window_start_drag",
         json::object(),
         nullptr,
         {}},
        {"a failed full-screen query still drags",
         [](FakeWindow& w) { w.fail_fullscreen_query = true; },
         "window_start_drag",
         json::object(),
         nullptr,
         {"drag"}},
        {"a refused drag",
         [](FakeWindow& w) { w.fail_requests = true; },
         "window_start_drag",
         json::object(),
         control_failed(),
         {"drag"}},
        {"full screen on a window pinned on top does nothing",
         [](FakeWindow& w) { w.on_top = true; },
         "set_fullscreen",
         {{"enabled", true}},
         nullptr,
         {}},
        {"leaving full screen is always asked, on top or not",
         [](FakeWindow& w) { w.on_top = true; },
         "set_fullscreen",
         {{"enabled", false}},
         nullptr,
         {"fullscreen off"}},
        {"a failed on-top query counts as no",
         [](FakeWindow& w) { w.fail_on_top_query = true; },
         "set_fullscreen",
         {{"enabled", true}},
         nullptr,
         {"fullscreen on"}},
        {"a refused full screen",
         [](FakeWindow& w) { w.fail_requests = true; },
         "set_fullscreen",
         {{"enabled", true}},
         fullscreen_failed(),
         {"fullscreen on"}},
        {"enabled must be a boolean",
         [](FakeWindow&) {},
         "set_fullscreen",
         {{"enabled", "yes"}},
         "invalid args `enabled` for command `set_fullscreen`: "
         "invalid type: string \"yes\", expected a boolean",
         {}},
        {"enabled is required",
         [](FakeWindow&) {},
         "set_fullscreen",
         json::object(),
         "command set_fullscreen missing required key enabled",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        *window = FakeWindow{};
        // The window was just reset by assignment, so the slot still points to it and no flag from
        // the previous case remains.
        c.given(*window);
        auto outcome = host.invoke(c.command, c.args);
        // Without an answer the kind and value below would mean nothing, so the test stops here.
        ASSERT_TRUE(outcome.answered);
        // The type of the expected answer decides the expected kind: an object is a command's wire
        // error and a string is the framework's refusal, while true, false and null are values. A
        // toggle that answers false therefore resolves; it did not fail.
        const bool failed = c.answer.is_object() || c.answer.is_string();
        EXPECT_EQ(outcome.kind, failed ? ReplyKind::Reject : ReplyKind::Resolve) << outcome.json;
        EXPECT_EQ(outcome.value(), c.answer);
        EXPECT_EQ(window->calls, c.requests);
    }
}

// The fake keeps its state between calls. The first toggle finds it not maximized, requests
// maximize and answers true; the second finds it maximized, requests unmaximize and answers false.
// The answer is the state after the toggle.
TEST_F(WindowCommands, TwoTogglesMaximizeThenRestore) {
    EXPECT_EQ(host.invoke("window_toggle_maximize").value(), true);
    EXPECT_EQ(host.invoke("window_toggle_maximize").value(), false);
    EXPECT_FALSE(window->maximized);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"maximize", "unmaximize"}));
}

TEST_F(WindowCommands, AFailureIsLoggedLowWithTheFrameworkErrorAsItsSource) {
    testing::ScopedRecordingSink sink;
    window->fail_maximized_query = true;
    ASSERT_FALSE(host.invoke("window_is_maximized").resolved());
    // Guards against a loop that finds no matching record and so checks nothing.
    bool logged = false;
    for (const auto& record : sink->records()) {
        // Other records are passed over: the test does not require this to be the sole line.
        if (record.message != "Failed to use a window control") {
            continue;
        }
        logged = true;
        EXPECT_EQ(record.level, domain::log::Level::Info) << "low failures are logged at INFO";
        bool source = false;
        for (const auto& field : record.fields) {
            // The name is compared first, and std::get runs just for the source field; on a field
            // holding another type it would throw std::bad_variant_access.
            source |= field.name == "source" &&
                      std::get<std::string>(field.value) == "maximized query failed";
        }
        EXPECT_TRUE(source);
    }
    EXPECT_TRUE(logged);
}

TEST_F(WindowCommands, OnlyTheMainWebViewReachesTheWindow) {
    // These commands take no arguments, so one loop covers them; set_fullscreen follows on its own
    // with a valid argument, so its refusal comes from the calling web view and not from a missing
    // key.
    for (const char* command : {"window_minimize", "window_toggle_maximize", "window_is_maximized",
                                "window_close", "window_start_drag"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(host.invoke_from("mini", command).kind, ReplyKind::Reject);
    }
    EXPECT_EQ(host.invoke_from("mini", "set_fullscreen", json{{"enabled", true}}).kind,
              ReplyKind::Reject);
    EXPECT_TRUE(window->calls.empty()) << "a compact player's web view is not the main window";

    // The commands stay registered while the slot is emptied, so the window is looked up at each
    // call and not kept from registration.
    host.app().states().find<MainWindowSlot>()->set(nullptr);
    auto outcome = host.invoke("window_close");
    EXPECT_EQ(outcome.kind, ReplyKind::Reject);
    EXPECT_EQ(outcome.value(), json(kNotAWebviewWindow)) << "no window yet, or no longer";
}

TEST_F(WindowCommands, TheLayoutQueryNeedsTheLayoutStateAndDefaultsToTheBar) {
    // The command is registered by the fixture, but the state it needs is not there yet, so the
    // framework's missing-state text comes back.
    auto before = host.invoke("get_layout_state");
    EXPECT_EQ(before.kind, ReplyKind::Reject);
    EXPECT_EQ(before.value(), json(missing_state_text("state", "get_layout_state")));

    layout::SavedLayout saved;
    auto state = std::make_shared<layout::LayoutState>(std::make_shared<const AppFolders>(), saved);
    host.app().states().manage(state);
    // Compares the raw text, which fixes the key order too. A default saved layout gives full and
    // miniBar.
    EXPECT_EQ(host.invoke("get_layout_state").json, R"({"mode":"full","lastMini":"miniBar"})");
}

TEST(LayoutStateDto, TheLastCompactModeIsReportedByItsWireName) {
    layout::SavedLayout saved;
    // Setting last_mini does not change the current mode: the answer still says full.
    saved.last_mini = layout::LayoutMode::MiniVisualizer;
    const layout::LayoutState state(std::make_shared<const AppFolders>(), saved);
    EXPECT_EQ(domain::wire::write_json(state.dto()),
              R"({"mode":"full","lastMini":"miniVisualizer"})");
}

}  // namespace
}  // namespace zuno::core::ipc
