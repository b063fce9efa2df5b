/*
 * Checks whether a newer release is on offer and records the answer in the service state. One
 * check runs at a time under the check lock: it marks the phase as Checking, fetches a signature
 * and then the manifest, verifies one against the other, and parses the manifest only after that.
 * The outcome goes through record_failure or record_offer, which both update the state, notify
 * with a fresh snapshot and return the same snapshot. State is changed inside with_state, while
 * network requests and notifications run outside it.
 */
#include <chrono>
#include <variant>

#include "zuno/core/update/update_service.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/online/client/online_app_error.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/update/update_is_newer.hpp"
#include "zuno/online/update/update_manifest.hpp"

namespace zuno::core::update {
namespace {

// These codes end up in UpdateState::error when a check fails, beside the codes that
// online_error_code supplies.
constexpr std::string_view kSignatureInvalid = "UPDATE_SIGNATURE_INVALID";
constexpr std::string_view kManifestInvalid = "ONLINE_RESPONSE_INVALID";
constexpr std::string_view kRequestFailed = "ONLINE_REQUEST_FAILED";

// A manual check counts as an operation that must reach the network while it runs: the gate
// is open from its start to its end, on every path, an abandoned one included.
class ManualCheckBusy {
  public:
    // An automatic check leaves the pointer null, which turns both the constructor and the
    // destructor into no-ops. For a manual one the count changes before the wake, so the woken
    // service finds the new value.
    ManualCheckBusy(UpdateService& service, bool manual) : service_(manual ? &service : nullptr) {
        if (service_ != nullptr) {
            service_->busy().fetch_add(1);
            wake_update_service(*service_);
        }
    }
    ~ManualCheckBusy() {
        if (service_ != nullptr) {
            service_->busy().fetch_sub(1);
            wake_update_service(*service_);
        }
    }
    ManualCheckBusy(const ManualCheckBusy&) = delete;
    ManualCheckBusy& operator=(const ManualCheckBusy&) = delete;

  private:
    UpdateService* service_;
};

// Ready counts as busy too: a new check would otherwise replace the phase that lets a finished
// download be installed.
bool is_busy_with_a_download(UpdatePhase phase) {
    return phase == UpdatePhase::Downloading || phase == UpdatePhase::Ready ||
           phase == UpdatePhase::Installing;
}

std::int64_t unix_now_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // A system clock set before 1970 gives a negative count, which is stored as 0.
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

// The body of one GET through the update client, or the code of its failure.
std::expected<std::string, std::string> fetch(const UpdateService& service,
                                              const UpdateClient& client, const std::string& url,
                                              std::uint64_t max_bytes,
                                              std::optional<std::string> accept) {
    const zuno::online::OnlineRequest request{
        .url = url, .timeout = std::nullopt, .max_bytes = max_bytes, .accept = std::move(accept)};
    auto sent =
        zuno::online::send_online_request(*client.online, request, {}, service.stop_token());
    if (sent) {
        return std::move(sent->body);
    }
    // The error is a variant. Only its OnlineError alternative has a kind to translate into a
    // code.
    if (const auto* error = std::get_if<zuno::online::OnlineError>(&sent.error())) {
        return std::unexpected(std::string(zuno::online::online_error_code(error->kind())));
    }
    return std::unexpected(std::string(kRequestFailed));  // stopped by the exit path
}

// The verified offer, or the code of the first failure.
std::expected<zuno::online::UpdateOffer, std::string> fetch_verified_offer(
    const UpdateService& service) {
    const auto& client = service.client();
    // Without a client there is no key to verify anything with, so this ends with the same code as
    // a bad signature.
    if (!client) {
        return std::unexpected(std::string(kSignatureInvalid));
    }
    // The signature is requested first, so a failure here ends the check before the manifest is
    // asked for. Each request has its own size limit.
    auto signature =
        fetch(service, *client, client->signature_url, kSignatureMaxBytes, std::nullopt);
    if (!signature) {
        return std::unexpected(std::move(signature.error()));
    }
    auto manifest = fetch(service, *client, client->manifest_url, kManifestMaxBytes,
                          std::string("application/json"));
    if (!manifest) {
        return std::unexpected(std::move(manifest.error()));
    }
    // Not a byte of the manifest is read before its signature is verified.
    if (!zuno::online::verify_update_signature(client->key, client->label, *signature, *manifest)) {
        return std::unexpected(std::string(kSignatureInvalid));
    }
    auto offer = zuno::online::deserialize_manifest_doc(*manifest);
    if (!offer) {
        // The parser's reason goes only to the debug log; the caller gets the general code.
        domain::log::debug(kUpdateTarget, "The update manifest was refused",
                           {{"reason", offer.error()}});
        return std::unexpected(std::string(kManifestInvalid));
    }
    return std::move(*offer);
}

// Leaves the stored offer and checked_at as they were, so checked_at keeps the time of the last
// check that succeeded. The log line comes first because code is moved into the state afterwards.
UpdateStatusDto record_failure(UpdateService& service, std::string code) {
    domain::log::info(kUpdateTarget, "The update check failed", {{"code", code}});
    service.with_state([&](UpdateState& state) {
        state.retry_soon = true;
        state.phase = UpdatePhase::Failed;
        state.error = std::move(code);
        state.received = 0;
    });
    auto status = update_status_snapshot(service);
    service.notify(status);
    return status;
}

UpdateStatusDto record_offer(UpdateService& service, zuno::online::UpdateOffer offer) {
    // Compared before the lambda below moves the offer away.
    const bool newer = zuno::online::update_is_newer(offer.version, service.running_version());
    domain::log::info(kUpdateTarget, "Checked for updates",
                      {{"latest", zuno::online::to_string(offer.version)}, {"newer", newer}});
    const std::int64_t now_ms = unix_now_ms();
    service.with_state([&](UpdateState& state) {
        state.phase = newer ? UpdatePhase::Available : UpdatePhase::UpToDate;
        if (newer) {
            // The phase and the offer change in the same call, so Available always comes with the
            // offer it refers to; an offer that is not newer is dropped together with any earlier
            // one.
            state.offer = std::move(offer);
        } else {
            state.offer.reset();
        }
        state.checked_at = now_ms;
        state.retry_soon = false;
    });
    auto status = update_status_snapshot(service);
    service.notify(status);
    return status;
}

}  // namespace

// Returns an error only when an automatic check is switched off. A failed check is still a
// returned status, with the phase set to Failed and the code in the state.
std::expected<UpdateStatusDto, domain::AppError> check_for_update(UpdateService& service,
                                                                  bool manual) {
    if (!manual && !update_checks_on(service)) {
        return std::unexpected(domain::AppError("ONLINE_DISABLED", domain::Severity::Warning,
                                                "Update checks are switched off"));
    }
    // Does not wait for the lock: if other update work holds it, the caller gets the current
    // status and no second check starts.
    auto claim = service.check_lock().try_claim();
    if (!claim) {
        return update_status_snapshot(service);
    }
    // Declared after the claim, so it ends first: the count goes down, with its wake, before the
    // check lock is free again.
    const ManualCheckBusy busy(service, manual);
    // The phase is tested and changed in one with_state call, so no other state change can slip in
    // between. The claim alone is not enough, because a finished download leaves the phase at
    // Ready with the lock free.
    const bool started = service.with_state([&](UpdateState& state) {
        if (is_busy_with_a_download(state.phase)) {
            return false;
        }
        state.phase = UpdatePhase::Checking;
        state.error.reset();
        // Taken from the service clock when the check starts, so failed checks count too;
        // checked_at is wall-clock time and is set only on success.
        state.last_check = service.clock().now();
        return true;
    });
    if (!started) {
        return update_status_snapshot(service);
    }
    service.notify(update_status_snapshot(service));

    // May take as long as two network requests. The claim is held throughout, which keeps other
    // holders of the check lock from changing the phase meanwhile.
    auto offer = fetch_verified_offer(service);
    if (!offer) {
        return record_failure(service, std::move(offer.error()));
    }
    return record_offer(service, std::move(*offer));
}

}  // namespace zuno::core::update
