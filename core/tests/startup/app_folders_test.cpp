/*
 * Derives the configuration, data and log folders from environment variables, creates them on disk
 * and reads the safe-mode and automation switches, mostly checked against tables of cases. The
 * environment is handed in as a lookup built by env_of, so the variables of the machine running
 * the tests play no part. Resolving yields the paths, and create_app_folders takes that result to
 * make the directories, so the disk tests run both in that order inside a temporary home.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/safe_mode.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::app {
namespace {

namespace stdfs = std::filesystem;

// The lambda owns the map, so the lookup stays good after env_of returns. A variable set to ""
// comes back as an empty string, while one missing from the map comes back as nullopt; the tables
// use both cases.
EnvLookup env_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(std::string(name));
        if (it == values.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

using TempDir = zuno::testing::TempFolder;

TEST(AppFolders, XdgBasesAndTheirDefaults) {
    struct Row {
        std::map<std::string, std::string> env;
        const char* config;
        const char* local;
        const char* logs;
        const char* why;
    };
    // An XDG value replaces everything before the zuno part: XDG_STATE_HOME of /s gives
    // /s/zuno/logs. A relative value such as rel/conf counts as unset and is not joined to the
    // home folder.
    const Row rows[] = {
        {{{"HOME", "/home/u"}},
         "/home/u/.config/zuno",
         "/home/u/.local/share/zuno",
         "/home/u/.local/state/zuno/logs",
         "defaults under the home folder"},
        {{{"HOME", "/home/u"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_STATE_HOME", "/s"}},
         "/c/zuno",
         "/d/zuno",
         "/s/zuno/logs",
         "the XDG variables win"},
        {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "rel/conf"}, {"XDG_STATE_HOME", ""}},
         "/home/u/.config/zuno",
         "/home/u/.local/share/zuno",
         "/home/u/.local/state/zuno/logs",
         "relative or empty XDG values are ignored"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto folders = resolve_app_folders(env_of(row.env));
        ASSERT_TRUE(folders.has_value());
        EXPECT_EQ(folders->config, row.config);
        EXPECT_EQ(folders->local, row.local);
        EXPECT_EQ(folders->logs, row.logs);
        // Compared against the resolved roots rather than literals, so the same checks serve every
        // row. Themes, backgrounds and backups hang below config, covers below local.
        EXPECT_EQ(folders->themes, folders->config / "themes");
        EXPECT_EQ(folders->backgrounds, folders->config / "backgrounds");
        EXPECT_EQ(folders->backups, folders->config / "backups");
        EXPECT_EQ(folders->covers, folders->local / "covers");
        EXPECT_EQ(folders->library_db(), folders->config / "library.db");
        ASSERT_NE(folders->shared_roots, nullptr);
        EXPECT_EQ(folders->shared_roots->logs, folders->logs);
    }
}

TEST(AppFolders, NoBaseGivesTheFolderCodeOfThatRoot) {
    struct Row {
        std::map<std::string, std::string> env;
        std::string_view code;
        const char* message;
    };
    // HOME is missing from every row, since with it each root would have a default. The roots are
    // tried in the order configuration, data, logs, and the first without a base decides the
    // error: with only XDG_CONFIG_HOME set, the data folder fails and CACHE_CONFIG_DIR_GRASP is
    // returned.
    const Row rows[] = {
        {{}, "USER_CONFIG_DIR_GRASP", "Could not obtain the OS configuration directory"},
        {{{"XDG_CONFIG_HOME", "/c"}},
         "CACHE_CONFIG_DIR_GRASP",
         "Could not obtain the OS cache directory"},
        {{{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}},
         "LOG_DIR_GRASP",
         "Could not obtain cache directory for logs"},
    };
    for (const Row& row : rows) {
        auto folders = resolve_app_folders(env_of(row.env));
        ASSERT_FALSE(folders.has_value());
        EXPECT_EQ(folders.error().code(), row.code);
        EXPECT_EQ(folders.error().message(), row.message);
    }
}

TEST(AppFolders, CreatesEveryFolder) {
    TempDir home;
    // HOME is the only variable given, so all three roots fall below the temporary folder.
    auto folders = resolve_app_folders(env_of({{"HOME", home.path().string()}}));
    ASSERT_TRUE(folders.has_value());
    ASSERT_TRUE(create_app_folders(*folders).has_value());
    for (const stdfs::path& p :
         {folders->config, folders->local, folders->logs, folders->themes, folders->backgrounds,
          folders->config / "css" / "themes", folders->backups, folders->covers}) {
        EXPECT_TRUE(stdfs::is_directory(p)) << p;
    }
    // A second start finds them all and succeeds.
    EXPECT_TRUE(create_app_folders(*folders).has_value());
}

TEST(AppFolders, AFileWhereAFolderBelongsNamesThatFolder) {
    struct Row {
        const char* blocker;  // relative to the home folder
        // For the root itself the message ends in a slash, as its entry spells it; a sub-folder is
        // named without one.
        const char* named;    // the folder the message names, relative to the home folder
        const char* why;
    };
    const Row rows[] = {
        {".config/zuno", ".config/zuno/", "the configuration root itself"},
        {".config/zuno/backups", ".config/zuno/backups", "a sub-folder of the configuration root"},
        {".local/share/zuno/covers", ".local/share/zuno/covers", "the covers folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TempDir home;
        const stdfs::path blocker = home.path() / row.blocker;
        // An ofstream does not create missing folders, so the blocker's parents are made first.
        // The unnamed stream closes at the end of its statement, so the file is on disk before
        // create_app_folders meets it.
        stdfs::create_directories(blocker.parent_path());
        std::ofstream(blocker) << "x";
        auto folders = resolve_app_folders(env_of({{"HOME", home.path().string()}}));
        ASSERT_TRUE(folders.has_value());
        auto made = create_app_folders(*folders);
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error().code(), "APP_FOLDER_PATHS_ERROR");
        const std::string root_and_sub = (home.path() / row.named).string();
        EXPECT_EQ(made.error().message(), "Could not create directory: " + root_and_sub);
        // The underlying cause has to travel along with the app's own code and message.
        EXPECT_NE(made.error().source(), nullptr);
    }
}

TEST(SafeMode, EnvironmentAndArguments) {
    struct Row {
        std::optional<std::string> variable;
        std::vector<std::string> args;
        bool safe;
        const char* why;
    };
    // Either source can turn safe mode on: exactly "1" in the variable, or an argument equal to
    // --safe-mode after the first. A variable of "true" neither enables it nor overrules the
    // argument.
    const Row rows[] = {
        {"1", {"zuno"}, true, "the variable set to exactly 1"},
        {"true", {"zuno"}, false, "any other value leaves it to the arguments"},
        {"true", {"zuno", "--safe-mode"}, true, "the argument decides"},
        {"", {"zuno"}, false, "an empty value"},
        {std::nullopt, {"zuno", "--Safe-Mode"}, false, "letter case counts"},
        {std::nullopt, {"zuno", "--safe-mode=1"}, false, "nothing may be appended"},
        {std::nullopt, {"--safe-mode"}, false, "the program path is not an argument"},
        {std::nullopt, {"zuno", "song.flac", "--safe-mode"}, true, "any position after the first"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::map<std::string, std::string> env;
        // A nullopt leaves the name out of the map, so unset and empty stay separate cases.
        if (row.variable) {
            env["ZUNO_SAFE_MODE"] = *row.variable;
        }
        EXPECT_EQ(safe_mode_at_start(env_of(env), row.args), row.safe);
    }
}

TEST(AutomationSwitch, FoundAnywhereAfterTheProgramPath) {
    struct Row {
        std::vector<std::string> args;
        bool automation;
        const char* why;
    };
    // The empty list is here because skipping the program path must not step past the end when
    // there is no first entry.
    const Row rows[] = {
        {{"zuno", "--automation"}, true, "the switch alone"},
        {{"zuno", "a.flac", "--safe-mode", "--automation"}, true, "last, after other arguments"},
        {{"zuno", "--automation", "a.flac"}, true, "first, before a file"},
        {{"zuno"}, false, "no arguments"},
        {{"--automation"}, false, "the program path is not an argument"},
        {{"zuno", "--automation=1"}, false, "nothing may be appended"},
        {{"zuno", "--Automation"}, false, "letter case counts"},
        {{"zuno", "-automation"}, false, "one dash is another argument"},
        {{}, false, "an empty command line"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(has_automation_argument(row.args), row.automation);
    }
    // The two switches are read apart: neither turns on the other.
    const std::vector<std::string> automation{"zuno", "--automation"};
    const std::vector<std::string> safe{"zuno", "--safe-mode"};
    EXPECT_FALSE(has_safe_mode_argument(automation));
    EXPECT_FALSE(has_automation_argument(safe));
}

}  // namespace
}  // namespace zuno::core::app
