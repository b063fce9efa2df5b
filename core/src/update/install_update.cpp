/*
 * Installs a downloaded package in two steps that share one ticket. begin_update_install claims
 * the check lock, moves the phase from Ready to Installing and hands out the claim with the
 * package path and its manifest entry. finish_update_install must then be given that ticket; it
 * runs the install and lets go of the claim on every return. A failed or declined install goes
 * back to Ready, so the same download can be tried again, while a successful one arranges the
 * relaunch and asks the application to exit.
 */
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "zuno/core/update/update_download.hpp"
#include "zuno/core/update/update_install.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::update {
namespace {

domain::AppError not_ready(std::string message) {
    return domain::AppError("UPDATE_NOT_READY", domain::Severity::Warning, std::move(message));
}

domain::AppError install_failed(std::string message) {
    return domain::AppError("UPDATE_INSTALL_FAILED", domain::Severity::High, std::move(message));
}

// Done, declined, or the failure; an install job that throws has stopped.
std::expected<PackageInstall, domain::AppError> run_install(const UpdateService& service,
                                                            const InstallSeams& seams,
                                                            const InstallTicket& ticket) {
    const InstallKind kind = service.install();
    // Decided before the package is read, since no other kind has an installer here.
    if (kind != InstallKind::Deb && kind != InstallKind::Windows) {
        return std::unexpected(domain::AppError("UPDATE_NOT_SUPPORTED", domain::Severity::Warning,
                                                "This copy of Zuno cannot update itself"));
    }
    // Turns exceptions from the file check and the installer into an ordinary error, so that
    // finish_update_install still restores the phase and frees the lock.
    try {
        // The file has waited in a folder the user's programs can write: nothing starts unless
        // it is still exactly the file the manifest describes.
        if (!file_matches_update(ticket.package, ticket.file)) {
            return std::unexpected(
                install_failed("The downloaded update no longer matches the manifest"));
        }
        if (kind == InstallKind::Windows) {
            // The setup program runs only on Windows; this build never starts it.
            (void)windows_setup_command(ticket.package);
            return std::unexpected(
                domain::attach_error_source(install_failed("The installer could not be started"),
                                            "the Windows setup program cannot run on this system"));
        }
        // A function supplied in the seams takes the place of the real package install.
        return seams.install_deb ? seams.install_deb(ticket.package)
                                 : install_deb_update(ticket.package);
    } catch (const std::exception&) {
        return std::unexpected(install_stopped_error());
    } catch (...) {
        return std::unexpected(install_stopped_error());
    }
}

// The check lock is free again from here.
void release(CheckClaim&& claim) {
    // Moving the claim into a local ends it when this function returns, instead of when the
    // caller's ticket is destroyed.
    const CheckClaim released(std::move(claim));
}

}  // namespace

domain::AppError install_stopped_error() {
    return install_failed("The package install stopped");
}

// Returns to Ready rather than Failed, which keeps the download usable for another attempt. The
// state gets one fixed code, while the log and the returned error keep the failure's own.
domain::AppError record_install_failure(UpdateService& service, domain::AppError failure) {
    domain::log::warn(kUpdateTarget, "The update could not be installed",
                      {{"code", std::string(failure.code())}});
    service.with_state([](UpdateState& state) {
        state.phase = UpdatePhase::Ready;
        state.error = "UPDATE_INSTALL_FAILED";
    });
    service.notify(update_status_snapshot(service));
    return failure;
}

std::expected<InstallTicket, domain::AppError> begin_update_install(UpdateService& service) {
    // Refuses at once if a check, download or install holds the lock. On the failure return
    // further down the local claim is destroyed, which frees the lock again.
    auto claim = service.check_lock().try_claim();
    if (!claim) {
        return std::unexpected(not_ready("The update is still being prepared"));
    }
    auto download = service.with_state(
        [](UpdateState& state)
            -> std::optional<std::pair<std::filesystem::path, zuno::online::UpdateFile>> {
            // Test and change happen in one with_state call, so a second caller cannot also find
            // Ready and start the same package.
            if (state.phase != UpdatePhase::Ready || !state.downloaded || !state.downloaded_file) {
                return std::nullopt;
            }
            state.phase = UpdatePhase::Installing;
            return std::pair(*state.downloaded, *state.downloaded_file);
        });
    if (!download) {
        return std::unexpected(not_ready("There is no downloaded update"));
    }
    service.notify(update_status_snapshot(service));
    // The claim moves into the ticket, so the check lock stays taken between the two steps and for
    // as long as the ticket lives.
    return InstallTicket{std::move(*claim), std::move(download->first),
                         std::move(download->second)};
}

// True means the package was installed and the exit requested; false means the install was
// declined, which is not an error and leaves none in the state.
std::expected<bool, domain::AppError> finish_update_install(UpdateService& service,
                                                            InstallTicket ticket) {
    const InstallSeams seams = service.install_seams();
    auto installed = run_install(service, seams, ticket);
    if (!installed) {
        auto failure = record_install_failure(service, std::move(installed.error()));
        // Freed only after the phase is Ready again, so the next holder of the lock does not find
        // a leftover Installing.
        release(std::move(ticket.claim));
        return std::unexpected(std::move(failure));
    }
    if (*installed == PackageInstall::Declined) {
        service.with_state([](UpdateState& state) { state.phase = UpdatePhase::Ready; });
        service.notify(update_status_snapshot(service));
        release(std::move(ticket.claim));
        return false;
    }
    // The new process is started before the exit is requested, because nothing here would run
    // afterwards to start it.
    if (service.install() == InstallKind::Deb) {
        if (seams.start_relaunch) {
            seams.start_relaunch();
        } else {
            start_relaunch_process();
        }
    }
    // The phase stays Installing after a success, so a check that gets the lock before the exit
    // still sees a busy phase and leaves the state alone.
    release(std::move(ticket.claim));
    domain::log::info(kUpdateTarget, "Exiting to finish the update");
    if (seams.request_exit) {
        seams.request_exit(0);
    }
    return true;
}

}  // namespace zuno::core::update
