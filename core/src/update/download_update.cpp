/*
 * Downloads the offered package, checks it against its manifest entry and saves it for
 * installation. begin_update_download picks the file for this kind of install and posts
 * download_update to the blocking pool, so its success means only that the job was accepted; later
 * results appear in the shared state and its notifications. The job holds the check lock
 * throughout and keeps the whole body in memory until size and SHA-256 match, and only then writes
 * it. file_matches_update makes the same comparison from disk for the install step.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zuno/core/update/update_download.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/roots.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/online_app_error.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/update/sha256_digest.hpp"
#include "zuno/online/update/update_platform_key.hpp"

namespace zuno::core::update {
namespace {

constexpr std::string_view kNotVerified = "UPDATE_SIGNATURE_INVALID";
constexpr std::string_view kNotSaved = "UPDATE_INSTALL_FAILED";
constexpr std::string_view kStopped = "ONLINE_REQUEST_FAILED";

// The download counts as an operation that must reach the network while it runs, whatever the
// switch says: the count goes up with a wake at the start and down with a wake at the end, on
// every path.
class DownloadBusy {
  public:
    // The count is raised before the wake so that the woken service already sees it; the
    // destructor keeps the same order when lowering it.
    explicit DownloadBusy(UpdateService& service) : service_(service) {
        service_.busy().fetch_add(1);
        wake_update_service(service_);
    }
    ~DownloadBusy() {
        service_.busy().fetch_sub(1);
        wake_update_service(service_);
    }
    DownloadBusy(const DownloadBusy&) = delete;
    DownloadBusy& operator=(const DownloadBusy&) = delete;

  private:
    UpdateService& service_;
};

// Sets the failed state and notifies, but writes no log line. Callers that log for themselves use
// it directly; the others go through download_failed.
void record_download_failure(UpdateService& service, std::string code) {
    service.with_state([&](UpdateState& state) {
        state.phase = UpdatePhase::Failed;
        state.error = std::move(code);
        state.received = 0;
    });
    service.notify(update_status_snapshot(service));
}

void download_failed(UpdateService& service, std::string code) {
    // Logged before the call below, which moves the code away.
    domain::log::warn(kUpdateTarget, "The update download failed", {{"code", code}});
    record_download_failure(service, std::move(code));
}

// The body, or the code of the failure. A body over the limit is not the file the manifest
// signed.
std::expected<std::string, std::string> fetch_update_file(UpdateService& service,
                                                          const UpdateClient& client,
                                                          const zuno::online::UpdateFile& file) {
    // Builds the address from the downloads base and the manifest's file name; a refused result
    // ends the download before any request is sent.
    auto request = zuno::online::check_online_url(client.downloads_base, {file.name}, {});
    if (!request) {
        return std::unexpected(
            std::string(zuno::online::online_error_code(request.error().kind())));
    }
    request->timeout = zuno::online::Duration(kDownloadTimeLimit);
    // The limit is the signed size, capped at kLargestUpdateFile. For a file listed as 1000 bytes,
    // byte 1001 is already too much and the request fails as TooLarge.
    request->max_bytes = std::min(file.size, kLargestUpdateFile);
    // Asks for room for the largest allowed body at the outset, so the buffer need not grow in
    // steps while data arrives.
    request->reserve_bytes = request->max_bytes;
    auto sent = zuno::online::send_online_request(
        *client.online, *request,
        [&service](std::uint64_t received) { report_download_progress(service, received); },
        service.stop_token());
    if (sent) {
        return std::move(sent->body);
    }
    const auto* error = std::get_if<zuno::online::OnlineError>(&sent.error());
    if (error == nullptr) {
        return std::unexpected(std::string(kStopped));  // ended by the exit path
    }
    // Being over the limit means the bytes differ from what the manifest describes, so this gets
    // the verification code rather than a network one.
    if (error->kind() == zuno::online::OnlineErrorKind::TooLarge) {
        return std::unexpected(std::string(kNotVerified));
    }
    return std::unexpected(std::string(zuno::online::online_error_code(error->kind())));
}

bool body_matches(std::string_view body, const zuno::online::UpdateFile& file) {
    // The size is compared first, so a short body is rejected without being hashed.
    return body.size() == file.size && zuno::online::sha256_of(body) == file.sha256;
}

}  // namespace

std::expected<void, domain::AppError> begin_update_download(
    const std::shared_ptr<UpdateService>& service, runtime::BlockingPool& pool) {
    // Choosing the file in the same with_state call as the phase test ties the file to the offer
    // that was current at that moment. The result is a copy, so it stays valid if the offer is
    // later replaced.
    auto chosen = service->with_state(
        [&](const UpdateState& state) -> std::expected<zuno::online::UpdateFile, domain::AppError> {
            if (state.phase != UpdatePhase::Available) {
                return std::unexpected(domain::AppError("UPDATE_NOT_READY",
                                                        domain::Severity::Warning,
                                                        "There is no update to download"));
            }
            const auto install = service->install();
            const bool can_update = install == InstallKind::Deb || install == InstallKind::Windows;
            // Stays empty when the install kind cannot update itself, when no offer is stored, or
            // when the offer has no file for this platform. All three give the same error.
            std::optional<zuno::online::UpdateFile> file;
            if (can_update && state.offer) {
                file = zuno::online::update_platform_key(state.offer->files,
                                                         install == InstallKind::Deb);
            }
            if (!file) {
                return std::unexpected(domain::AppError("UPDATE_NOT_SUPPORTED",
                                                        domain::Severity::Warning,
                                                        "This copy of Zuno cannot update itself"));
            }
            return std::move(*file);
        });
    if (!chosen) {
        return std::unexpected(std::move(chosen.error()));
    }
    // The job owns a reference to the service and its own copy of the file entry, so both outlive
    // this call. The phase stays Available until the job starts, and a pool that refuses the job
    // leaves the state untouched.
    if (!pool.post([service, file = std::move(*chosen)] { download_update(*service, file); })) {
        return std::unexpected(domain::AppError("UPDATE_NOT_READY", domain::Severity::Warning,
                                                "There is no update to download"));
    }
    return {};
}

void download_update(UpdateService& service, const zuno::online::UpdateFile& file) {
    auto claim = service.check_lock().try_claim();
    if (!claim) {
        return;  // a check, download or install runs: it decides the phase
    }
    // Declared after the claim, so it ends first: the count goes down, with its wake, before
    // the check lock is free again.
    const DownloadBusy busy(service);
    // The received count and the old error are cleared together with the phase change, so the
    // first snapshot does not show figures from an earlier attempt.
    service.with_state([](UpdateState& state) {
        state.phase = UpdatePhase::Downloading;
        state.received = 0;
        state.error.reset();
    });
    service.notify(update_status_snapshot(service));

    const auto& client = service.client();
    if (!client) {
        record_download_failure(service, std::string(kNotVerified));  // not logged here
        return;
    }
    // Blocks until the transfer ends. Progress reports come back through report_download_progress,
    // so with_state must not be held around this call.
    auto body = fetch_update_file(service, *client, file);
    if (!body) {
        download_failed(service, std::move(body.error()));
        return;
    }
    // Nothing reaches the disk before both checks pass.
    if (!body_matches(*body, file)) {
        // Swapping with an empty string gives the memory back at once, where clear() would usually
        // keep the capacity.
        std::string().swap(*body);
        download_failed(service, std::string(kNotVerified));
        return;
    }
    const auto* folders = service.folders();
    // Gathers three possible failures, namely no folders, a refused path and a failed write, into
    // one result, so the body is released and the error recorded in a single place below.
    auto saved = [&]() -> zuno::fs::FsResult<std::filesystem::path> {
        if (folders == nullptr) {
            return std::unexpected(zuno::fs::FileSafetyError::io(
                {}, std::make_error_code(std::errc::no_such_file_or_directory)));
        }
        auto updates = zuno::fs::join_app_path(folders->local, kUpdatesFolder);
        if (!updates) {
            return std::unexpected(std::move(updates.error()));
        }
        return zuno::fs::write_json_file_atomic(*updates, file.name, *body);
    }();
    std::string().swap(*body);  // the 64 MiB go before anything else happens
    if (!saved) {
        domain::log::warn(kUpdateTarget, "The update could not be saved",
                          {{"error", saved.error().display()}});
        record_download_failure(service, std::string(kNotSaved));
        return;
    }
    domain::log::info(kUpdateTarget, "The update is downloaded and verified",
                      {{"file", file.name}});
    // Reached only once the file is on disk. The path and its manifest entry are stored together
    // with Ready because begin_update_install requires all three, and the entry is needed to check
    // the file again.
    service.with_state([&](UpdateState& state) {
        state.phase = UpdatePhase::Ready;
        state.downloaded = std::move(*saved);
        state.downloaded_file = file;
    });
    service.notify(update_status_snapshot(service));
}

// Stores every received count but limits notifications to one per kProgressInterval. A snapshot
// taken between two notifications therefore still has the latest count.
void report_download_progress(UpdateService& service, std::uint64_t received) {
    const auto now = service.clock().now();
    const bool report = service.with_state([&](UpdateState& state) {
        state.received = received;
        // With no earlier report there is nothing to measure from, so the first one goes out at
        // once.
        if (state.last_progress) {
            const auto since = now - *state.last_progress;
            // A clock that went backwards counts as no time passed.
            if (since < std::chrono::duration_cast<runtime::Clock::TimePoint::duration>(
                            kProgressInterval)) {
                return false;
            }
        }
        state.last_progress = now;
        return true;
    });
    // The notification is sent after with_state has returned, because taking the snapshot reads
    // the state again.
    if (report) {
        service.notify(update_status_snapshot(service));
    }
}

// Returns false both for a file that differs and for one that cannot be opened or read, so the
// caller treats an unreadable package as a mismatch.
bool file_matches_update(const std::filesystem::path& path, const zuno::online::UpdateFile& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    zuno::online::Sha256 hash;
    // Reading in 1 MiB pieces keeps memory use constant whatever the size of the file.
    std::vector<char> piece(1 << 20);
    std::uint64_t total = 0;
    // The last read usually comes up short, which ends the loop, yet gcount still gives its bytes.
    // A file of 2.5 MiB is hashed as 1, 1 and 0.5 MiB; one of exactly 2 MiB takes a third read
    // that yields 0.
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        // Stops as soon as the file proves longer than the manifest says, without reading the
        // rest.
        if (total > file.size) {
            return false;
        }
        hash.update(std::string_view(piece.data(), got));
    }
    // Reaching the end sets eof and fail but not bad, so this picks out real read errors.
    if (in.bad()) {
        return false;
    }
    return total == file.size && hash.finish() == file.sha256;
}

}  // namespace zuno::core::update
