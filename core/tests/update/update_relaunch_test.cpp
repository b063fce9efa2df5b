// The relaunch process: its script, and a real run from a child process of the test that then
// exits, with a target that writes a marker.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "update/update_build_settings.hpp"
#include "zuno/core/update/update_install.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::update {
namespace {

using namespace std::string_literals;

TEST(RelaunchScript, IsTheFixedTextWithTheInstalledProgram) {
    EXPECT_EQ(build_installed_program(), "/usr/bin/zuno-player");
    EXPECT_EQ(relaunch_script(),
              "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec /usr/bin/zuno-player");
    EXPECT_EQ(
        relaunch_script("/opt/zuno/bin/zuno-player"),
        "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec /opt/zuno/bin/zuno-player");
}

std::vector<pid_t> children_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> found;
    for (pid_t child = 0; in >> child;) {
        found.push_back(child);
    }
    return found;
}

std::string link_of(const std::string& path) {
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

TEST(RelaunchProcess, StartsTheProgramOnlyOnceTheProcessThatAskedHasGone) {
    zuno::testing::TempFolder folder("zuno-relaunch");
    const auto marker = folder.path() / "started";
    const auto target = folder.path() / "zuno-player";
    std::ofstream(target) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);

    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        start_relaunch_process(target.string());
        char byte = 0;
        (void)::read(go[0], &byte, 1);  // lives until the test lets it go
        ::_exit(0);
    }
    ::close(go[0]);
    // The relaunch shell, a child of the child, polls with `sleep` while the child lives.
    pid_t shell = 0;
    ASSERT_TRUE(zuno::testing::eventually([&] {
        const auto shells = children_of(child);
        if (shells.empty()) {
            return false;
        }
        shell = shells.front();
        return !children_of(shell).empty();
    })) << "the relaunch shell waits for the process id it was given as $1";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the child is still there";
    for (int fd = 0; fd < 3; ++fd) {
        EXPECT_EQ(link_of("/proc/" + std::to_string(shell) + "/fd/" + std::to_string(fd)),
                  "/dev/null")
            << "stream " << fd;
    }
    std::ifstream command_line("/proc/" + std::to_string(shell) + "/cmdline");
    std::string words(std::istreambuf_iterator<char>(command_line), {});
    EXPECT_EQ(words, "/bin/sh\0-c\0"s + relaunch_script(target.string()) + "\0zuno-relaunch\0"s +
                         std::to_string(child) + "\0"s);

    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(zuno::testing::eventually([&] { return std::filesystem::exists(marker); }))
        << "the program starts once the child is gone";
    EXPECT_TRUE(zuno::testing::eventually([&] {
        std::ifstream in(marker);
        std::string count;
        return static_cast<bool>(in >> count) && count == "0";
    })) << "the program gets no arguments";
}

}  // namespace
}  // namespace zuno::core::update
