// The four stylesheet commands through the headless host, on a temporary configuration folder,
// with the recording event delivery and the recording reveal service: which sheet the theme
// scope addresses, the switches, the events of a save, refused arguments, showing the folder,
// and a task that does not finish.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "usercss/css_file_bytes.hpp"
#include "zuno/core/commands/usercss/user_css_commands.hpp"
#include "zuno/core/dialogs/recording_reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/usercss/user_css.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::usercss {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using RevealRequest = dialogs::RecordingRevealService::Request;

using test_files::file_bytes;
using test_files::write_bytes;

// Each test gets its own folder, state and host, with the commands registered on the host's
// router. Tests set the inputs through use_settings, safe_mode and failing_task_, send a command
// with call, and then look at the answer, the events, the reveal requests and the files.
class UserCssCommands : public ::testing::Test {
  protected:
    // The folder name is a parameter so that a derived fixture can run the same setup under
    // another name.
    explicit UserCssCommands(stdfs::path config_name = "zuno") : config_(root_ / config_name) {
        stdfs::create_directories(config_ / "css/themes");
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config_;
        state_ = std::make_shared<ipc::AppState>();
        state_->folders = folders;
        // The stylesheet state shares the folders and the safe-mode flag with the application
        // state, so a store into state_->safe_mode reaches both.
        state_->user_css = std::make_shared<UserCssState>(folders, state_->safe_mode);
        // Default settings, so that a command called before a test picks its own finds a settings
        // service: no active theme, stylesheets on.
        use_settings({});
        host_.app().states().manage(state_);
        host_.app().states().manage(std::shared_ptr<dialogs::RevealService>(reveal_));
        // The hook runs inside each command's blocking task and is given the command's name. An
        // exception from it stands for a task that does not finish.
        ipc::register_user_css_commands(
            host_.router(), host_.runtime().blocking(),
            ipc::UserCssCommandOptions{[this](std::string_view command) {
                // Counted before the throw, so a failing task counts as started too.
                ++tasks_;
                if (failing_task_)
                    throw std::runtime_error("seam: " + std::string(command));
            }});
    }

    // The settings the next calls see; only their snapshot is read.
    void use_settings(std::optional<std::string> active, bool enabled = true) {
        domain::Settings settings;
        settings.appearance.active_theme_id = std::move(active);
        settings.appearance.user_css_enabled = enabled;
        // A whole new service takes the old one's place, so these settings are seen only by code
        // that looks the service up through the state on each call.
        state_->settings = std::make_shared<SettingsService>(store::Store{}, settings);
    }

    ipc::InvokeOutcome call(std::string_view command, json args = json::object()) {
        return host_.invoke(command, std::move(args));
    }
    // Takes the pending events away as it counts, so each call covers only what came since the one
    // before. Events with other names are dropped uncounted.
    std::size_t appearance_events() {
        std::size_t count = 0;
        for (const auto& event : host_.take_events())
            count += event.name == "appearance:changed" ? 1 : 0;
        return count;
    }
    // Uses EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The test therefore goes on after a failure here and compares whatever value
    // came back.
    static json error_of(const ipc::InvokeOutcome& outcome) {
        EXPECT_TRUE(outcome.answered);
        EXPECT_FALSE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }

    // Must stay before config_: members are initialised in the order of declaration, and config_
    // is built from this path.
    testing::TempFolder root_;
    stdfs::path config_;
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::RecordingRevealService> reveal_ =
        std::make_shared<dialogs::RecordingRevealService>();
    // Atomic, like the flag below, because the hook may run on a thread of the blocking pool while
    // the test body reads or sets them.
    std::atomic<int> tasks_{0};
    std::atomic<bool> failing_task_{false};
};

// The call names only the scope; the id comes from the settings. An id that fails the check falls
// back to rirev, while a well-formed id is used even when no such theme exists.
TEST_F(UserCssCommands, TheThemeScopeAddressesTheSheetOfTheCheckedActiveId) {
    struct Case {
        const char* reason;
        std::optional<std::string> active;
        std::string sheet;
    };
    const Case cases[] = {
        {"unset is the default theme", std::nullopt, "rirev"},
        {"65 characters is no theme id", std::string(65, 'a'), "rirev"},
        {"a leading hyphen is no theme id", "-x", "rirev"},
        {"an upper-case letter is no theme id", "Rirev", "rirev"},
        {"64 characters is one", std::string(64, 'b'), std::string(64, 'b')},
        {"a theme no longer stored still has its sheet", "gone-theme", "gone-theme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        use_settings(c.active);
        // The path is put together by hand, so the test does not lean on the code that it checks.
        const auto sheet = config_ / "css/themes" / (c.sheet + ".css");
        const auto saved = call("user_css_save", {{"scope", "theme"}, {"text", "t{}"}});
        ASSERT_TRUE(saved.resolved()) << saved.json;
        // The file is checked as well as the read below: a save and a read that agreed on the
        // wrong sheet would still pass a round trip.
        EXPECT_EQ(file_bytes(sheet), "t{}");
        const auto read = call("user_css_read", {{"scope", "theme"}});
        ASSERT_TRUE(read.resolved()) << read.json;
        EXPECT_EQ(read.value(), (json{{"status", "ok"}, {"text", "t{}"}}));
        // Four of the cases expect rirev.css. Without the removal a later one could find the sheet
        // that an earlier one left.
        stdfs::remove(sheet);
    }
}

// Get answers what is to be applied, so it obeys both switches and leaves blank sheets out. Read
// answers what is on disk, so the blank theme sheet comes back as ok with its two bytes.
TEST_F(UserCssCommands, ReadGivesTheRealSheetWhateverTheSwitchesGetExplainsWhyThereIsNone) {
    write_bytes(config_ / "css/custom.css", "g{}");
    write_bytes(config_ / "css/themes/rirev.css", " \n");
    struct Case {
        const char* reason;
        bool enabled;
        bool safe_mode;
        const char* snapshot;
    };
    const Case cases[] = {
        {"both on: the global sheet, and the blank theme sheet left out", true, false,
         R"({"enabled":true,"safeMode":false,"global":"g{}","theme":null})"},
        {"switched off", false, false,
         R"({"enabled":false,"safeMode":false,"global":null,"theme":null})"},
        {"safe mode", true, true, R"({"enabled":true,"safeMode":true,"global":null,"theme":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        use_settings(std::nullopt, c.enabled);
        // Set directly on the shared flag, without the safe-mode command, and so also back to
        // false for the cases that need it off.
        state_->safe_mode->store(c.safe_mode);
        const auto got = call("user_css_get");
        ASSERT_TRUE(got.resolved()) << got.json;
        // Compared as text and not as parsed JSON, so the order of the keys counts too.
        EXPECT_EQ(got.json, c.snapshot);
        const auto global = call("user_css_read", {{"scope", "global"}});
        EXPECT_EQ(global.value(), (json{{"status", "ok"}, {"text", "g{}"}}));
        const auto theme = call("user_css_read", {{"scope", "theme"}});
        EXPECT_EQ(theme.value(), (json{{"status", "ok"}, {"text", " \n"}}));
    }
    // No sheet was written for this id. That is an ordinary answer with the status missing and an
    // empty text, not an error, and the switch being off does not change it.
    use_settings("daybreak", false);
    EXPECT_EQ(call("user_css_read", {{"scope", "theme"}}).value(),
              (json{{"status", "missing"}, {"text", ""}}));
}

TEST_F(UserCssCommands, ASaveEmitsOneEventOnceTheFileIsInPlaceARefusedOneNone) {
    const auto custom = config_ / "css/custom.css";
    struct Case {
        const char* reason;
        std::string text;
        const char* code;  // nullptr: saved
        std::optional<std::string> after;
    };
    // The cases build on each other and must keep their order: both refusals find the a{} that the
    // second case saved, and the last case finds the sheet already removed by the blank text
    // before it.
    const Case cases[] = {
        {"a new text", "a{}", nullptr, "a{}"},
        {"the same text again still tells the pages", "a{}", nullptr, "a{}"},
        {"over the limit: refused, the sheet stays", std::string(kMaxUserCssBytes + 1, 'a'),
         "USER_CSS_TOO_LARGE", "a{}"},
        {"a NUL byte: refused, the sheet stays", std::string("b\0", 2), "USER_CSS_INVALID", "a{}"},
        {"a blank text removes the sheet", " \t\n", nullptr, std::nullopt},
        {"and again once it is gone", "", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto saved = call("user_css_save", {{"scope", "global"}, {"text", c.text}});
        if (c.code == nullptr) {
            ASSERT_TRUE(saved.resolved()) << saved.json;
            EXPECT_EQ(saved.json, "null");
        } else {
            EXPECT_EQ(error_of(saved).value("code", ""), c.code);
        }
        // Counted as soon as the save has answered, so the event has to be out by then. One sent
        // later would give 0 here and be counted in the next case.
        EXPECT_EQ(appearance_events(), c.code == nullptr ? 1u : 0u);
        EXPECT_EQ(file_bytes(custom), c.after);
    }
    // A write that fails is an error with no event, too.
    stdfs::create_directories(config_ / "css/custom.css");
    // The last case left no custom.css, which is why a folder could be made under that name. The
    // text is valid, so only the write itself can fail.
    const auto blocked = error_of(call("user_css_save", {{"scope", "global"}, {"text", "x{}"}}));
    EXPECT_EQ(blocked, (json{{"code", "USER_CSS_SAVE_FAILED"},
                             {"message", "Could not write the stylesheet"},
                             {"severity", "high"}}));
    EXPECT_EQ(appearance_events(), 0u);
}

TEST_F(UserCssCommands, ABadScopeOrTextIsRefusedBeforeAnyFileIsTouched) {
    write_bytes(config_ / "css/custom.css", "keep{}");
    struct Case {
        const char* command;
        json args;
    };
    // Scope names are matched exactly: global and theme work in the other tests, Global and Theme
    // do not. The two bad-scope saves carry an empty text, which would remove a sheet if it got
    // through.
    const Case cases[] = {
        {"user_css_read", {{"scope", "Global"}}},
        {"user_css_read", {{"scope", "x"}}},
        {"user_css_read", json::object()},
        {"user_css_save", {{"scope", "Theme"}, {"text", ""}}},
        {"user_css_save", {{"text", ""}}},
        {"user_css_save", {{"scope", "global"}}},
        {"user_css_save", {{"scope", "global"}, {"text", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + (" " + c.args.dump()));
        const auto refused = error_of(call(c.command, c.args));
        // The command layer's own plain text, not a wire error.
        EXPECT_TRUE(refused.is_string()) << refused;
    }
    // No blocking task was started for any of the calls, so the arguments are checked before the
    // work is handed over.
    EXPECT_EQ(tasks_.load(), 0);
    EXPECT_EQ(appearance_events(), 0u);
    EXPECT_EQ(file_bytes(config_ / "css/custom.css"), "keep{}");
}

TEST_F(UserCssCommands, OpenFolderPreparesTheFolderThenHandsItToTheOpener) {
    // With the whole folder gone, and an opener that fails: the folder and the starter are made
    // all the same.
    stdfs::remove_all(config_ / "css");
    reveal_->fail_with("no file manager here");
    // The answer is about the opener, yet the checks below find the folder and the starter: the
    // preparation is done before the opener is called and is not undone when it fails.
    EXPECT_EQ(error_of(call("user_css_open_folder")),
              (json{{"code", "USER_CSS_OPEN_FAILED"},
                    {"message", "Could not open the CSS folder"},
                    {"severity", "warning"}}));
    EXPECT_TRUE(stdfs::is_directory(config_ / "css/themes"));
    EXPECT_EQ(file_bytes(config_ / "css/custom.css"), std::string(kDefaultCustomCss));

    // An edited sheet is left as it is and the folder is shown.
    reveal_->fail_with(std::nullopt);
    write_bytes(config_ / "css/custom.css", "mine{}");
    const auto opened = call("user_css_open_folder");
    ASSERT_TRUE(opened.resolved()) << opened.json;
    EXPECT_EQ(file_bytes(config_ / "css/custom.css"), "mine{}");
    // Two equal requests, because the recording service also keeps the one it was told to fail.
    // Both name the css folder and not the sheet in it.
    const std::vector<RevealRequest> shown(2,
                                           {RevealRequest::Kind::OpenWithDefault, config_ / "css"});
    EXPECT_EQ(reveal_->requests(), shown);

    // A folder that cannot be made: nothing is opened.
    stdfs::remove_all(config_ / "css");
    // A regular file now holds the name css, so the folder cannot be made.
    write_bytes(config_ / "css", "a file");
    EXPECT_EQ(error_of(call("user_css_open_folder")),
              (json{{"code", "USER_CSS_OPEN_FAILED"},
                    {"message", "Could not prepare the CSS folder"},
                    {"severity", "warning"}}));
    // Still the two from before: a failed preparation ends the command before the opener is
    // reached.
    EXPECT_EQ(reveal_->requests().size(), 2u);
}

// The hook throws before the command's own work, so the save below leaves no file and the open
// command makes no request. All four answer with the same error, the save and the open included,
// and not with their own save or open codes.
TEST_F(UserCssCommands, ATaskThatDoesNotFinishFailsEveryCommandAlike) {
    failing_task_ = true;
    const std::pair<const char*, json> calls[] = {
        {"user_css_get", json::object()},
        {"user_css_read", {{"scope", "global"}}},
        {"user_css_save", {{"scope", "global"}, {"text", "a{}"}}},
        {"user_css_open_folder", json::object()},
    };
    for (const auto& [command, args] : calls) {
        SCOPED_TRACE(command);
        EXPECT_EQ(error_of(call(command, args)), (json{{"code", "USER_CSS_READ_FAILED"},
                                                       {"message", "The stylesheet task failed"},
                                                       {"severity", "high"}}));
    }
    EXPECT_EQ(appearance_events(), 0u);
    EXPECT_TRUE(reveal_->requests().empty());
    EXPECT_FALSE(stdfs::exists(config_ / "css/custom.css"));
}

// A configuration folder whose name is not UTF-8: the opener is given the folder's own bytes.
class UserCssCommandsOddFolderName : public UserCssCommands {
  protected:
    // The byte 0xFF cannot occur in UTF-8, so any step that takes the path through UTF-8 text
    // would change it or fail.
    UserCssCommandsOddFolderName()
        : UserCssCommands(
              "zu\xff"
              "no") {}
};

TEST_F(UserCssCommandsOddFolderName, TheOpenerGetsThePathAsItsBytes) {
    const auto opened = call("user_css_open_folder");
    ASSERT_TRUE(opened.resolved()) << opened.json;
    ASSERT_EQ(reveal_->requests().size(), 1u);
    // The native form is compared, which on Linux is the raw bytes, so a replaced or escaped byte
    // would show.
    EXPECT_EQ(reveal_->requests()[0].path.native(), (root_ /
                                                     "zu\xff"
                                                     "no" /
                                                     "css")
                                                        .native());
    // The recorded path is also used on the file system, which shows that the folder prepared and
    // the folder handed over are the same one.
    EXPECT_TRUE(stdfs::is_directory(reveal_->requests()[0].path));
}

}  // namespace
}  // namespace zuno::core::usercss
