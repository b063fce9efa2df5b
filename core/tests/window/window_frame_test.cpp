// The three settings pushed onto the main window at once, over a recording window: the native
// title bar, the compact player on top and the frame's look from the active theme.
#include <gtest/gtest.h>

#include <functional>

#include "helpers/temp_folder.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/compact_on_top.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/window/window_frame.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::windowing {
namespace {

using app::FakeWindow;
using Calls = std::vector<std::string>;

// Each test gets its own host, recording window, layout state and themes folder. The window and
// the layout are shared pointers held both here and in the app's states, so a test can change or
// inspect the very objects the code under test uses.
class WindowFrame : public ::testing::Test {
  public:  // the table's steps reach the fixture
    WindowFrame() {
        host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
        host.app().states().manage(layout);
        // The built-in themes in the themes folder, as the start-up writes them out.
        for (const auto& builtin : theme::builtin_theme_files()) {
            zuno::testing::write_file(themes.path() / std::string(builtin.file_name),
                                      std::string(builtin.text));
        }
    }
    // Changes the layout state alone and asks nothing of the window, so the calls a test sees come
    // from the setter under test.
    void show_compact() { layout->commit(layout::LayoutMode::MiniBar, {}); }
    // The message texts in the order they were logged, whatever their level, so a comparison with
    // an empty list proves that nothing was logged.
    std::vector<std::string> messages(const zuno::testing::ScopedRecordingSink& sink) const {
        std::vector<std::string> out;
        for (const auto& record : sink->records()) {
            out.push_back(record.message);
        }
        return out;
    }

    ipc::HeadlessHost host;
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    std::shared_ptr<layout::LayoutState> layout = std::make_shared<layout::LayoutState>(
        std::make_shared<const ipc::AppFolders>(), layout::SavedLayout{});
    zuno::testing::TempFolder themes;
    domain::Settings settings;
};

TEST_F(WindowFrame, TheNativeTitleBarChangesOnlyTheFullWindowsFrame) {
    struct Case {
        const char* reason;
        std::function<void(WindowFrame&)> given;
        bool wanted;
        Calls calls;
        std::vector<std::string> lines;
    };
    // The first and fourth cases both want decorations on a window that has them. The first asks,
    // finds nothing to do and makes no request; in the fourth the question fails, so the request
    // goes out although it changes nothing.
    const Case cases[] = {
        {"the frame already as wanted: nothing", [](WindowFrame&) {}, true, {}, {}},
        {"turned off in the full window", [](WindowFrame&) {}, false, {"decorations off"}, {}},
        {"a compact player stays frameless",
         [](WindowFrame& t) { t.show_compact(); },
         true,
         {},
         {}},
        {"a failed question: the change is made anyway",
         [](WindowFrame& t) { t.window->fail_decorations_query = true; },
         true,
         {"decorations on"},
         {}},
        {"refused: one WARN line",
         [](WindowFrame& t) { t.window->fail_decorations = true; },
         false,
         {"decorations off"},
         {"Could not change the window frame"}},
        {"no main window: nothing, no log",
         [](WindowFrame& t) { t.host.app().states().find<ipc::MainWindowSlot>()->set(nullptr); },
         false,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        *window = FakeWindow{};
        // Undoes what an earlier case left behind: the compact case commits MiniBar and the last
        // one empties the slot. The window itself is reset in place, so pointers to it stay valid.
        layout->commit(layout::LayoutMode::Full, {});
        host.app().states().find<ipc::MainWindowSlot>()->set(window);
        c.given(*this);
        // The sink starts after the case's setup, so just the messages from the setter are
        // compared.
        zuno::testing::ScopedRecordingSink sink;
        set_native_title_bar(host.app(), c.wanted);
        EXPECT_EQ(window->calls, c.calls);
        EXPECT_EQ(messages(sink), c.lines);
    }
    // Back in the full layout the switch applies the setting (the layout tests show it).
}

TEST_F(WindowFrame, OnTopFollowsTheSettingInACompactPlayerOnly) {
    settings.general.compact_always_on_top = false;
    layout::set_compact_always_on_top(host.app(), settings);
    EXPECT_TRUE(window->calls.empty()) << "the full window is never on top";

    show_compact();
    // With the compact player shown, the false value is sent as well as the true one: turning the
    // setting off has to reach the window.
    layout::set_compact_always_on_top(host.app(), settings);
    settings.general.compact_always_on_top = true;
    layout::set_compact_always_on_top(host.app(), settings);
    EXPECT_EQ(window->calls, (Calls{"on top off", "on top on"}));

    zuno::testing::ScopedRecordingSink sink;
    // The text picks which requests the fake refuses; "on top" also matches the request "on top
    // on" made by the next line.
    window->fail_on = "on top";
    layout::set_compact_always_on_top(host.app(), settings);
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].message,
              "Could not change whether the compact player stays on top");
    EXPECT_EQ(sink->records()[0].level, domain::log::Level::Warn);
    EXPECT_EQ(sink->records()[0].target, "zuno_lib::app::layout");
}

TEST_F(WindowFrame, TheFrameLooksLikeTheActiveTheme) {
    struct Case {
        const char* reason;
        bool native_title_bar;
        std::optional<std::string> theme_id;
        std::function<void(const std::filesystem::path&)> folder;
        Calls calls;
    };
    const auto nothing = [](const std::filesystem::path&) {};
    // Daybreak is light when its file can be read, so "theme dark" in the last case shows that the
    // embedded default was used rather than the chosen theme.
    const Case cases[] = {
        {"the front end's title bar: the system's look",
         false,
         "daybreak",
         nothing,
         {"theme none"}},
        {"the system frame with a light theme", true, "daybreak", nothing, {"theme light"}},
        {"the system frame with a dark theme", true, "endless-waltz", nothing, {"theme dark"}},
        {"no active theme: the built-in default, dark",
         true,
         std::nullopt,
         nothing,
         {"theme dark"}},
        {"the active theme's file is missing: dark, not another theme of the folder",
         true,
         "linen",
         [](const auto& dir) { std::filesystem::remove(dir / "linen.toml"); },
         {"theme dark"}},
        {"the active theme's file is broken: dark",
         true,
         "linen",
         [](const auto& dir) { zuno::testing::write_file(dir / "linen.toml", "not = [toml"); },
         {"theme dark"}},
        {"the themes folder is missing: the embedded default",
         true,
         "daybreak",
         [](const auto& dir) { std::filesystem::remove_all(dir); },
         {"theme dark"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case works on a fresh copy, because some delete or overwrite theme files; the
        // fixture's folder stays whole for the next copy.
        zuno::testing::TempFolder folder;
        const auto dir = folder.path() / "themes";
        // Creates dir and copies the files directly inside the source; without the recursive
        // option it does not go into subfolders.
        std::filesystem::copy(themes.path(), dir);
        c.folder(dir);
        *window = FakeWindow{};
        // Both settings are set in every case, so the shared settings object carries nothing over.
        settings.general.native_title_bar = c.native_title_bar;
        settings.appearance.active_theme_id = c.theme_id;
        apply_window_frame_theme(host.app(), settings, dir);
        EXPECT_EQ(window->calls, c.calls);
    }
}

TEST_F(WindowFrame, ARefusedFrameThemeIsLoggedAtDebug) {
    // With the native title bar on and the theme id left at its default, the request is "theme
    // dark", the one refused here.
    window->fail_on = "theme dark";
    settings.general.native_title_bar = true;
    zuno::testing::ScopedRecordingSink sink;
    apply_window_frame_theme(host.app(), settings, themes.path());
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].message, "Could not set the window frame theme");
    EXPECT_EQ(sink->records()[0].level, domain::log::Level::Debug);
    EXPECT_EQ(sink->records()[0].target, "zuno_lib::platform");
    EXPECT_EQ(sink->records()[0].fields.at(0).name, "error");
}

// Every settings change runs the three steps, in this order, then the login entry and the
// shortcuts before the log level; saving an unrelated setting again changes nothing on the
// window.
TEST_F(WindowFrame, TheSettingsStepsRunTheThreeInOrderAndAgainChangeNothing) {
    ipc::AppState state;
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->themes = themes.path();
    state.folders = folders;
    // The second argument brings in the window steps; without it, as checked below, the list has
    // one step.
    const auto steps = program_settings_appliers(state, window_apply_parts(host.app()));
    std::vector<std::string_view> names;
    for (const auto& step : steps) {
        names.push_back(step.name);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"native_title_bar", "compact_always_on_top",
                                                    "window_frame_theme", "launch_at_login",
                                                    "global_shortcuts", "log_level"}));
    EXPECT_TRUE(program_settings_appliers(state).size() == 1) << "without the app: no window steps";

    settings.general.native_title_bar = true;
    settings.appearance.active_theme_id = "daybreak";
    for (const auto& step : steps) {
        step.apply(settings);
    }
    // A copy by value, because the window goes on changing and a pointer would compare the object
    // with itself.
    const FakeWindow after_first = *window;
    settings.playback.fade_enabled = true;  // an unrelated change
    window->calls.clear();
    for (const auto& step : steps) {
        step.apply(settings);
    }
    EXPECT_EQ(window->decorated, after_first.decorated);
    EXPECT_EQ(window->theme, ipc::WindowTheme::Light);
    // In the second round the title bar is already as wanted and the full layout gets no on-top
    // request, so the theme request is the one left: it is sent without comparing it with the
    // current look.
    EXPECT_EQ(window->calls, (Calls{"theme light"})) << "the frame is asked for again, as it is";
}

}  // namespace
}  // namespace zuno::core::windowing
