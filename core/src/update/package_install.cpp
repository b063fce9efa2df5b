/*
 * Installs a Debian package by running pkexec as a child process and turning its exit status into
 * done, declined or an error. install_deb_update chooses between apt-get and dpkg,
 * package_install_command builds the words, and run_package_install spawns the child and waits, so
 * the calling thread blocks until it ends. windows_setup_command only builds a command.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "zuno/core/update/update_install.hpp"

extern char** environ;

namespace zuno::core::update {
namespace {

domain::AppError pkexec_missing(int error) {
    return domain::attach_error_source(
        domain::AppError("UPDATE_INSTALL_FAILED", domain::Severity::High,
                         "pkexec is not available to install the package"),
        std::system_category().message(error));
}

// posix_spawn's file actions, freed on every path.
class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

// No shell is involved: the path is one argument, so spaces in it need no quoting. apt-get takes
// an argument as a file only when it contains a slash, so the package path needs one. With
// --no-remove it stops rather than remove other packages.
ProgramCommand package_install_command(const std::filesystem::path& package, bool apt_get_exists) {
    if (apt_get_exists) {
        return {"pkexec",
                {std::string(kAptGet), "install", "--yes", "--no-remove", "--allow-downgrades",
                 package.string()}};
    }
    return {"pkexec", {std::string(kDpkg), "--install", package.string()}};
}

ProgramCommand windows_setup_command(const std::filesystem::path& setup) {
    return {setup.string(), {"/P", "/UPDATE", "/R"}};
}

std::expected<PackageInstall, domain::AppError> run_package_install(const ProgramCommand& command) {
    SpawnActions actions;
    // With no input to read, the child gets end of file instead of waiting on this program's
    // stdin.
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> words;
    words.reserve(command.args.size() + 1);
    words.push_back(command.program);
    words.insert(words.end(), command.args.begin(), command.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of words, which must not change until the spawn returns. A
    // program with three arguments gives four words and five entries, the last one null.
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawnp returns the error number itself, so errno is not read here.
    const int spawned = ::posix_spawnp(&child, command.program.c_str(), actions.get(), nullptr,
                                       argv.data(), environ);
    if (spawned != 0) {
        return std::unexpected(pkexec_missing(spawned));
    }
    int status = 0;
    // A signal can interrupt waitpid while the child still runs, so EINTR waits again.
    for (;;) {
        if (::waitpid(child, &status, 0) == child) {
            break;
        }
        if (errno != EINTR) {
            return std::unexpected(pkexec_missing(errno));
        }
    }
    // The exit code means something only after a normal exit; a child killed by a signal falls
    // through to the error at the end.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return PackageInstall::Done;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kPkexecDismissed) {
        return PackageInstall::Declined;
    }
    return std::unexpected(domain::AppError("UPDATE_INSTALL_FAILED", domain::Severity::High,
                                            "The package could not be installed"));
}

std::expected<PackageInstall, domain::AppError> install_deb_update(
    const std::filesystem::path& package) {
    struct stat info {};
    const bool apt_get = ::stat(std::string(kAptGet).c_str(), &info) == 0;
    return run_package_install(package_install_command(package, apt_get));
}

}  // namespace zuno::core::update
