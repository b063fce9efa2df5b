// The update check's local work: verifying a minisign signature over a 64 KiB manifest and
// reading the manifest (goal p95 <= 2 ms), and the status snapshot while 50 threads report
// download progress into the same record (goal p95 <= 50 us). The key and the signature are
// made by minisign when the program starts. p50/p95/p99 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "percentiles.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/online/update/update_manifest.hpp"
#include "zuno/online/update/update_signature.hpp"
#include "zuno/testing/minisign_keys.hpp"

namespace {

constexpr std::string_view kLabel = "zuno-update-manifest";

// A valid manifest of 65,536 bytes, the most the check fetches: long release notes fill it (the
// reader cuts them to 8,000).
std::string manifest_of_64_kib() {
    nlohmann::ordered_json doc = {{"schema", 1},
                                  {"version", "1.5.0"},
                                  {"date", "2026-12-01"},
                                  {"notes", ""},
                                  {"files",
                                   {{"windows-x86_64-nsis",
                                     {{"name", "Zuno_1.5.0_x64-setup.exe"},
                                      {"size", 4'000'000},
                                      {"sha256", std::string(64, 'b')}}},
                                    {"linux-x86_64-deb",
                                     {{"name", "Zuno_1.5.0_amd64.deb"},
                                      {"size", 3'000'000},
                                      {"sha256", std::string(64, 'c')}}}}}};
    const std::size_t frame = doc.dump().size();
    std::string notes;
    while (notes.size() + frame < 65'536) {
        notes += notes.size() % 81 == 80 ? ' ' : 'n';  // plain characters: one byte each
    }
    doc["notes"] = notes;
    return doc.dump();
}

void BM_VerifyAndRead64KiBManifest(benchmark::State& state) {
    const zuno::testing::MinisignKeys keys;
    const std::string manifest = manifest_of_64_kib();
    const std::string signature = keys.sign(manifest, std::string(kLabel));
    const auto key = *zuno::online::parse_update_public_key(keys.public_key());
    zuno::bench::Percentiles times;
    bool all_good = true;
    for (auto _ : state) {
        times.time([&] {
            all_good &=
                zuno::online::verify_update_signature(key, kLabel, signature, manifest).has_value();
            all_good &= zuno::online::deserialize_manifest_doc(manifest).has_value();
        });
    }
    if (!all_good) {
        state.SkipWithError("the manifest was refused");
    }
    times.report(state);
    state.counters["manifest_bytes"] = static_cast<double>(manifest.size());
    state.counters["load1"] = zuno::bench::load_average();
}
BENCHMARK(BM_VerifyAndRead64KiBManifest)->Iterations(2000)->Unit(benchmark::kMillisecond);

// No key, so no client: the snapshot alone, against writers that hold the status lock as a
// download's progress reports do.
void BM_SnapshotUnderFiftyProgressThreads(benchmark::State& state) {
    using namespace zuno::core;
    auto settings =
        std::make_shared<SettingsService>(zuno::store::Store{}, zuno::domain::Settings{});
    update::UpdateServiceParts parts;
    parts.settings = settings;
    parts.safe_mode = std::make_shared<std::atomic<bool>>(false);
    parts.version = "1.4.0";
    parts.install_probe = {{}, {}, "deb"};
    auto service = update::build_update_service(std::move(parts));
    service->with_state([](update::UpdateState& s) {
        s.phase = update::UpdatePhase::Downloading;
        s.offer = zuno::online::deserialize_manifest_doc(manifest_of_64_kib()).value();
    });

    std::atomic<bool> running{true};
    std::vector<std::jthread> writers;
    for (int t = 0; t < 50; ++t) {
        writers.emplace_back([&] {
            while (running.load(std::memory_order_relaxed)) {
                service->with_state([&](update::UpdateState& s) {
                    s.received += 16'384;
                    s.last_progress = service->clock().now();
                });
                benchmark::DoNotOptimize(update::update_status_snapshot(*service));
                std::this_thread::yield();
            }
        });
    }
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] { benchmark::DoNotOptimize(update::update_status_snapshot(*service)); });
    }
    running.store(false);
    writers.clear();
    times.report(state);
    state.counters["load1"] = zuno::bench::load_average();
}
BENCHMARK(BM_SnapshotUnderFiftyProgressThreads)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

}  // namespace
