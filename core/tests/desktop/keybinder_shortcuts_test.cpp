// The system-wide shortcuts on a real X server (the test's own Xvfb) through keybinder, pressed
// with xdotool: every form the settings accept binds, a press runs its action once, a held
// combination is one press, and a combination another client grabbed first is unavailable
// until that client lets it go.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "integration/shortcuts/keybinder/keybinder_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/shortcut_status_list.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/own_x_display.hpp"
#include "zuno/testing/test_engine_link.hpp"

// Last: Xlib's macros would reach into the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zuno::core::integration::shortcuts {
namespace {

using Entries = std::vector<GlobalShortcutStatus>;

// Runs a tool to its end while GTK handles the X events meanwhile, then makes sure every event
// the server sent before the tool ended has been handled.
void run_while_gtk_runs(std::vector<std::string> argv) {
    pid_t pid = zuno::testing::spawn_tool(std::move(argv));
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(zuno::testing::wait_while_gtk_runs(
        [&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(30)));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

class KeybinderShortcuts : public ::testing::Test {
  protected:
    KeybinderShortcuts() {
        state_->engine = engine_.handle;
        host_.app().states().manage(state_);
        host_.app().states().manage(std::make_shared<ShortcutStatusList>());
        auto services = std::make_shared<ShortcutServices>();
        services->facility = facility_;
        services->env = [](std::string_view name) -> std::optional<std::string> {
            return name == "XDG_SESSION_TYPE" ? std::optional<std::string>("x11") : std::nullopt;
        };
        // Each accepted press runs its action here, on the test's thread.
        services->spawn_detached = [this](std::function<void()> task) {
            ++presses_;
            task();
        };
        host_.app().states().manage(services);
    }
    ~KeybinderShortcuts() override { facility_->unbind_all(); }

    void register_map(std::map<std::string, std::string> map) {
        domain::GeneralSettings general;
        general.global_shortcuts = std::move(map);
        register_global_shortcuts(host_.app(), general);
    }
    Entries entries() { return global_shortcuts_state(host_.app()).entries; }
    // The engine commands the presses sent, by name.
    std::vector<std::string> sent() {
        std::vector<std::string> names;
        for (const auto& command : engine_.take()) {
            names.push_back(zuno::testing::engine_command_name(command));
        }
        return names;
    }

    ipc::HeadlessHost host_;
    zuno::testing::TestEngineLink engine_;
    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<ShortcutFacility> facility_ = make_keybinder_shortcuts();
    int presses_ = 0;
};

TEST_F(KeybinderShortcuts, EveryFormTheSettingsAcceptBindsOnX11) {
    ASSERT_NE(facility_, nullptr) << "the test display is an X11 one";
    register_map({{"playback.toggle", "Ctrl+Alt+P"},
                  {"playback.next", "Ctrl+Alt+5"},
                  {"playback.previous", "F9"},
                  {"library.like_current", "MediaPlayPause"},
                  {"window.toggle", "Super+W"}});
    EXPECT_EQ(entries(), (Entries{{"library.like_current", "MediaPlayPause", std::nullopt},
                                  {"playback.next", "Ctrl+Alt+5", std::nullopt},
                                  {"playback.previous", "F9", std::nullopt},
                                  {"playback.toggle", "Ctrl+Alt+P", std::nullopt},
                                  {"window.toggle", "Super+W", std::nullopt}}));
    register_map({{"playback.toggle", "MediaFoo"}, {"window.toggle", "Ctrl+Alt+Nokey"}});
    EXPECT_EQ(entries(),
              (Entries{{"playback.toggle", "MediaFoo", GlobalShortcutFailure::Invalid},
                       {"window.toggle", "Ctrl+Alt+Nokey", GlobalShortcutFailure::Invalid}}));
}

TEST_F(KeybinderShortcuts, APressRunsItsActionOnceAndAHeldCombinationIsOnePress) {
    register_map({{"playback.toggle", "Ctrl+Alt+P"}});
    ASSERT_EQ(entries(), (Entries{{"playback.toggle", "Ctrl+Alt+P", std::nullopt}}));
    run_while_gtk_runs({"xdotool", "key", "ctrl+alt+p"});
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"Toggle"});
    // Held for a second: the server's auto-repeat would send a press every few tens of ms.
    run_while_gtk_runs({"xdotool", "keydown", "ctrl+alt+p", "sleep", "1", "keyup", "ctrl+alt+p"});
    EXPECT_EQ(presses_, 2);
    EXPECT_EQ(sent(), std::vector<std::string>{"Toggle"});
    run_while_gtk_runs({"xdotool", "key", "ctrl+alt+p"});
    EXPECT_EQ(presses_, 3) << "after the release the next press counts again";
}

TEST_F(KeybinderShortcuts, ACombinationAnotherClientHoldsIsUnavailableUntilItLetsGo) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabKey(other, XKeysymToKeycode(other, XK_p), ControlMask | Mod1Mask, DefaultRootWindow(other),
             True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    register_map({{"playback.toggle", "Ctrl+Alt+P"}});
    EXPECT_EQ(entries(),
              (Entries{{"playback.toggle", "Ctrl+Alt+P", GlobalShortcutFailure::Unavailable}}));
    XCloseDisplay(other);  // the other client exits
    // The next settings change registers again; the server drops the other client's grab
    // once it has seen the connection close, so the change is repeated until then.
    EXPECT_TRUE(zuno::testing::wait_while_gtk_runs(
        [&] {
            register_map({{"playback.toggle", "Ctrl+Alt+P"}});
            return entries() == Entries{{"playback.toggle", "Ctrl+Alt+P", std::nullopt}};
        },
        std::chrono::seconds(10)));
}

}  // namespace
}  // namespace zuno::core::integration::shortcuts
