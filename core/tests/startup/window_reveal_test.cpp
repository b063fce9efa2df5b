/*
 * Checks when the main window is shown at startup: the frontend's ready report shows a hidden
 * window, and the time-out shows it if that report never led to anything. Each table row runs both
 * entry points on a fake window that records the calls made on it, then compares those calls and
 * the log with what the row expects. A second test makes the show call itself fail and reads the
 * log alone.
 */
#include <gtest/gtest.h>

#include "fake_window.hpp"
#include "zuno/core/app/window_reveal.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

using Calls = std::vector<std::string>;

struct RevealRow {
    const char* why;
    // False passes a null state, which the ready report answers with no window call at all.
    bool registered;
    bool visible;
    bool fail_query;
    bool fail_show;
    bool fail_decorations;
    Calls ready_calls;    // what the ready report asks of the window
    Calls timeout_calls;  // what the time-out asks of it
};

const RevealRow kRevealRows[] = {
    {"hidden window, state registered",
     true,
     false,
     false,
     false,
     false,
     {"show"},
     {"decorations on", "show"}},
    {"already visible: a reload, or shown by the ready report",
     true,
     true,
     false,
     false,
     false,
     {},
     {}},
    {"no state yet: the ready report shows nothing; the time-out still does",
     false,
     false,
     false,
     false,
     false,
     {},
     {"decorations on", "show"}},
    {"a failed visibility query counts as hidden",
     true,
     false,
     true,
     false,
     false,
     {"show"},
     {"decorations on", "show"}},
    {"a failed frame change still shows the window",
     true,
     false,
     false,
     false,
     true,
     {"show"},
     {"decorations on", "show"}},
};

TEST(WindowReveal, ReadyReportAndTimeOut) {
    for (const RevealRow& row : kRevealRows) {
        SCOPED_TRACE(row.why);
        auto state = row.registered ? std::make_shared<ipc::AppState>() : nullptr;
        FakeWindow ready_window;
        ready_window.visible = row.visible;
        ready_window.fail_visible_query = row.fail_query;
        ready_window.fail_decorations = row.fail_decorations;
        reveal_on_app_ready(ready_window, state);
        EXPECT_EQ(ready_window.calls, row.ready_calls);

        // Opened after the ready report has run, so the messages checked below come from the
        // time-out alone.
        testing::ScopedRecordingSink sink;
        // The copy keeps the row's failure switches. `visible` goes back to the row's value and
        // the call list is emptied, so the time-out starts from the row's own situation and not
        // from what the ready report left behind.
        FakeWindow timeout_window = ready_window;
        timeout_window.visible = row.visible;
        timeout_window.calls.clear();
        reveal_after_ready_timeout(timeout_window, state);
        EXPECT_EQ(timeout_window.calls, row.timeout_calls);
        // The warning is expected exactly when the time-out touches the window; for a window
        // already visible it stays silent.
        EXPECT_EQ(sink->has_message("Frontend never reported ready; showing the window anyway"),
                  !row.timeout_calls.empty());
        EXPECT_EQ(sink->has_message("Could not restore the window frame"), row.fail_decorations);
    }
}

TEST(WindowReveal, FailedShowIsOnlyLogged) {
    auto state = std::make_shared<ipc::AppState>();
    {
        testing::ScopedRecordingSink sink;
        FakeWindow window;
        window.fail_show = true;
        reveal_on_app_ready(window, state);
        auto records = sink->records();
        // Stops here on another count, because records[0] is read next.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].message, "Could not show the main window");
        EXPECT_EQ(records[0].target, "zuno_lib::ipc::app");
        EXPECT_EQ(records[0].level, domain::log::Level::Error);
    }
    {
        testing::ScopedRecordingSink sink;
        FakeWindow window;
        window.fail_show = true;
        reveal_after_ready_timeout(window, state);
        EXPECT_TRUE(sink->has_message("Could not show the main window"));
    }
}

}  // namespace
}  // namespace zuno::core::app
