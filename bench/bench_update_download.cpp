// The update download against the loopback HTTPS service: SHA-256 of 64 MiB (goal p95 <= 150
// ms); one 64 MiB download with its size and digest checks and its atomic save, timed, with the
// growth of the peak resident memory it caused (goal <= 1.25 x the file size); and the
// `update_status` command while a download runs (goal p95 <= 1 ms), with the progress events a
// second it saw (goal <= 4). p50/p95/p99 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "percentiles.hpp"
#include "zuno/core/commands/update/update_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/online_client_configs.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_download.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/online/update/sha256_digest.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/minisign_keys.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using nlohmann::json;
using namespace zuno::core;

// 64 x 1,048,576 = 67,108,864 bytes. The manifest's size, the digest and the served body all use
// this value and have to agree.
constexpr std::uint64_t kFileBytes = 64ull << 20;
// Used both to sign the manifest and to configure the update service, so the two sides cannot
// drift apart.
constexpr std::string_view kLabel = "zuno-update-manifest";
constexpr std::string_view kHost = "pelmark.app";
constexpr std::string_view kName = "Zuno_1.5.0_amd64.deb";

// One server for the whole process, started on first use. The proxy variables are removed before
// it starts, so that a proxy set on the machine cannot draw the requests away from the loopback
// address.
zuno::testing::LoopbackHttpsService& service() {
    static zuno::testing::LoopbackHttpsService running = [] {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return zuno::testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

// One key pair for the process: the manifest is signed with it once, and each rig gives its public
// half to the update service.
const zuno::testing::MinisignKeys& keys() {
    static const zuno::testing::MinisignKeys made;
    return made;
}

// This is a high-water mark that never falls. A difference of two readings shows growth beyond the
// highest point so far, not the memory in use.
double peak_rss_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
}

// The digest of the served body (64 MiB of "x"), worked out in pieces so that the benchmark
// itself never holds the file.
std::string served_digest_hex() {
    zuno::online::Sha256 hash;
    const std::string piece(1 << 20, 'x');
    // The file size is a whole multiple of the 1 MiB piece, so 64 rounds hash exactly the served
    // length.
    for (std::uint64_t done = 0; done < kFileBytes; done += piece.size()) {
        hash.update(piece);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : hash.finish()) {
        // High half first, so the byte 0xa3 becomes "a3".
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

void serve_offer() {
    static std::once_flag once;
    // Later rigs reuse the routes, so the hashing of 64 MiB happens once and outside the timed
    // parts.
    std::call_once(once, [] {
        const json entry = {{"name", kName}, {"size", kFileBytes}, {"sha256", served_digest_hex()}};
        // Serialized once and kept as a string, because the signature covers exact bytes: the same
        // string has to be signed and served.
        const std::string manifest = json{{"schema", 1},
                                          {"version", "1.5.0"},
                                          {"date", "2026-12-01"},
                                          {"notes", "Fixes."},
                                          {"files", {{"linux-x86_64-deb", entry}}}}
                                         .dump();
        service().route(
            std::string(kHost), std::string(update::kSignaturePath),
            json::array({{{"status", 200}, {"body", keys().sign(manifest, std::string(kLabel))}}}));
        service().route(std::string(kHost), std::string(update::kManifestPath),
                        json::array({{{"status", 200}, {"body", manifest}}}));
        // The route is given a length instead of a body, so no 64 MiB string is built here that
        // would raise the memory peak.
        service().route(std::string(kHost),
                        std::string(update::kDownloadsPath) + std::string(kName),
                        json::array({{{"status", 200}, {"body_size", kFileBytes}}}));
    });
}

// The commands in a headless host over an update service routed to the loopback service, with
// the progress events it sends counted.
struct DownloadRig {
    zuno::testing::TempFolder folder{"zuno-bench-update"};
    ipc::HeadlessHost host;
    std::shared_ptr<ipc::AppState> state = std::make_shared<ipc::AppState>();
    std::shared_ptr<update::UpdateService> updates;
    std::atomic<std::uint64_t> progress_events{0};

    DownloadRig() {
        serve_offer();
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = folder.path() / "local";
        state->settings =
            std::make_shared<SettingsService>(zuno::store::Store{}, zuno::domain::Settings{});
        update::UpdateServiceParts parts;
        parts.folders = folders;
        parts.settings = state->settings;
        parts.safe_mode = state->safe_mode;
        // Counts a report once bytes have arrived; a Downloading status with nothing received is
        // not progress. The callback keeps a pointer to the rig, and the counter is atomic because
        // the benchmark's thread may not be the one reporting.
        parts.notifier = [this](update::UpdateStatusDto status) {
            if (status.phase == update::UpdatePhase::Downloading && status.received > 0) {
                progress_events.fetch_add(1);
            }
        };
        parts.public_key = keys().public_key();
        parts.manifest_label = std::string(kLabel);
        // Lower than the served 1.5.0, so that the check has an update to offer.
        parts.version = "1.4.0";
        // Fixed answers, so the result does not depend on how or whether the program is installed
        // on this machine.
        parts.install_probe = {[](std::string_view) { return std::optional<std::string>(); },
                               [] { return std::optional<std::filesystem::path>("/usr/bin/zuno"); },
                               "deb"};
        parts.client_config = online::app_update_client_config();
        zuno::online::test_seam::LoopbackRoutes routes{service().ca_file(),
                                                       {{std::string(kHost), service().port()}}};
        // The routes are captured by value because the factory outlives this constructor. They
        // send the manifest's host to the loopback port and name the certificate authority file
        // for its HTTPS.
        parts.make_client = [routes](zuno::online::OnlineClientConfig config,
                                     std::shared_ptr<const std::atomic<bool>> gate) {
            return zuno::online::test_seam::build_loopback_client(std::move(config),
                                                                  std::move(gate), routes);
        };
        updates = update::build_update_service(std::move(parts));
        state->updates = updates;
        host.app().states().manage(state);
        ipc::register_update_commands(host.router(), host.runtime().blocking());
    }
    // The runtime stops before the members are destroyed, since work still running could call the
    // notifier, which writes to this rig.
    ~DownloadRig() { host.runtime().shutdown(std::chrono::seconds(5)); }

    bool make_available() { return host.invoke("update_check").value()["phase"] == "available"; }
    update::UpdatePhase phase() const { return update::update_status_snapshot(*updates).phase; }
    // Available counts as still running, because the phase may not have moved on yet when
    // update_download returns. Any other phase apart from Downloading ends the wait, success or
    // not. It makes sense only after make_available has returned true.
    bool downloading() const {
        const auto now = phase();
        return now == update::UpdatePhase::Available || now == update::UpdatePhase::Downloading;
    }
    void remove_download() {
        // Taking an error code keeps a missing folder from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(folder.path() / "local" / "updates", ignored);
    }
};

// First, so that no earlier benchmark's buffers raise the peak it measures from.
void BM_Download64MiBWithChecks(benchmark::State& state) {
    zuno::bench::LoadPercentiles times;
    double growth = 0;
    bool ready = true;
    for (auto _ : state) {
        DownloadRig rig;
        if (!rig.make_available()) {
            state.SkipWithError("no update offered");
            return;
        }
        // Read after the check, so that the growth belongs to the download and not to the setup or
        // the manifest request.
        const double before = peak_rss_bytes();
        times.time([&] {
            rig.host.invoke("update_download");
            // The one-millisecond sleep keeps polling cheap, at the price of noticing the end
            // slightly late.
            while (rig.downloading()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // The peak does not fall between iterations, so later ones may add nothing; the largest
        // growth is kept. Growth of 80 MiB would be reported as 80 / 64 = 1.25.
        growth = std::max(growth, peak_rss_bytes() - before);
        // A single iteration that ends in another phase fails the whole benchmark.
        ready &= rig.phase() == update::UpdatePhase::Ready;
        rig.remove_download();
    }
    if (!ready) {
        state.SkipWithError("the download did not end ready");
    }
    times.report(state);
    state.counters["peak_rss_growth_x_file"] = growth / static_cast<double>(kFileBytes);
}
BENCHMARK(BM_Download64MiBWithChecks)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_UpdateStatusDuringDownload(benchmark::State& state) {
    zuno::bench::LoadPercentiles times;
    double events_per_second = 0;
    for (auto _ : state) {
        DownloadRig rig;
        if (!rig.make_available()) {
            state.SkipWithError("no update offered");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        rig.host.invoke("update_download");
        while (rig.downloading()) {
            // Status calls follow one another without a pause, so the number of samples depends on
            // how long the download lasts.
            times.time([&] { benchmark::DoNotOptimize(rig.host.invoke("update_status")); });
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The worst iteration is reported: 8 events in 2 seconds give 4 a second.
        events_per_second =
            std::max(events_per_second, static_cast<double>(rig.progress_events.load()) / seconds);
        rig.remove_download();
    }
    times.report(state);
    state.counters["progress_events_per_s"] = events_per_second;
}
BENCHMARK(BM_UpdateStatusDuringDownload)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Sha256Of64MiB(benchmark::State& state) {
    // Built once outside the loop, so that filling 64 MiB is not timed.
    const std::string body(kFileBytes, 'x');
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        // The digest is otherwise unused, and DoNotOptimize keeps the compiler from dropping the
        // work.
        times.time([&] { benchmark::DoNotOptimize(zuno::online::sha256_of(body)); });
    }
    times.report(state);
}
BENCHMARK(BM_Sha256Of64MiB)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
