// The install through the commands: the package command's arguments, the answers of a fake
// `pkexec` first on PATH, the refusals, the check of the file against the manifest just before
// anything starts, and the exit after the relaunch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "update_commands_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update::test_rig {
namespace {

// Drives `update_install` with a package that `make_ready` puts in place, so no download is needed
// first. The package command reaches a fake `pkexec` that records its arguments and returns a
// chosen exit code, while `outside()` lists the relaunch and the exit in the order they were asked
// for. Each case then checks the reply, the phase and error left in the status, and whether
// anything ran. The pattern behind them is that a failed or dismissed install goes back to Ready
// and can be tried again, while a successful one stays in Installing until the exit.
const std::string kPackage = "a verified package " + std::string(300, 'p');

class UpdateInstall : public UpdateCommandsRig {
  protected:
    // As a member it is set up before the test body runs, so an install started there finds the
    // fake and not the system's `pkexec`.
    FakePkexec pkexec_;
};

// The words expected after `pkexec`. The path is one element of its own at the end, whatever it
// contains. `--yes` is needed because nobody can answer a prompt, and `--no-remove` makes apt-get
// stop rather than remove other packages.
std::vector<std::string> apt_get_words(const std::string& path) {
    return {"/usr/bin/apt-get", "install", "--yes", "--no-remove", "--allow-downgrades", path};
}

// The real install picks its tool by what the machine has, so the expected words must be chosen
// the same way. A failed `stat` for whatever reason counts as absent.
bool apt_get_here() {
    struct stat info {};
    return ::stat("/usr/bin/apt-get", &info) == 0;
}

TEST(PackageInstallCommand, EachArgumentStaysOneWhateverItHolds) {
    // Holds a space, both kinds of quote, a semicolon and a tilde, which a shell would split or
    // expand. The command is a program with a list of arguments, so the path must come out
    // unchanged as a single one.
    const std::filesystem::path odd = "/tmp/my updates/it's \"new\"; rm -rf ~.deb";
    const struct {
        bool apt_get;
        ProgramCommand expected;
        const char* why;
    } rows[] = {
        {true, {"pkexec", apt_get_words(odd.string())}, "apt-get installs when it is there"},
        {false, {"pkexec", {"/usr/bin/dpkg", "--install", odd.string()}}, "dpkg without apt-get"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(package_install_command(odd, row.apt_get), row.expected) << row.why;
    }
    EXPECT_EQ(windows_setup_command("C:/Users/a b/Zuno_1.5.0_x64-setup.exe"),
              (ProgramCommand{"C:/Users/a b/Zuno_1.5.0_x64-setup.exe", {"/P", "/UPDATE", "/R"}}));
}

TEST_F(UpdateInstall, ASuccessfulInstallRelaunchesThenExitsWithZero) {
    build_for_commands();
    const auto path = make_ready(kPackage, "Zuno 1.5.0 it's.deb");
    testing::ScopedRecordingSink sink;
    const auto answer = host_.invoke("update_install");
    ASSERT_TRUE(answer.resolved()) << answer.json;
    EXPECT_EQ(answer.value(), true);
    // Without apt-get the command falls back to dpkg, so this test passes on a machine with either
    // tool.
    const auto expected =
        apt_get_here() ? apt_get_words(path.string())
                       : std::vector<std::string>{"/usr/bin/dpkg", "--install", path.string()};
    EXPECT_EQ(pkexec_.calls(), (std::vector<std::vector<std::string>>{expected}))
        << "the path with a space and a quote arrives as one argument";
    // The order matters: the relaunch has to be started while this process still runs, and the
    // exit comes last.
    EXPECT_EQ(outside(), (std::vector<std::string>{"relaunch", "exit 0"}));
    EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Installing)
        << "the phase stays until the process ends";
    // The claim on the check lock is given back even though the phase stays at Installing.
    EXPECT_FALSE(service->check_lock().held());
    const auto records = sink->records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
        return r.message == "Exiting to finish the update";
    }));
}

TEST_F(UpdateInstall, ADismissedPromptKeepsTheDownloadReadyForAnotherTry) {
    build_for_commands();
    make_ready(kPackage);
    // A marker that is no real outcome of the install. If a dismissal set or cleared the error, it
    // would be gone.
    service->with_state([](UpdateState& state) { state.error = "EARLIER_CODE"; });
    // 126 is what pkexec returns when the user dismisses the authentication dialog. It is answered
    // with a plain false, unlike exit code 1 in the failure table, which is an error.
    pkexec_.exit_with(126);
    // The second pass would be refused as not ready if the first had left the phase at Installing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto answer = host_.invoke("update_install");
        ASSERT_TRUE(answer.resolved()) << answer.json;
        EXPECT_EQ(answer.value(), false);
        const auto status = update_status_snapshot(*service);
        EXPECT_EQ(status.phase, UpdatePhase::Ready);
        EXPECT_EQ(status.error, "EARLIER_CODE") << "the error is left as it was";
    }
    EXPECT_EQ(pkexec_.calls().size(), 2u) << "the second install runs again";
    EXPECT_TRUE(outside().empty());
}

TEST_F(UpdateInstall, FailuresAnswerTheirErrorAndLeaveTheDownloadReady) {
    // Three ways to fail at different depths: the command runs and reports failure, the command
    // cannot be found, and the job itself throws. They share one code and differ in the message.
    const struct {
        const char* why;
        std::function<void(UpdateService&, FakePkexec&)> arrange;
        const char* code;
        const char* message;
    } rows[] = {
        {"pkexec exits with 1", [](UpdateService&, FakePkexec& p) { p.exit_with(1); },
         "UPDATE_INSTALL_FAILED", "The package could not be installed"},
        {"no pkexec on PATH",
         [](UpdateService&, FakePkexec&) { ::setenv("PATH", "/nonexistent", 1); },
         "UPDATE_INSTALL_FAILED", "pkexec is not available to install the package"},
        {"the install job throws",
         [](UpdateService& updates, FakePkexec&) {
             // Starts from the seams already in place and swaps one, so the relaunch and the exit
             // are still recorded by the rig and cannot touch the real process.
             auto seams = updates.install_seams();
             seams.install_deb = [](const std::filesystem::path&)
                 -> std::expected<PackageInstall, domain::AppError> {
                 // An exception in the job has to end as an ordinary error reply, with the lock
                 // released and the phase back at Ready, just like a returned error.
                 throw std::runtime_error("the job broke");
             };
             updates.set_install_seams(std::move(seams));
         },
         "UPDATE_INSTALL_FAILED", "The package install stopped"},
    };
    for (const auto& row : rows) {
        // A new fake for each row, hiding the fixture's member, so an exit code set by one row
        // does not carry over to the next.
        FakePkexec pkexec;
        build_for_commands();
        make_ready(kPackage);
        // Comes after the service is built and the package is ready, because a row may replace the
        // seams of that very service.
        row.arrange(*service, pkexec);
        testing::ScopedRecordingSink sink;
        const auto answer = host_.invoke("update_install");
        ASSERT_FALSE(answer.resolved()) << row.why;
        EXPECT_EQ(answer.value()["code"], row.code) << row.why;
        EXPECT_EQ(answer.value()["message"], row.message) << row.why;
        EXPECT_EQ(answer.value()["severity"], "high") << row.why;
        const auto status = update_status_snapshot(*service);
        EXPECT_EQ(status.phase, UpdatePhase::Ready) << row.why;
        // Here the error is recorded in the status, whereas a dismissed prompt leaves it as it
        // was.
        EXPECT_EQ(status.error, "UPDATE_INSTALL_FAILED") << row.why;
        EXPECT_FALSE(service->check_lock().held()) << row.why;
        EXPECT_TRUE(outside().empty()) << row.why;
        const auto records = sink->records();
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
            return r.message == "The update could not be installed";
        })) << row.why;
    }
}

TEST_F(UpdateInstall, TheRefusalsSayWhatIsMissing) {
    build_for_commands();
    const struct {
        const char* why;
        // Returns the claim so that the caller decides how long the lock stays held. The second
        // row returns none: its lock is free, so the refusal there comes from the phase.
        std::function<std::optional<CheckClaim>(UpdateService&)> arrange;
        const char* message;
    } rows[] = {
        {"a download holds the check lock",
         [](UpdateService& s) {
             s.with_state([](UpdateState& state) { state.phase = UpdatePhase::Downloading; });
             return s.check_lock().try_claim();
         },
         "The update is still being prepared"},
        {"an update is only available",
         [](UpdateService& s) {
             s.with_state([](UpdateState& state) { state.phase = UpdatePhase::Available; });
             return std::optional<CheckClaim>();
         },
         "There is no downloaded update"},
    };
    for (const auto& row : rows) {
        // Kept in a named variable so that the claim lives through the invoke. A discarded result
        // would be destroyed at once, before the command runs.
        const auto held = row.arrange(*service);
        const auto answer = host_.invoke("update_install");
        ASSERT_FALSE(answer.resolved()) << row.why;
        EXPECT_EQ(answer.value()["code"], "UPDATE_NOT_READY") << row.why;
        EXPECT_EQ(answer.value()["message"], row.message) << row.why;
        EXPECT_EQ(answer.value()["severity"], "warning") << row.why;
    }
    EXPECT_TRUE(pkexec_.calls().empty());
}

TEST_F(UpdateInstall, AFileChangedAfterItsDownloadNeverStarts) {
    build_for_commands();
    const auto path = make_ready(kPackage);
    std::string altered = kPackage;
    // Index 5 is the first 'i' of "verified". The file keeps its 319 bytes, so the change shows in
    // the content and not in the size.
    altered[5] = 'X';
    // The temporary stream is closed at the end of the statement, so the altered bytes are on disk
    // before the install reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << altered;
    // Drops the events from the set-up, so the list compared below holds just those of the two
    // attempts.
    host_.clear_events();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto answer = host_.invoke("update_install");
        ASSERT_FALSE(answer.resolved()) << attempt;
        EXPECT_EQ(answer.value()["code"], "UPDATE_INSTALL_FAILED");
        EXPECT_EQ(answer.value()["message"],
                  "The downloaded update no longer matches the manifest");
        EXPECT_EQ(answer.value()["severity"], "high");
    }
    std::vector<std::pair<std::string, json>> seen;
    for (const auto& event : update_events()) {
        seen.emplace_back(event["phase"].get<std::string>(), event["error"]);
    }
    // Each attempt sends "installing" and then "ready". The third entry still carries the first
    // attempt's error: starting again does not clear it, so the page sees the old code until the
    // new result arrives.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, json>>{
                        {"installing", nullptr},
                        {"ready", "UPDATE_INSTALL_FAILED"},
                        {"installing", "UPDATE_INSTALL_FAILED"},
                        {"ready", "UPDATE_INSTALL_FAILED"},
                    }));
    EXPECT_TRUE(pkexec_.calls().empty()) << "pkexec never ran";
    EXPECT_TRUE(outside().empty());
    EXPECT_TRUE(std::filesystem::exists(path)) << "left for the next start's clean-up";
}

TEST_F(UpdateInstall, AnInstallThatCannotUpdateItselfFailsWithoutRunningAnything) {
    auto p = parts();
    p.install_probe.env = [](std::string_view name) {
        return name == "ZUNO_INSTALL" ? std::optional<std::string>("nix") : std::nullopt;
    };
    build_for_commands(std::move(p));
    make_ready(kPackage);
    const auto answer = host_.invoke("update_install");
    ASSERT_FALSE(answer.resolved());
    EXPECT_EQ(answer.value()["code"], "UPDATE_NOT_SUPPORTED");
    // The reply and the status differ on purpose here: the caller gets the exact reason, while the
    // status keeps the general install failure.
    EXPECT_EQ(update_status_snapshot(*service).error, "UPDATE_INSTALL_FAILED");
    EXPECT_TRUE(pkexec_.calls().empty());
}

TEST_F(UpdateInstall, ARelaunchThatCannotStartStillExits) {
    build_for_commands();
    make_ready(kPackage);
    auto seams = service->install_seams();
    // The relaunch never fails to its caller: one that could not start has only logged.
    seams.start_relaunch = [] {};
    service->set_install_seams(seams);
    const auto answer = host_.invoke("update_install");
    ASSERT_TRUE(answer.resolved()) << answer.json;
    EXPECT_EQ(answer.value(), true);
    // The package is already installed at this point, so the exit goes ahead without waiting for
    // proof that a relaunch began.
    EXPECT_EQ(outside(), (std::vector<std::string>{"exit 0"}));
}

}  // namespace
}  // namespace zuno::core::update::test_rig
