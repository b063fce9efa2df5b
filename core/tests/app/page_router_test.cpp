// The page and the core end to end: the real page bridge under a real web view calls real
// commands through the IPC router and gets their answers; an event a command emits reaches the
// page's listener through the application's event delivery.
#include <mutex>

#include <webkit2/webkit2.h>
#include <optional>

#include "app/gtk_fixture.hpp"
#include "app/web_shell.hpp"
#include "app/window/page_delivery.hpp"
#include "app/window/router_transport.hpp"
#include "zuno/core/app/bootstrap_script.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/dialogs/recording_reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/core/runtime/async_runtime.hpp"

// Builds the application state, the IPC router with the app commands and a web shell, then lets a
// test page drive them. The page asks for its scenario, makes its calls and sends one report; the
// transport lambda answers those two commands itself and hands the rest to the router. The report
// is kept under a mutex, and the test waits for it before comparing it with the state on the
// core's side. The delivery object joins the two halves: the registry emits into it, and it passes
// events to the shell once that is attached.
const zuno::core::assets::AssetTable& zuno_test_page_assets();

namespace {

using nlohmann::json;
namespace app = zuno::core::app;
namespace core = zuno::core;
namespace ipc = zuno::core::ipc;

class PageRouterTest : public zuno::testing::GtkTest {};

TEST_F(PageRouterTest, PageCallsRealCommandsAndHearsTheirEvents) {
    auto states = std::make_shared<ipc::ManagedStates>();
    auto delivery = std::make_shared<app::PageDelivery>();
    ipc::AppHandle handle{states, delivery};
    ipc::events::EventRegistrationTable events;
    ipc::events::register_app_events(events);
    ipc::events::mount_event_registry(handle, events);
    auto state = std::make_shared<ipc::AppState>();
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->backups = root_ / "config";
    state->folders = folders;
    states->manage(state);

    core::runtime::AsyncRuntime runtime;
    core::ipc::IpcRouter router(handle, *main_, runtime);
    auto reveal = std::make_shared<core::dialogs::RecordingRevealService>();
    // The service records the request and then fails, which gives the page an error to report as
    // openFailed.
    reveal->fail_with("no file manager here");
    // Cast to the interface, so that manage sees RevealService and not the recording subclass; the
    // local pointer stays for counting requests.
    states->manage(std::shared_ptr<core::dialogs::RevealService>(reveal));
    core::ipc::register_app_commands(router, {"2.50.0", {}});

    // The test's own two calls ("scenario", "report") are answered here; every other call
    // goes to the router exactly as the program sends it.
    std::mutex mutex;
    // Empty until the page reports, which is what the wait below tests.
    std::optional<json> report;
    auto to_router = app::router_transport(router);
    // The bootstrap script as the window gets it; a line separator in a setting must not
    // break it.
    zuno::domain::Theme theme;
    // Each colour gets a value through its pointer to member; player is replaced just after.
    for (const auto& token : zuno::domain::theme_color_tokens())
        theme.colors.*token.member = "#161417";
    // Eight digits, the last two being alpha: 0x80 is 128 of 255, about 0.5.
    theme.colors.player = "#20304080";
    theme.appearance = zuno::domain::ThemeAppearance::Light;
    zuno::domain::Settings settings;
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // b of "break" would be read as part of \xA8.
    settings.appearance.active_theme_id = std::string(
        "line\xE2\x80\xA8"
        "break");
    auto script = app::build_bootstrap_script(
        theme, settings,
        zuno::core::usercss::UserCssSnapshot{true, false, std::string("a{}"), std::nullopt});
    ASSERT_TRUE(script);

    app::ShellOptions options;
    options.bootstrap_script = *script;
    options.assets = &zuno_test_page_assets();
    options.zuno_scheme.folders = {root_ / "config", root_ / "cache", root_ / "cache"};
    options.spawn_blocking = [&runtime](std::function<void()> work) {
        runtime.blocking().post(std::move(work));
    };
    // Captures locals by reference, so mutex, report and to_router must outlive the shell that
    // keeps this function.
    options.transport = [&](std::string command, json args, std::string label,
                            app::InvokeReply reply) {
        if (command == "scenario") {
            reply({true, R"({"name":"router"})"});
        } else if (command == "report") {
            std::lock_guard lock(mutex);
            report = args;
            reply({true, "null"});
        } else {
            to_router(std::move(command), std::move(args), std::move(label), std::move(reply));
        }
    };
    auto made = app::WebShell::create(*main_, std::move(options));
    ASSERT_TRUE(made.has_value());
    std::shared_ptr<app::WebShell> shell(std::move(*made));
    ASSERT_TRUE(shell->set_background(zuno::domain::parse_hex_color(theme.colors.player)));
    GdkRGBA background{};
    webkit_web_view_get_background_color(shell->web_view(), &background);
    EXPECT_NEAR(background.red, 0x20 / 255.0, 1e-6);
    EXPECT_NEAR(background.alpha, 0x80 / 255.0, 1e-6);
    // Attached before the load, so an event caused by the page's first command already has
    // somewhere to go.
    delivery->attach(shell);
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for(
        [&] {
            // Locked for one check at a time, so the report can be written between checks.
            std::lock_guard lock(mutex);
            return report.has_value();
        },
        30))
        << "the page did not finish";

    std::lock_guard lock(mutex);
    const json& page = *report;
    EXPECT_EQ(page["info"]["os"], "linux");
    EXPECT_EQ(page["info"]["frameworkVersion"], "2.50.0");
    EXPECT_EQ(page["enter"], nullptr);
    EXPECT_EQ(page["enterAgain"], nullptr);
    // Both enter calls answer null; only the number of events shows that the second changed
    // nothing.
    EXPECT_EQ(page["appearance"], json::array({nullptr}))
        << "one appearance:changed with the payload null; none when safe mode was already on";
    EXPECT_TRUE(state->safe_mode->load());
    EXPECT_EQ(page["openFailed"]["code"], "LEDGER_FOLDER_OPEN_FAILED") << page["openFailed"];
    EXPECT_EQ(page["openFailed"]["severity"], "high");
    EXPECT_EQ(reveal->requests().size(), 1u);
    // Only the app commands are registered here: play_track passes the permission check and finds
    // no handler, while no_such_command is stopped at the check.
    EXPECT_EQ(page["noBody"], "Command play_track not found");
    EXPECT_EQ(page["notGranted"], "Command no_such_command not allowed by ACL");
    EXPECT_EQ(
        page["bootstrap"],
        json({{"frozen", true},
              {"enumerable", false},
              {"themeId",
               "line\xE2\x80\xA8"
               "break"},
              {"userCss",
               {{"enabled", true}, {"safeMode", false}, {"global", "a{}"}, {"theme", nullptr}}},
              {"player", "#20304080"},
              {"scheme", "light"}}));

    // Detach first, so no event goes to a shell being destroyed; then drop the shell before
    // shutting down the runtime that its spawn_blocking posts to.
    delivery->attach(nullptr);
    shell.reset();
    runtime.shutdown(std::chrono::seconds(1));
}

}  // namespace
