/*
 * Assembles the update service and decides whether its network client may work.
 * program_update_service_parts fills in the program's real settings, build_update_service turns
 * parts into a service, and wake_update_service is called again when an input changes. The service
 * and its client share one atomic gate, so storing to it reaches the client without a call. A
 * service without a usable key or client is still built.
 */
#include "zuno/core/update/update_service.hpp"

#include <utility>

#include "update/update_build_settings.hpp"
#include "zuno/core/online/online_client_configs.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/online/client/online_app_error.hpp"
#include "zuno/online/client/online_service.hpp"

namespace zuno::core::update {
namespace {

// An empty result means that the service runs without a client. The key is parsed first, so a
// build without a valid one never calls make_client.
std::optional<UpdateClient> make_update_client(const UpdateServiceParts& parts,
                                               const std::shared_ptr<std::atomic<bool>>& gate) {
    auto key = zuno::online::parse_update_public_key(parts.public_key);
    if (!key) {
        domain::log::warn(kUpdateTarget,
                          "No valid update key in this build: updates are never offered");
        return std::nullopt;
    }
    if (!parts.make_client) {
        return std::nullopt;
    }
    auto online = parts.make_client(parts.client_config, gate);
    if (!online) {
        domain::log::warn(
            kUpdateTarget, "The update client could not start",
            {{"code", std::string(zuno::online::online_error_code(online.error().kind()))}});
        return std::nullopt;
    }
    // The update host is the one service of the update client's table.
    const std::string base =
        "https://" + std::string(zuno::online::update_client_services().front().host);
    // The three addresses are the host's base followed by fixed paths, so manifest, signature and
    // downloads come from the same host.
    return UpdateClient{std::move(*online),
                        *key,
                        parts.manifest_label,
                        base + std::string(kManifestPath),
                        base + std::string(kSignaturePath),
                        base + std::string(kDownloadsPath)};
}

}  // namespace

// wake_ is built from *clock_, so clock_ must be declared before it in the class, and a null clock
// is replaced by a steady one first.
UpdateService::UpdateService(UpdateServiceParts parts, InstallKind install,
                             zuno::online::SemanticVersion running,
                             std::shared_ptr<std::atomic<bool>> gate,
                             std::optional<UpdateClient> client)
    : folders_(std::move(parts.folders))
    , settings_(std::move(parts.settings))
    , safe_mode_(std::move(parts.safe_mode))
    , notifier_(std::move(parts.notifier))
    , clock_(parts.clock ? std::move(parts.clock) : std::make_shared<runtime::SteadyClock>())
    , install_(install)
    , running_(std::move(running))
    , gate_(std::move(gate))
    , client_(std::move(client))
    , wake_(*clock_) {}

void UpdateService::notify(UpdateStatusDto status) const {
    if (notifier_) {
        notifier_(std::move(status));
    }
}

UpdateServiceParts program_update_service_parts(std::shared_ptr<const ipc::AppFolders> folders,
                                                std::shared_ptr<SettingsService> settings,
                                                std::shared_ptr<std::atomic<bool>> safe_mode,
                                                ipc::events::UpdateStatusListener notifier) {
    UpdateServiceParts parts;
    parts.folders = std::move(folders);
    parts.settings = std::move(settings);
    parts.safe_mode = std::move(safe_mode);
    parts.notifier = std::move(notifier);
    parts.public_key = std::string(build_update_public_key());
    parts.manifest_label = std::string(build_manifest_label());
    parts.version = std::string(kVersion);
    parts.install_probe = system_install_probe();
    parts.client_config = online::app_update_client_config();
    // The factory is a replaceable part: make_update_client calls whatever stands here and treats
    // an empty one as no client.
    parts.make_client = [](zuno::online::OnlineClientConfig config,
                           std::shared_ptr<const std::atomic<bool>> gate) {
        return zuno::online::build_online_client(std::move(config), std::move(gate));
    };
    return parts;
}

std::shared_ptr<UpdateService> build_update_service(UpdateServiceParts parts) {
    const InstallKind install = detect_install_kind(parts.install_probe);
    // The gate starts closed and stays so until wake_update_service below stores the first real
    // value.
    auto gate = std::make_shared<std::atomic<bool>>(false);
    // This has to run before parts is moved into the service, since it reads the key, label and
    // client settings from it.
    auto client = make_update_client(parts, gate);
    // A version that does not parse becomes a default SemanticVersion, so the service is built all
    // the same.
    auto running = zuno::online::parse_semantic_version(parts.version)
                       .value_or(zuno::online::SemanticVersion{});
    auto service = std::make_shared<UpdateService>(std::move(parts), install, std::move(running),
                                                   std::move(gate), std::move(client));
    wake_update_service(*service);
    return service;
}

// Safe mode wins over the user's setting, and missing settings count as off.
bool update_checks_on(const UpdateService& service) {
    if (service.safe_mode()) {
        return false;
    }
    return service.settings() && service.settings()->snapshot()->online.check_updates;
}

void wake_update_service(UpdateService& service) {
    // Running work holds the gate open: with checks off and a busy count of 1 it stays true, and
    // the next call after the count is back at 0 closes it. The store comes before the notify, so
    // a woken thread finds the new value.
    service.gate()->store(update_checks_on(service) || service.busy().load() > 0);
    service.wake().notify_one();
}

}  // namespace zuno::core::update
