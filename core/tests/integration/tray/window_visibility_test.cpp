// Showing, hiding and closing the main window through the tray, over a fake window and a fake
// tray: the show/hide row, the close to the tray, starting hidden, the panel host going away,
// the page load's end of the analysis stream, and events of other windows.
#include <gtest/gtest.h>

#include "integration/tray/fake_tray.hpp"
#include "startup/fake_window.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/core/app/main_window_events.hpp"
#include "zuno/core/app/window_reveal.hpp"
#include "zuno/core/integration/tray/analysis_page_end.hpp"
#include "zuno/core/integration/tray/main_window_visibility.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::integration::tray {
namespace {

using Calls = std::vector<std::string>;

// Like a plain application without a tray: the constructor sets up the settings and the window,
// and a test that wants a tray calls make_tray first. Tests that need other settings for each case
// build a separate host instead.
class WindowVisibility : public ::testing::Test {
  protected:
    WindowVisibility() {
        state_->settings = std::make_shared<SettingsService>(store::Store{}, domain::Settings{});
        host_.app().states().manage(state_);
        host_.app().states().find_or_create<ipc::MainWindowSlot>()->set(window_);
    }

    // ASSERT_TRUE in a helper returns from the helper, not from the test that called it.
    void make_tray() {
        tray_ = create_tray(host_.app(), backend_, {}, [](std::function<void()> task) { task(); });
        ASSERT_TRUE(tray_);
    }

    // Sets both switches on a copy and replaces the settings as a whole. It works before or after
    // the tray is made, because the settings are read when a close or a start happens.
    void set_general(bool close_to_tray, bool start_minimized) {
        auto settings = *state_->settings->snapshot();
        settings.general.close_to_tray = close_to_tray;
        settings.general.start_minimized = start_minimized;
        state_->settings->replace(settings);
    }

    // True means that the close was stopped and the window went to the tray; false lets the close
    // go on.
    bool close() {
        return app::on_main_window_event(host_.app(), "main", app::MainWindowCloseRequest{});
    }

    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<app::FakeWindow> window_ = std::make_shared<app::FakeWindow>();
    std::shared_ptr<FakeTray> backend_ = std::make_shared<FakeTray>();
    std::shared_ptr<TrayState> tray_;
};

// A window state, the calls one click must cause, in order, and the flag and row text afterwards.
struct ToggleCase {
    const char* why;
    bool visible, minimized, focused;
    Calls calls;
    bool hidden_after;
    const char* row_after;
};

TEST_F(WindowVisibility, TheShowHideRowHidesOnlyAWindowInFront) {
    make_tray();
    // Hiding needs a window that is visible, focused and not minimized. The third case is visible
    // and focused but minimized, so it is restored. Restoring adds "unminimize" between "show" and
    // "focus", and a window that is not minimized gets no such call.
    const ToggleCase cases[] = {
        {"in front: hidden to the tray", true, false, true, {"hide"}, true, "Show Zuno"},
        {"visible behind another window: brought to the front",
         true,
         false,
         false,
         {"show", "focus"},
         false,
         "Hide Zuno"},
        {"minimized: restored and focused",
         true,
         true,
         true,
         {"show", "unminimize", "focus"},
         false,
         "Hide Zuno"},
        {"hidden: shown and focused", false, false, false, {"show", "focus"}, false, "Hide Zuno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        window_->visible = c.visible;
        window_->minimized = c.minimized;
        window_->focused = c.focused;
        window_->calls.clear();
        // Starts the flag at the opposite of the expected value, so the check below fails if the
        // click leaves it alone.
        tray_->hidden_to_tray.store(!c.hidden_after);
        tray_->handle_tray_menu_event(TrayRow::ShowHide);
        EXPECT_EQ(window_->calls, c.calls);
        EXPECT_EQ(tray_->hidden_to_tray.load(), c.hidden_after);
        EXPECT_EQ(backend_->label(TrayRow::ShowHide), c.row_after);
    }
}

TEST_F(WindowVisibility, TheRowReadsShowWhileTheWindowLacksTheFocus) {
    make_tray();
    // The window can fail to answer any of the three questions. No answer about visibility or
    // focus counts as no, so the window is not in front. No answer about being minimized also
    // counts as no, which here speaks for being in front: the sixth case is minimized and still
    // passes.
    struct Case {
        const char* why;
        bool visible, minimized, focused, fail_visible, fail_minimized, fail_focus;
        bool in_front;
    };
    const Case cases[] = {
        {"visible, focused", true, false, true, false, false, false, true},
        {"visible, not focused", true, false, false, false, false, false, false},
        {"minimized", true, true, true, false, false, false, false},
        {"hidden", false, false, false, false, false, false, false},
        {"the visibility question fails", true, false, true, true, false, false, false},
        {"the minimized question fails: counts as not minimized", true, true, true, false, true,
         false, true},
        {"the focus question fails", true, false, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        window_->visible = c.visible;
        window_->minimized = c.minimized;
        window_->focused = c.focused;
        // All three switches are set for each case, so a failure does not carry over to the next
        // one.
        window_->fail_visible_query = c.fail_visible;
        window_->fail_minimized_query = c.fail_minimized;
        window_->fail_focus_query = c.fail_focus;
        EXPECT_EQ(main_window_in_front(host_.app()), c.in_front);
        // The event makes the tray ask again and rewrite the row, which must agree with the direct
        // question above.
        app::on_main_window_event(host_.app(), "main", app::MainWindowEvent::FocusChanged);
        EXPECT_EQ(backend_->label(TrayRow::ShowHide), c.in_front ? "Hide Zuno" : "Show Zuno");
    }
}

// `stopped` is the expected answer to the close request. It also settles the rest: a stopped close
// means a hidden window, a set flag and a row that offers to show it.
struct CloseCase {
    const char* why;
    bool tray;
    bool host_gone;
    bool close_to_tray;
    bool stopped;
};

// Hiding takes three things at once: a tray, a panel host that is present, and the setting. Each
// of the last three cases lacks one of them, since a window hidden with no icon to click could not
// be brought back from the tray.
TEST_F(WindowVisibility, CloseHidesToTheTrayOnlyWithATrayAndTheSetting) {
    const CloseCase cases[] = {
        {"tray and closeToTray: hidden, the program goes on", true, false, true, true},
        {"closeToTray without a tray: the program ends", false, false, true, false},
        {"closeToTray with the panel host gone: the program ends", true, true, true, false},
        {"a tray without closeToTray: the program ends", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ipc::HeadlessHost host;
        auto state = std::make_shared<ipc::AppState>();
        domain::Settings settings;
        settings.general.close_to_tray = c.close_to_tray;
        state->settings = std::make_shared<SettingsService>(store::Store{}, settings);
        host.app().states().manage(state);
        auto window = std::make_shared<app::FakeWindow>();
        window->visible = true;
        window->focused = true;
        host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
        auto backend = std::make_shared<FakeTray>();
        std::shared_ptr<TrayState> tray;
        if (c.tray) {
            tray = create_tray(host.app(), backend);
            if (c.host_gone) {
                // Reports the panel host as gone. The tray object stays, so a check for its mere
                // existence would wrongly hide the window in this case.
                backend->icon->on_host_changed(false);
            }
        }
        const bool stopped =
            app::on_main_window_event(host.app(), "main", app::MainWindowCloseRequest{});
        EXPECT_EQ(stopped, c.stopped);
        // When the close is not stopped, the handler leaves the window as it was and does not
        // close it itself.
        EXPECT_EQ(window->visible, !c.stopped);
        if (tray) {
            EXPECT_EQ(tray->hidden_to_tray.load(), c.stopped);
        }
        // A stopped close implies a tray, so the backend has this row by now.
        if (c.stopped) {
            EXPECT_EQ(backend->label(TrayRow::ShowHide), "Show Zuno");
        }
    }
}

TEST_F(WindowVisibility, CloseBeforeTheBootstrapEnds) {
    // With no state there are no settings and no tray to ask, and the close must simply go on.
    ipc::HeadlessHost host;  // no application state
    EXPECT_FALSE(app::on_main_window_event(host.app(), "main", app::MainWindowCloseRequest{}));
}

TEST_F(WindowVisibility, StartMinimizedKeepsTheWindowHiddenOnlyWithATray) {
    struct Case {
        const char* why;
        bool tray, host_gone, start_minimized, kept_hidden;
    };
    const Case cases[] = {
        {"tray and startMinimized: hidden in the tray", true, false, true, true},
        {"startMinimized without a tray: shown", false, false, true, false},
        {"startMinimized with the panel host gone: shown", true, true, true, false},
        {"a tray without startMinimized: shown", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ipc::HeadlessHost host;
        auto state = std::make_shared<ipc::AppState>();
        domain::Settings settings;
        settings.general.start_minimized = c.start_minimized;
        state->settings = std::make_shared<SettingsService>(store::Store{}, settings);
        host.app().states().manage(state);
        // The fake window starts hidden, so it can be visible at the end just because the reveal
        // showed it.
        auto window = std::make_shared<app::FakeWindow>();
        host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
        auto backend = std::make_shared<FakeTray>();
        std::shared_ptr<TrayState> tray;
        if (c.tray) {
            tray = create_tray(host.app(), backend);
            if (c.host_gone) {
                backend->icon->on_host_changed(false);
            }
        }
        // Gets the state, not the host, and so reaches the tray through the state's slot. The tray
        // therefore has to be made before the reveal, or the window is shown.
        app::reveal_on_app_ready(*window, state);
        EXPECT_EQ(window->visible, !c.kept_hidden);
        if (tray) {
            // A window kept hidden counts as hidden to the tray, just as after a close, and its
            // row must change from the "Hide Zuno" it had at creation.
            EXPECT_EQ(tray->hidden_to_tray.load(), c.kept_hidden);
            EXPECT_EQ(backend->label(TrayRow::ShowHide), c.kept_hidden ? "Show Zuno" : "Hide Zuno");
        }
    }
}

TEST_F(WindowVisibility, ThePanelHostGoingAwayShowsAWindowHiddenToTheTray) {
    make_tray();
    set_general(true, false);
    window_->visible = true;
    window_->focused = true;
    // Asserted, because the rest is about a window that is already in the tray.
    ASSERT_TRUE(close());
    ASSERT_FALSE(window_->visible);
    // With the host gone the icon can no longer bring the window back, so the tray shows it at
    // once and clears the flag.
    backend_->icon->on_host_changed(false);
    EXPECT_TRUE(window_->visible);
    EXPECT_FALSE(tray_->hidden_to_tray.load());
    EXPECT_FALSE(close()) << "closing closes while the host is gone";
    backend_->icon->on_host_changed(true);
    // The setting and the tray are the same as before; the return of the host is enough to make
    // closing hide again.
    EXPECT_TRUE(close()) << "and goes to the tray again once it is back";
}

// Which call fails, the one debug line it must leave, and the flag afterwards. `in_front` picks
// the direction of the toggle: true hides, false shows.
struct FailureCase {
    const char* why;
    bool in_front;
    bool fail_hide, fail_show, fail_focus;
    std::vector<std::string> debug;
    bool hidden_after;
};

TEST_F(WindowVisibility, WindowFailuresAreLoggedAndTheFlagFollowsAnyway) {
    make_tray();
    // The flag records what was asked for, not whether the window obeyed, so it changes even when
    // the call fails. Showing and focusing are separate attempts, and a failure of the first does
    // not skip the second.
    const FailureCase cases[] = {
        {"hiding fails: the flag is set all the same",
         true,
         true,
         false,
         false,
         {"Could not hide the main window"},
         true},
        {"showing fails: focus is still tried",
         false,
         false,
         true,
         false,
         {"Could not show the main window"},
         false},
        {"focusing fails: the flag is cleared all the same",
         false,
         false,
         false,
         true,
         {"Could not focus the main window"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        zuno::testing::ScopedRecordingSink sink;
        window_->visible = c.in_front;
        window_->focused = c.in_front;
        window_->minimized = false;
        window_->fail_hide = c.fail_hide;
        window_->fail_show = c.fail_show;
        window_->fail_focus = c.fail_focus;
        window_->calls.clear();
        tray_->hidden_to_tray.store(!c.hidden_after);
        toggle_main_window(host_.app());
        EXPECT_EQ(tray_->hidden_to_tray.load(), c.hidden_after);
        // The fake records a call even when it refuses it, so both names appear whichever of the
        // two failed.
        if (!c.in_front) {
            EXPECT_EQ(window_->calls, (Calls{"show", "focus"}));
        }
        std::vector<std::string> debug;
        for (const auto& record : sink->records()) {
            if (record.level == domain::log::Level::Debug) {
                debug.push_back(record.message);
                EXPECT_EQ(record.target, kTrayTarget);
                ASSERT_EQ(record.fields.size(), 1u);
                EXPECT_EQ(record.fields[0].name, "error");
            }
        }
        EXPECT_EQ(debug, c.debug);
    }
}

TEST_F(WindowVisibility, EventsOfAnotherWindowTouchNothing) {
    make_tray();
    // Closing to the tray is on and the window is in front, so the same close request for "main"
    // would hide it. What stops it below is the window's name.
    set_general(true, false);
    window_->visible = true;
    window_->focused = true;
    zuno::testing::TestEngineLink engine;
    state_->engine = engine.handle;
    // Gives the stored subscription recognisable values, so that any change to it shows.
    engine.handle->shared->subscriptions.stored.waveform = 0;
    engine.handle->shared->subscriptions.stored.id = 4;
    // Drops the calls from creating the tray, so the empty list below speaks for the events alone.
    backend_->take_calls();
    app::on_main_window_event(host_.app(), "other", app::MainWindowEvent::FocusChanged);
    EXPECT_FALSE(app::on_main_window_event(host_.app(), "other", app::MainWindowCloseRequest{}));
    // Two near misses: the right event for another window, then another event for the right
    // window. Neither may end the analysis stream.
    app::on_main_page_load(host_.app(), "other", app::PageLoadEvent::Started);
    app::on_main_page_load(host_.app(), "main", app::PageLoadEvent::Finished);
    EXPECT_TRUE(backend_->take_calls().empty());
    EXPECT_TRUE(window_->calls.empty());
    EXPECT_FALSE(tray_->hidden_to_tray.load());
    EXPECT_EQ(engine.handle->shared->subscriptions.stored.id, 4u) << "the stream goes on";

    // The start of a page load in the main window ends the stream: the page that was receiving it
    // is being replaced, so its sink is dropped as well.
    app::on_main_page_load(host_.app(), "main", app::PageLoadEvent::Started);
    EXPECT_EQ(engine.handle->shared->subscriptions.stored.waveform, 2) << "the slot is closed";
    EXPECT_FALSE(engine.handle->shared->subscriptions.stored.sink);
}

// Passes by not crashing. The first call finds a state whose engine was never set, and the second
// hands a null engine straight to the function that ends the stream.
TEST_F(WindowVisibility, APageLoadWithoutAnEngineDoesNothing) {
    app::on_main_page_load(host_.app(), "main", app::PageLoadEvent::Started);
    end_analysis_subscription(nullptr);
}

}  // namespace
}  // namespace zuno::core::integration::tray
