// The written launch-at-login entry as the desktop reads it: GIO loads the file and launches
// it, and exactly the program's path runs, even when that path holds spaces, "%", "$" and
// quotes.
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include "helpers/temp_folder.hpp"
#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::integration::autostart {
namespace {

TEST(AutostartLaunch, TheEntryRunsExactlyTheProgramsPath) {
    zuno::testing::TempFolder folder{"zuno-autostart-launch"};
    const auto program = folder.path() / R"(Zu no %U $HOME "q")";
    const auto mark = folder.path() / "mark";
    // The stand-in program writes the path it was started as.
    zuno::testing::write_file(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + mark.string() +
                                           "'\nprintf '%s' \"$#\" >> '" + mark.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const AutostartEntry entry(folder.path() / "autostart" / "zuno.desktop", program);
    ASSERT_TRUE(entry.enable());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.entry_path().c_str());
    ASSERT_NE(info, nullptr) << zuno::testing::read_file(entry.entry_path());
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << (error != nullptr ? error->message : "");
    ASSERT_TRUE(
        zuno::testing::eventually([&] { return zuno::testing::read_file(mark).ends_with("0"); }));
    EXPECT_EQ(zuno::testing::read_file(mark), program.string() + "0") << "the path, no arguments";
}

}  // namespace
}  // namespace zuno::core::integration::autostart
