#pragma once
// The install of a verified download: the package through `pkexec` behind the system's own
// password prompt (or the Windows setup program), the file checked against the manifest once
// more just before anything starts, then the relaunch process and the program's exit.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/update/check_lock.hpp"
#include "zuno/core/update/install_seams.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/online/update/update_offer.hpp"

namespace zuno::core::update {

// A program and its arguments, each passed to the system as one argument: no shell.
struct ProgramCommand {
    std::string program;
    std::vector<std::string> args;
    bool operator==(const ProgramCommand&) const = default;
};

inline constexpr std::string_view kAptGet = "/usr/bin/apt-get";
inline constexpr std::string_view kDpkg = "/usr/bin/dpkg";
// The exit code of `pkexec` when the user dismissed its password prompt.
inline constexpr int kPkexecDismissed = 126;

// "pkexec" with apt-get's install of the file when apt-get exists, else dpkg's.
ProgramCommand package_install_command(const std::filesystem::path& package, bool apt_get_exists);

// The Windows setup program with its update switches.
ProgramCommand windows_setup_command(const std::filesystem::path& setup);

// Runs the package install under `pkexec` with no shell, standard input from the null device
// and the output inherited, and waits for it without a time limit: Done on 0, Declined on 126,
// UPDATE_INSTALL_FAILED otherwise. `pkexec` is found on PATH.
std::expected<PackageInstall, domain::AppError> install_deb_update(
    const std::filesystem::path& package);
std::expected<PackageInstall, domain::AppError> run_package_install(const ProgramCommand& command);

// The relaunch script for the installed program at `program`: waits until the process named by
// its first argument is gone, then replaces itself with the program. Nothing of the run time
// enters the text.
std::string relaunch_script(std::string_view program);
// The script for this build's installed program.
std::string relaunch_script();

// Starts "/bin/sh -c <script> zuno-relaunch <this process's id>" with all three streams on the
// null device and does not wait for it. A failure to start only logs.
void start_relaunch_process(std::string_view program);
void start_relaunch_process();

// What the install's first steps hand to its blocking part: the check lock's claim, held until
// the outcome is known, and the download with the entry it was verified against.
struct InstallTicket {
    CheckClaim claim;
    std::filesystem::path package;
    zuno::online::UpdateFile file;
};

// The install's first steps: the check lock tried ("The update is still being prepared"), a
// `ready` phase with a download ("There is no downloaded update"), then `installing` reported.
std::expected<InstallTicket, domain::AppError> begin_update_install(UpdateService& service);

// The rest, blocking: the install kind, the file checked again, the install itself, then the
// outcome: true when the program is on its way out, false when the user declined, or the
// failure (the phase back to `ready` with UPDATE_INSTALL_FAILED). The check lock is free when
// it returns.
std::expected<bool, domain::AppError> finish_update_install(UpdateService& service,
                                                            InstallTicket ticket);

// The failure of an install job that ended abnormally.
domain::AppError install_stopped_error();

// Records an install failure: the warning with its code, `ready` with UPDATE_INSTALL_FAILED,
// the snapshot; gives the failure back.
domain::AppError record_install_failure(UpdateService& service, domain::AppError failure);

}  // namespace zuno::core::update
