#pragma once
// The updater against the loopback HTTPS service: a key made by minisign for the suite, the
// update client routed to 127.0.0.1 through the test seam, the client's retries in virtual time
// and the task's schedule on a clock the test sets.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/core/online/online_client_configs.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/minisign_keys.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::update::test_rig {

using nlohmann::json;
using namespace std::chrono_literals;

inline constexpr std::string_view kLabel = "zuno-update-manifest";
inline constexpr std::string_view kHost = "pelmark.app";

// The task's time: only the test moves it.
class SetClock final : public runtime::Clock {
  public:
    TimePoint now() const override { return TimePoint(std::chrono::nanoseconds(now_ns_.load())); }
    void set(std::chrono::nanoseconds since_start) { now_ns_.store(since_start.count()); }

  private:
    std::atomic<std::int64_t> now_ns_{0};
};

// The update client's retries and pacing: a sleep moves this clock instead of waiting.
class InstantOnlineClock final : public zuno::online::MonotonicClock {
  public:
    TimePoint now() const override { return TimePoint(std::chrono::nanoseconds(now_ns_.load())); }
    bool sleep_for(zuno::online::Duration span, std::stop_token stop) const override {
        if (stop.stop_requested()) {
            return false;
        }
        now_ns_.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(span).count());
        return true;
    }

  private:
    mutable std::atomic<std::int64_t> now_ns_{1'000'000'000'000};
};

// A loopback port where nothing listens.
class ClosedLoopbackPort {
  public:
    ClosedLoopbackPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedLoopbackPort() { ::close(socket_); }
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
    std::uint16_t port() const { return port_; }

  private:
    int socket_;
    std::uint16_t port_ = 0;
};

// A manifest of `version` listing both platforms' files.
inline std::string manifest_text(const std::string& version, bool with_files = true) {
    json files = json::object();
    if (with_files) {
        files["windows-x86_64-nsis"] = {{"name", "Zuno_" + version + "_x64-setup.exe"},
                                        {"size", 4'000'000},
                                        {"sha256", std::string(64, 'b')}};
        files["linux-x86_64-deb"] = {{"name", "Zuno_" + version + "_amd64.deb"},
                                     {"size", 3'000'000},
                                     {"sha256", std::string(64, 'c')}};
    }
    return json{{"schema", 1},
                {"version", version},
                {"date", "2026-12-01"},
                {"notes", "Fixes."},
                {"files", files}}
        .dump();
}

class UpdateRig : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<testing::LoopbackHttpsService>();
        keys_ = std::make_unique<testing::MinisignKeys>();
    }
    static void TearDownTestSuite() {
        keys_.reset();
        service_.reset();
    }

    UpdateRig() {
        service_->clear();
        auto made = std::make_shared<ipc::AppFolders>();
        made->local = folder_ / "local";
        folders_ = made;
    }
    ~UpdateRig() override { stop_task(); }

    // The parts the tests change before building.
    UpdateServiceParts parts(std::string version = "1.4.0") {
        UpdateServiceParts p;
        p.folders = folders_;
        p.settings = settings_;
        p.safe_mode = safe_mode_;
        p.notifier = [this](UpdateStatusDto status) {
            // The snapshot takes the status lock: a notifier called under it would hang here.
            if (service) {
                EXPECT_EQ(update_status_snapshot(*service).phase, status.phase);
            }
            const std::lock_guard lock(mutex_);
            notified_.push_back(std::move(status));
        };
        p.public_key = keys_->public_key();
        p.manifest_label = std::string(kLabel);
        p.version = std::move(version);
        p.install_probe = {[](std::string_view) { return std::optional<std::string>(); },
                           [] { return std::optional<std::filesystem::path>("/usr/bin/zuno"); },
                           "deb"};
        p.client_config = online::app_update_client_config();
        p.client_config.request_timeout = 400ms;
        p.make_client = [this](zuno::online::OnlineClientConfig config,
                               std::shared_ptr<const std::atomic<bool>> gate) {
            return zuno::online::test_seam::build_loopback_client(
                std::move(config), std::move(gate), routes_, online_clock_);
        };
        p.clock = clock_;
        return p;
    }
    std::shared_ptr<UpdateService> build(UpdateServiceParts p) {
        service = build_update_service(std::move(p));
        return service;
    }
    std::shared_ptr<UpdateService> build() { return build(parts()); }

    static void serve(const std::string& manifest, const std::string& signature) {
        service_->route(std::string(kHost), std::string(kSignaturePath),
                        json::array({{{"status", 200}, {"body", signature}}}));
        service_->route(std::string(kHost), std::string(kManifestPath),
                        json::array({{{"status", 200}, {"body", manifest}}}));
    }
    // The manifest of `version`, signed with the suite's key under the label.
    static void serve_signed(const std::string& version, bool with_files = true) {
        const std::string manifest = manifest_text(version, with_files);
        serve(manifest, keys_->sign(manifest, std::string(kLabel)));
    }
    static std::size_t signature_hits() {
        return service_->hit_count(std::string(kHost), std::string(kSignaturePath));
    }
    static std::size_t manifest_hits() {
        return service_->hit_count(std::string(kHost), std::string(kManifestPath));
    }

    void set_check_updates(bool on) {
        auto settings = *settings_->snapshot();
        settings.online.check_updates = on;
        settings_->replace(settings);
    }
    std::vector<UpdateStatusDto> notified() const {
        const std::lock_guard lock(mutex_);
        return notified_;
    }

    // The task on a thread of its own, at virtual time 0.
    void start_task() {
        task_ = std::thread([s = service] { update_task(*s); });
        ASSERT_TRUE(testing::eventually([&] { return service->wake().waiting() == 1; }));
    }
    // Moves the task's clock to `at` and waits until the task has evaluated `evaluations`
    // times in all and waits again.
    void run_until(std::chrono::seconds at, std::uint64_t evaluations) {
        clock_->set(at);
        ASSERT_TRUE(testing::eventually([&] {
            return service->evaluations() >= evaluations && service->wake().waiting() == 1;
        })) << "at "
            << at.count() << " s";
        EXPECT_EQ(service->evaluations(), evaluations) << "at " << at.count() << " s";
    }
    void stop_task() {
        if (task_.joinable()) {
            stop_update_service(*service);
            task_.join();
        }
    }

    static std::unique_ptr<testing::LoopbackHttpsService> service_;
    static std::unique_ptr<testing::MinisignKeys> keys_;

    testing::TempFolder folder_{"zuno-update"};
    std::shared_ptr<const ipc::AppFolders> folders_;
    std::shared_ptr<SettingsService> settings_ =
        std::make_shared<SettingsService>(store::Store{}, domain::Settings{});
    std::shared_ptr<std::atomic<bool>> safe_mode_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<SetClock> clock_ = std::make_shared<SetClock>();
    std::shared_ptr<InstantOnlineClock> online_clock_ = std::make_shared<InstantOnlineClock>();
    zuno::online::test_seam::LoopbackRoutes routes_{service_->ca_file(),
                                                    {{std::string(kHost), service_->port()}}};
    std::shared_ptr<UpdateService> service;

  private:
    mutable std::mutex mutex_;
    std::vector<UpdateStatusDto> notified_;
    std::thread task_;
};

inline std::unique_ptr<testing::LoopbackHttpsService> UpdateRig::service_;
inline std::unique_ptr<testing::MinisignKeys> UpdateRig::keys_;

}  // namespace zuno::core::update::test_rig
