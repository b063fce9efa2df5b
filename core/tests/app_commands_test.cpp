// The application's own commands, called as the page calls them, against a real library.db.
#include <gtest/gtest.h>

#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/dialogs/recording_reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/build_target.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

// The application state is left out at first; a test that needs it calls manage_state, so the
// refusals without it can be tested as well.
class AppCommands : public ::testing::Test {
  protected:
    // Registration comes before any state exists, which works because the commands look the state
    // up when they are called. The version text given here comes back as frameworkVersion in
    // get_app_info.
    AppCommands() {
        register_app_commands(host.router(), AppCommandServices{"2.40.5", {}});
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        store = std::make_shared<const store::Store>(opened->store);
    }
    // The pools are closed in the destructor's body, before any member goes, so library.db is no
    // longer open when the folder object is destroyed.
    ~AppCommands() override { store::close_store_pools(*store); }

    // The returned pointer refers to the same object the commands use, so a test can change a flag
    // or a folder afterwards and the next call sees it.
    std::shared_ptr<ipc::AppState> manage_state(domain::Settings settings = {}) {
        auto state = std::make_shared<ipc::AppState>();
        state->store = store;
        state->settings = std::make_shared<SettingsService>(*store, std::move(settings));
        host.app().states().manage(state);
        return state;
    }
    // Counts from the creation of the host, as nothing in these tests clears the events; expected
    // numbers are therefore running totals.
    std::size_t appearance_events() {
        std::size_t count = 0;
        for (const auto& event : host.events()) {
            count += event.name == "appearance:changed" ? 1 : 0;
        }
        return count;
    }

    // Declared first, so it exists before the database is opened in it and is destroyed after the
    // host and the store.
    testing::TempFolder folder;
    HeadlessHost host;
    std::shared_ptr<const store::Store> store;
};

TEST_F(AppCommands, EveryCommandButTheReadyReportNeedsTheApplicationState) {
    for (const char* command : {"get_settings", "safe_mode_enter", "safe_mode_exit",
                                "crash_report_dismiss", "open_ledger_backups_dir"}) {
        SCOPED_TRACE(command);
        auto outcome = host.invoke(command);
        // A command that never replied has no kind or value to compare, so the test stops here in
        // that case.
        ASSERT_TRUE(outcome.answered);
        EXPECT_EQ(outcome.kind, ReplyKind::Reject);
        EXPECT_EQ(outcome.value(), json(missing_state_text("state", command)));
    }
    // The two safe mode commands were refused before they could announce anything.
    EXPECT_EQ(appearance_events(), 0u);
}

TEST_F(AppCommands, GetAppInfoAnswersTheBuildInItsWireFormByteForByte) {
#ifdef NDEBUG
    // The expected profile follows the NDEBUG of this test's own build, so the test and the
    // library must be built with the same setting.
    constexpr std::string_view profile = "release";
#else
    constexpr std::string_view profile = "debug";
#endif
    auto outcome = host.invoke("get_app_info");
    ASSERT_TRUE(outcome.resolved()) << "needs no application state";
    // The raw text is compared, not a parsed value, so the order of the keys and the absence of
    // spaces are part of the check.
    EXPECT_EQ(outcome.json, "{\"version\":\"" + std::string(kVersion) +
                                "\",\"frameworkVersion\":\"2.40.5\",\"profile\":\"" +
                                std::string(profile) + "\",\"os\":\"" + std::string(kBuildOs) +
                                "\",\"arch\":\"" + std::string(kBuildArch) + "\"}");
}

TEST_F(AppCommands, GetSettingsAnswersAllNineGroupsOfTheCurrentSnapshot) {
    domain::Settings settings;
    settings.general.language = "pt-BR";
    settings.advanced.log_level = domain::LogLevel::Debug;
    // The state gets a copy; the local settings stay as the expected value and are changed again
    // further down.
    auto state = manage_state(settings);

    auto outcome = host.invoke("get_settings");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // An ordered_json keeps the keys as they were written. The plain json type sorts them, which
    // would put "advanced" first and hide a wrong order.
    const auto answer = nlohmann::ordered_json::parse(outcome.json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"general", "playback", "audio", "library", "appearance",
                                        "layout", "lyrics", "online", "advanced"}));
    // Each group is the same wire form the stored rows use.
    for (auto group : {domain::SettingsGroup::General, domain::SettingsGroup::Advanced,
                       domain::SettingsGroup::Layout}) {
        const auto name = std::string(domain::wire::wire_name(group));
        EXPECT_EQ(answer[name].dump(),
                  domain::write_settings_group(domain::settings_group_value(settings, group)))
            << name;
    }
    EXPECT_EQ(answer["general"]["language"], "pt-BR");
    EXPECT_EQ(answer["advanced"]["logLevel"], "debug");

    // A replaced snapshot is what the next call sees.
    settings.advanced.log_level = domain::LogLevel::Warn;
    // The command must read the snapshot on each call: one kept from the first call would still
    // answer "debug" here.
    state->settings->replace(settings);
    EXPECT_EQ(host.invoke("get_settings").value()["advanced"]["logLevel"], "warn");
}

TEST_F(AppCommands, CrashReportDismissClearsTheOfferForTheRun) {
    auto state = manage_state();
    // The report and the offer are set separately, because dismissing must lower the flag and
    // leave the report alone.
    state->crash_notice->report = crash::CrashReport{};
    state->crash_notice->offered.store(true);
    // The second round dismisses an offer that is already gone, which must give the same null
    // answer and no error.
    for (int call = 0; call < 2; ++call) {
        auto outcome = host.invoke("crash_report_dismiss");
        ASSERT_TRUE(outcome.resolved());
        EXPECT_EQ(outcome.json, "null");
        EXPECT_FALSE(state->crash_notice->offered.load());
        EXPECT_TRUE(state->crash_notice->report.has_value()) << "the report stays in memory";
    }
}

TEST_F(AppCommands, SafeModeEmitsOnlyOnAChange) {
    auto state = manage_state();
    // The steps run in order on one state, so each starts from the flag the step before it left.
    // events_after is the total so far: entering twice stays at 1, and the exit after that makes
    // it 2.
    struct Step {
        const char* command;
        bool flag_after;
        std::size_t events_after;
    };
    const Step steps[] = {
        {"safe_mode_exit", false, 0},  // already off: nothing
        {"safe_mode_enter", true, 1},  // switched on
        {"safe_mode_enter", true, 1},  // already on: nothing more
        {"safe_mode_exit", false, 2},  // switched off
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        auto outcome = host.invoke(step.command);
        ASSERT_TRUE(outcome.resolved());
        EXPECT_EQ(outcome.json, "null");
        EXPECT_EQ(state->safe_mode->load(), step.flag_after);
        EXPECT_EQ(appearance_events(), step.events_after);
    }
}

TEST_F(AppCommands, OpenLedgerBackupsDirShowsTheBackupsFolderThroughTheRevealService) {
    auto reveal = std::make_shared<dialogs::RecordingRevealService>();
    // The conversion to the base type matters: the service is handed over as a RevealService, not
    // under the recording type that only this test knows.
    host.app().states().manage(std::shared_ptr<dialogs::RevealService>(reveal));
    auto state = manage_state();
    AppFolders folders;
    folders.backups = folder.path() / "config" / "backups";
    std::filesystem::create_directories(folders.backups);
    // The state holds its folders as const, so the paths are filled in on a local value first and
    // then swapped in as a whole.
    state->folders = std::make_shared<const AppFolders>(folders);

    auto shown = host.invoke("open_ledger_backups_dir");
    ASSERT_TRUE(shown.resolved()) << shown.json;
    ASSERT_EQ(reveal->shown().size(), 1u);
    // canonical resolves symbolic links and needs an existing path, so this comparison has to come
    // before the folder is removed.
    EXPECT_EQ(reveal->shown().front(), std::filesystem::canonical(folders.backups));

    // The folder is not made here: a deleted one is the command's failure.
    std::filesystem::remove_all(folders.backups);
    auto gone = host.invoke("open_ledger_backups_dir");
    ASSERT_EQ(gone.kind, ReplyKind::Reject) << gone.json;
    EXPECT_EQ(gone.value()["code"], "LEDGER_FOLDER_OPEN_FAILED");
    EXPECT_EQ(gone.value()["message"], "Could not open the ledger backups folder");
    // Still the one call from before: the missing folder was noticed before the reveal service was
    // asked.
    EXPECT_EQ(reveal->shown().size(), 1u);
}

}  // namespace
}  // namespace zuno::core::ipc
