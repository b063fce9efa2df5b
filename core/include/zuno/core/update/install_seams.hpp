#pragma once
// What the install reaches outside the program: the package install, the relaunch process and
// the program's exit. The program's service uses the real ones; tests hand their own.
#include <expected>
#include <filesystem>
#include <functional>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::update {

// How a package install ended when it did not fail: installed, or the user dismissed the
// system's password prompt.
enum class PackageInstall { Done, Declined };

struct InstallSeams {
    // Installs the downloaded package and waits for it; blocking. `install_deb_update` when
    // empty.
    std::function<std::expected<PackageInstall, domain::AppError>(const std::filesystem::path&)>
        install_deb;
    // Starts the process that brings the program back once it has gone; never fails to its
    // caller. `start_relaunch_process` when empty.
    std::function<void()> start_relaunch;
    // Asks the program to end with the status, through its ordinary shutdown. Until the
    // program gives one, an install that succeeded only logs that nothing ends the program.
    std::function<void(int status)> request_exit;
};

}  // namespace zuno::core::update
