#pragma once
// The updater's one shared object: its own update client (present only with a valid key), the
// gate that client obeys, the status record under a short lock, the wake signal of the update
// task, the check lock and the count of manual operations that must reach the network.
//
// Locks: the status lock is held only to read or change the record, never across a request or
// a wait; the notifier is called after it is released. The settings' read lock may be taken
// while the status lock is held, never the other way round.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/core/update/check_lock.hpp"
#include "zuno/core/update/install_kind.hpp"
#include "zuno/core/update/install_seams.hpp"
#include "zuno/core/update/update_state.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/online/client/online_client.hpp"
#include "zuno/online/update/semantic_version.hpp"
#include "zuno/online/update/update_signature.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::update {

inline constexpr std::string_view kUpdateTarget = "zuno_lib::update";

// Where the update host keeps the manifest, its signature and the downloads.
inline constexpr std::string_view kManifestPath = "/apps/zuno/updates/latest.json";
inline constexpr std::string_view kSignaturePath = "/apps/zuno/updates/latest.json.minisig";
inline constexpr std::string_view kDownloadsPath = "/apps/zuno/downloads/";
inline constexpr std::uint64_t kSignatureMaxBytes = 4'096;
inline constexpr std::uint64_t kManifestMaxBytes = 65'536;

// The schedule of the update task.
inline constexpr std::chrono::seconds kFirstEvaluationDelay{60};
inline constexpr std::chrono::seconds kEvaluationInterval{3'600};
inline constexpr std::chrono::seconds kRetryAfterFailure{3'600};
inline constexpr std::chrono::seconds kCheckInterval{86'400};

using UpdateClientFactory = std::function<
    std::expected<std::shared_ptr<zuno::online::OnlineClient>, zuno::online::OnlineError>(
        zuno::online::OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> gate)>;

// The update client with what it checks against.
struct UpdateClient {
    std::shared_ptr<zuno::online::OnlineClient> online;
    zuno::online::UpdatePublicKey key;
    std::string label;
    std::string manifest_url;
    std::string signature_url;
    std::string downloads_base;
};

// What the service is built from. The program's parts come from the build settings
// (`program_update_service_parts`); tests hand their own key, client and clock.
struct UpdateServiceParts {
    std::shared_ptr<const ipc::AppFolders> folders;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<std::atomic<bool>> safe_mode;
    // Emits `update:changed`; may be empty.
    ipc::events::UpdateStatusListener notifier;
    // Minisign public-key text and the manifest label; an empty key offers nothing.
    std::string public_key;
    std::string manifest_label;
    // The running version's text; 0.0.0 when it does not parse.
    std::string version;
    InstallProbe install_probe;
    zuno::online::OnlineClientConfig client_config;
    UpdateClientFactory make_client;
    // The task's waits and the schedule's instants; the steady clock when null.
    std::shared_ptr<const runtime::Clock> clock;
};

class UpdateService {
  public:
    // `gate` is the flag `client` was built over.
    UpdateService(UpdateServiceParts parts, InstallKind install,
                  zuno::online::SemanticVersion running, std::shared_ptr<std::atomic<bool>> gate,
                  std::optional<UpdateClient> client);
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    const ipc::AppFolders* folders() const { return folders_.get(); }
    const std::optional<UpdateClient>& client() const { return client_; }
    // The flag the update client consults before every request.
    const std::shared_ptr<std::atomic<bool>>& gate() const { return gate_; }
    const std::shared_ptr<SettingsService>& settings() const { return settings_; }
    bool safe_mode() const { return safe_mode_ && safe_mode_->load(); }
    const zuno::online::SemanticVersion& running_version() const { return running_; }
    InstallKind install() const { return install_; }
    const runtime::Clock& clock() const { return *clock_; }

    // Runs `f` on the record under the status lock and answers what it answers.
    template <class F>
    auto with_state(F&& f) const {
        const std::lock_guard lock(status_lock_);
        return std::forward<F>(f)(state_);
    }
    template <class F>
    auto with_state(F&& f) {
        const std::lock_guard lock(status_lock_);
        return std::forward<F>(f)(state_);
    }
    // Hands a snapshot to the notifier; never called under the status lock.
    void notify(UpdateStatusDto status) const;

    runtime::WakeSignal& wake() { return wake_; }
    CheckLock& check_lock() { return check_lock_; }
    std::atomic<std::uint32_t>& busy() { return busy_; }
    // Set by the exit path; the task ends at its next wake and requests in flight stop.
    bool stopping() const { return stop_.stop_requested(); }
    std::stop_token stop_token() const { return stop_.get_token(); }
    void request_stop() { stop_.request_stop(); }
    // The install's reach outside the program; set by the program once its window runs.
    void set_install_seams(InstallSeams seams) {
        const std::lock_guard lock(seams_lock_);
        seams_ = std::move(seams);
    }
    InstallSeams install_seams() const {
        const std::lock_guard lock(seams_lock_);
        return seams_;
    }
    // How many times the task has evaluated its schedule (tests wait on it).
    std::uint64_t evaluations() const { return evaluations_.load(); }
    void count_evaluation() { evaluations_.fetch_add(1); }

  private:
    std::shared_ptr<const ipc::AppFolders> folders_;
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<std::atomic<bool>> safe_mode_;
    ipc::events::UpdateStatusListener notifier_;
    std::shared_ptr<const runtime::Clock> clock_;
    InstallKind install_;
    zuno::online::SemanticVersion running_;
    std::shared_ptr<std::atomic<bool>> gate_;
    std::optional<UpdateClient> client_;
    mutable std::mutex status_lock_;
    UpdateState state_;
    runtime::WakeSignal wake_;
    CheckLock check_lock_;
    std::atomic<std::uint32_t> busy_{0};
    std::stop_source stop_;
    std::atomic<std::uint64_t> evaluations_{0};
    mutable std::mutex seams_lock_;
    InstallSeams seams_;
};

// The program's parts: the key and label of the build settings, this build's version and
// client settings, the system's install probe, the real client and the steady clock.
UpdateServiceParts program_update_service_parts(std::shared_ptr<const ipc::AppFolders> folders,
                                                std::shared_ptr<SettingsService> settings,
                                                std::shared_ptr<std::atomic<bool>> safe_mode,
                                                ipc::events::UpdateStatusListener notifier);

// Detects the install kind, reads the key (a missing or malformed one is logged once and
// leaves the service without a client), builds the update client over the service's gate
// (a failure is logged with its code, same outcome), parses the version, makes the record,
// and wakes the service once.
std::shared_ptr<UpdateService> build_update_service(UpdateServiceParts parts);

// The gate := checks on (the setting, unless in safe mode) or a manual operation in flight;
// then wakes the task.
void wake_update_service(UpdateService& service);

// Automatic checks are on: not in safe mode and `online.checkUpdates` set.
bool update_checks_on(const UpdateService& service);

// The record in its wire form; takes the status lock, never waits for the network.
UpdateStatusDto update_status_snapshot(const UpdateService& service);

// The one check: fetches the signature and the manifest, verifies and reads them, records the
// outcome and reports it. Failures end in the status (phase failed with a code); the only
// error is ONLINE_DISABLED for an automatic check while checks are off. Blocking.
std::expected<UpdateStatusDto, domain::AppError> check_for_update(UpdateService& service,
                                                                  bool manual);

// The update task: removes old downloads, then evaluates the schedule a minute after start,
// at least hourly and at once after every wake. Returns only once the service is stopping.
void update_task(UpdateService& service);

// Starts the task on the blocking pool for the program's life.
void spawn_update_task(runtime::AsyncRuntime& runtime, std::shared_ptr<UpdateService> service);

// The exit path: requests in flight stop and the task ends at once.
void stop_update_service(UpdateService& service);

}  // namespace zuno::core::update
