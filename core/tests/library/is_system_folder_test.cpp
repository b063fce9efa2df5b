// Which folders are never offered as roots: the file-system root, the home folder itself and
// the system's own folders, each compared in canonical form; where music lives is not one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::library {
namespace {

// Checks the test that judges one path against a home folder passed in, and the lookup that finds
// the real home folder. The first test builds its home and links in a temporary folder, so those
// rows don't depend on who runs it. The second changes HOME for the whole process and has to put
// it back.
TEST(IsSystemFolder, RuleByRule) {
    zuno::testing::TempFolder folder("zuno-system-folder");
    const auto home = folder / "home";
    std::filesystem::create_directories(home / "Music");
    const auto usr_link = folder / "usr-link";
    // Neither link's own spelling matches a rule, so only resolving it can lead to /usr or to the
    // home folder.
    std::filesystem::create_directory_symlink("/usr", usr_link);
    const auto home_link = folder / "home-link";
    std::filesystem::create_directory_symlink(home, home_link);

    struct Row {
        std::filesystem::path path;
        bool expected;
        const char* reason;
    };
    // The /usrlocal row fails if whole path components are replaced by a plain text prefix test
    // against /usr.
    const std::vector<Row> rows = {
        {"/", true, "no parent"},
        {"", true, "empty"},
        {home, true, "the home folder itself"},
        {home_link, true, "the home folder through a link"},
        {home / "Music", false, "a music folder inside the home folder"},
        {"/usr/share/sounds", true, "inside a system folder"},
        {"/usr", true, "a system folder itself"},
        {"/bin", true, "a link to /usr/bin, compared in canonical form"},
        {usr_link, true, "a link to /usr given as the link"},
        {"/proc/self", true, "inside /proc"},
        {"/mnt/music", false, "where music lives"},
        {"/srv/music", false, "where music lives"},
        {"/home", false, "the folder of home folders"},
        {"/tmp", false, "music may live here"},
        {"/usrlocal", false, "a name that starts like a system folder"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(is_system_folder(row.path, home), row.expected) << row.path << ": " << row.reason;
    }
    EXPECT_FALSE(is_system_folder(home, std::nullopt)) << "no home folder given: rule 2 is off";
}

TEST(IsSystemFolder, TheHomeFolderComesFromHomeElseThePasswordDatabase) {
    const char* saved = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // HOME is changed.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("HOME", "/srv/someone", 1);
    EXPECT_EQ(user_home_folder(), std::filesystem::path("/srv/someone"));
    ::unsetenv("HOME");
    const auto from_passwd = user_home_folder();
    EXPECT_TRUE(from_passwd.has_value()) << "the test user has a password entry";
    // Tests the pointer and not the text: a HOME that was unset stays unset, and one that was
    // empty comes back empty.
    if (saved != nullptr) {
        ::setenv("HOME", previous.c_str(), 1);
    }
}

}  // namespace
}  // namespace zuno::core::library
