// The launch-at-login entry in a temporary configuration folder: switching it on and off, what
// counts as enabled, what a start changes, the failures that leave a WARN line, and the Exec
// line's quoting.
#include <gtest/gtest.h>

#include <optional>

#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/core/integration/autostart/launch_at_login.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::autostart {
namespace {

using zuno::testing::read_file;
using zuno::testing::write_file;

// An autostart entry managed by a headless host, inside a temporary folder that serves as the
// configuration folder. The entry is shared: the tests act through apply_launch_at_login on
// host_.app(), which finds it among the managed states, and look at the result through entry_ or
// the file.
class LaunchAtLogin : public ::testing::Test {
  protected:
    LaunchAtLogin() {
        entry_ = std::make_shared<AutostartEntry>(*autostart_entry_path(env()), "/opt/zuno/zuno");
        host_.app().states().manage(entry_);
    }

    // Answers XDG_CONFIG_HOME alone, so the real environment is not consulted and the user's own
    // autostart folder is left alone. The lambda owns a copy of the path.
    VariableLookup env() const {
        return [config = config_.path().string()](std::string_view name) {
            return name == "XDG_CONFIG_HOME" ? std::optional<std::string>(config) : std::nullopt;
        };
    }
    // Spelled out here, not taken from autostart_entry_path, so that a wrong path there makes the
    // tests fail.
    std::filesystem::path file() const { return config_.path() / "autostart" / "zuno.desktop"; }

    // The WARN lines of the entry's target.
    static std::vector<std::string> warnings(const zuno::testing::RecordingSink& sink) {
        std::vector<std::string> out;
        for (const auto& record : sink.records()) {
            if (record.target == kAutostartTarget && record.level == domain::log::Level::Warn) {
                out.push_back(record.message);
            }
        }
        return out;
    }

    zuno::testing::TempFolder config_{"zuno-autostart"};
    ipc::HeadlessHost host_;
    std::shared_ptr<AutostartEntry> entry_;
};

TEST_F(LaunchAtLogin, OnWritesTheEntryAndOffRemovesIt) {
    apply_launch_at_login(host_.app(), true);
    EXPECT_EQ(read_file(file()),
              "[Desktop Entry]\nType=Application\nName=Zuno\nExec=/opt/zuno/zuno\n"
              "Terminal=false\n");
    EXPECT_EQ(entry_->is_enabled(), true);
    apply_launch_at_login(host_.app(), false);
    EXPECT_FALSE(std::filesystem::exists(file()));
    // Recording starts after the first removal, so a warning seen here comes from the second one.
    zuno::testing::ScopedRecordingSink sink;
    apply_launch_at_login(host_.app(), false);
    EXPECT_TRUE(warnings(*sink).empty()) << "a missing file is no error";
}

TEST_F(LaunchAtLogin, WhatCountsAsEnabled) {
    struct Case {
        const char* why;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"a plain entry", "[Desktop Entry]\nType=Application\nExec=zuno\n", true},
        {"hidden", "[Desktop Entry]\nHidden=true\n", false},
        {"switched off by GNOME", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"GNOME's switch on", "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"a key of another group does not count", "[Desktop Entry]\n[Other]\nHidden=true\n", true},
        {"spaces around the sign", "[Desktop Entry]\nHidden = true\n", false},
    };
    std::filesystem::create_directories(file().parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        write_file(file(), c.text);
        EXPECT_EQ(entry_->is_enabled(), c.enabled);
    }
    // The file has to go first, as a folder cannot be created under a name that a file holds.
    std::filesystem::remove(file());
    std::filesystem::create_directories(file());
    EXPECT_EQ(entry_->is_enabled(), false) << "a folder under the entry's name is no entry";
}

TEST_F(LaunchAtLogin, AHiddenEntryIsWrittenAgainWhenTheSettingIsOn) {
    std::filesystem::create_directories(file().parent_path());
    write_file(file(), "[Desktop Entry]\nHidden=true\n");
    apply_launch_at_login(host_.app(), true);
    EXPECT_EQ(entry_->is_enabled(), true);
    // The entry is written anew as a whole: the old text, with its Hidden key, is replaced and not
    // added to.
    EXPECT_EQ(read_file(file()).find("Hidden"), std::string::npos);
}

TEST_F(LaunchAtLogin, AnEntryDeletedOutsideComesBackAtTheNextApply) {
    apply_launch_at_login(host_.app(), true);
    std::filesystem::remove(file());
    apply_launch_at_login(host_.app(), true);  // the next start, with the setting on
    EXPECT_TRUE(std::filesystem::is_regular_file(file()));
}

TEST_F(LaunchAtLogin, WithTheSettingOffASettingsSaveRemovesAnEntryLeftInPlace) {
    apply_launch_at_login(host_.app(), true);
    ipc::AppState state;
    domain::Settings settings;  // launchAtLogin off; some other group changed
    settings.general.notify_on_track_change = true;
    // A save runs every step with the whole settings, not only the changed group. So the
    // launch-at-login step sees the default, off, and removes the entry although the save was
    // about notifications.
    for (const auto& step : program_settings_appliers(state, window_apply_parts(host_.app()))) {
        step.apply(settings);
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(LaunchAtLogin, AStartWritesTheEntryOnlyWithTheSettingOn) {
    const std::string ours =
        "[Desktop Entry]\nType=Application\nName=Zuno\nExec=/opt/zuno/zuno\nTerminal=false\n";
    // Enabled, but different from what the program writes, so an overwrite would show.
    const std::string own = "[Desktop Entry]\nType=Application\nExec=/opt/zuno/zuno --quiet\n";
    const std::string hidden = "[Desktop Entry]\nHidden=true\n";
    struct Case {
        const char* why;
        bool setting;
        std::optional<std::string> before, after;
    };
    const Case cases[] = {
        {"off: an entry the user made stays as it is", false, own, own},
        {"off: a switched-off entry stays", false, hidden, hidden},
        {"off: no entry, none written", false, std::nullopt, std::nullopt},
        {"on: an entry deleted outside comes back", true, std::nullopt, ours},
        {"on: an entry in place is left byte for byte", true, own, own},
        {"on: a switched-off entry is written again", true, hidden, ours},
    };
    // With the setting on, the start writes only if the entry is not enabled: own is enabled and
    // stays, hidden is not and becomes ours. With it off the start touches nothing, where
    // apply_launch_at_login with false would delete the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the last case's folder too, so a case with no entry starts without the folder.
        std::filesystem::remove_all(file().parent_path());
        if (c.before) {
            std::filesystem::create_directories(file().parent_path());
            write_file(file(), *c.before);
        }
        domain::GeneralSettings general;
        general.launch_at_login = c.setting;
        zuno::testing::ScopedRecordingSink sink;
        apply_launch_at_login_at_start(host_.app(), general);
        EXPECT_TRUE(warnings(*sink).empty());
        if (c.after) {
            EXPECT_EQ(read_file(file()), *c.after);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file()));
        }
    }
}

TEST_F(LaunchAtLogin, WithTheSettingOffAStartKeepsTheEntryAndASettingsSaveRemovesIt) {
    apply_launch_at_login(host_.app(), true);
    const auto before = read_file(file());
    domain::Settings settings;  // launchAtLogin off
    apply_launch_at_login_at_start(host_.app(), settings.general);
    EXPECT_EQ(read_file(file()), before);
    ipc::AppState state;
    settings.general.notify_on_track_change = true;  // a save that changes another setting
    for (const auto& step : program_settings_appliers(state, window_apply_parts(host_.app()))) {
        step.apply(settings);
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(LaunchAtLogin, AFileWhereTheFolderShouldBeIsOneWarnLine) {
    // A regular file takes the name of the folder to create, so the entry cannot be written. The
    // failure shows in the log, and the file in the way must be kept.
    write_file(config_.path() / "autostart", "not a folder");
    zuno::testing::ScopedRecordingSink sink;
    apply_launch_at_login(host_.app(), true);
    EXPECT_EQ(warnings(*sink),
              std::vector<std::string>{"Could not change the launch-at-login entry"});
    EXPECT_EQ(read_file(config_.path() / "autostart"), "not a folder");
}

// Gives some bytes, then fails, as a disk that fills up would.
struct FailingSource final : fs::ByteSource {
    bool gave = false;
    // The first call gives one byte and the second fails: exchange returns the old flag and sets
    // it. The buffer must have room for at least one byte.
    std::expected<std::size_t, std::error_code> read(std::span<char> buffer) override {
        if (std::exchange(gave, true)) {
            return std::unexpected(std::make_error_code(std::errc::no_space_on_device));
        }
        buffer[0] = '[';
        return 1;
    }
};

TEST_F(LaunchAtLogin, TheOldEntrySurvivesAWriteThatFailsMidway) {
    apply_launch_at_login(host_.app(), true);
    const auto before = read_file(file());
    FailingSource source;
    // One byte, '[', has been handed over before the error, so writing straight into zuno.desktop
    // would leave a file of that byte. The old text and the single name in the folder show that
    // the new bytes went elsewhere and were cleared away.
    EXPECT_FALSE(entry_->write_entry(source).has_value());
    EXPECT_EQ(read_file(file()), before);
    EXPECT_EQ(zuno::testing::names_in(file().parent_path()),
              std::vector<std::string>{"zuno.desktop"})
        << "no temporary file is left behind";
}

TEST(AutostartEntryText, ThePathIsQuotedAndEscapedNeverWrittenRaw) {
    struct Case {
        const char* why;
        const char* path;
        const char* exec;
    };
    // Two escapes follow one another. In a quoted argument a backslash goes before $, ", ` and \,
    // then the value's escape doubles every backslash: a\b becomes a\\b and then a\\\\b. The raw
    // strings hold the characters as they stand in the file, so the \n in the last one is a
    // backslash and an n.
    const Case cases[] = {
        {"plain characters stay bare", "/usr/bin/zuno", "/usr/bin/zuno"},
        {"a space needs quotes", "/opt/Zu no/zuno", R"("/opt/Zu no/zuno")"},
        {"a percent is doubled, and the shell starts the path", "/opt/100%/zuno",
         R"(/bin/sh -c "exec \\"\\$0\\"" /opt/100%%/zuno)"},
        // Inside the quotes a backslash escapes $ and "; the value's own escape then doubles
        // every backslash.
        {"a dollar and quotes", R"(/opt/$HOME "q"/zuno)", R"("/opt/\\$HOME \\"q\\"/zuno")"},
        {"a backslash", R"(/opt/a\b/zuno)", R"("/opt/a\\\\b/zuno")"},
        {"a back quote", "/opt/a`b/zuno", R"("/opt/a\\`b/zuno")"},
        {"a line break is the value's escape", "/opt/a\nb/zuno", R"("/opt/a\nb/zuno")"},
    };
    // The percent case hands the path to sh as its $0, so the command text after -c holds no part
    // of the path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto text = autostart_entry_text(c.path);
        const auto line = text.substr(text.find("Exec="));
        // Cuts the text at the first real line break, so a break in the path written raw would end
        // the line early and fail the comparison.
        EXPECT_EQ(line.substr(0, line.find('\n')), std::string("Exec=") + c.exec);
    }
}

TEST(AutostartEntryPath, TheConfigurationFolderFromTheEnvironment) {
    struct Case {
        const char* why;
        std::map<std::string, std::string> env;
        std::optional<std::filesystem::path> path;
    };
    // HOME is used only when XDG_CONFIG_HOME is absent or relative, and then with .config added;
    // with neither there is no path at all.
    const Case cases[] = {
        {"XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
         "/c/autostart/zuno.desktop"},
        {"a relative XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}},
         "/h/.config/autostart/zuno.desktop"},
        {"the home folder's default", {{"HOME", "/h"}}, "/h/.config/autostart/zuno.desktop"},
        {"neither", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A name that is not in the map gives an empty optional, as an unset variable would. The
        // lambda refers to c, so it is used only within this pass of the loop.
        const auto env = [&](std::string_view name) -> std::optional<std::string> {
            auto found = c.env.find(std::string(name));
            return found == c.env.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(autostart_entry_path(env), c.path);
    }
}

}  // namespace
}  // namespace zuno::core::integration::autostart
