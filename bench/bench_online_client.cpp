// The online client against the loopback HTTPS service, with the compiled hosts paced at zero
// (the limiter is measured on its own in bench_online_text): the first request to a host with
// its TLS handshake, warm 1 KiB GETs on one reused connection, a 1 MiB body, and 50 threads over
// 8 services. p50/p95 in milliseconds with the load average; under load, the longest time of a
// call that takes each of the client's three locks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "percentiles.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/testing/loopback_https_service.hpp"

namespace {

using namespace std::chrono_literals;
using namespace zuno::online;
using nlohmann::json;

// The thread loops index this list modulo a literal 8, so a ninth host would get routes but no
// requests from them. The same index picks an entry of the client's config.services, which must
// therefore hold at least eight.
const char* const kHosts[] = {
    "lrclib.net",       "musicbrainz.org",  "coverartarchive.org",   "ia801.archive.org",
    "www.wikidata.org", "en.wikipedia.org", "commons.wikimedia.org", "upload.wikimedia.org"};

// Started once, on the first call, and kept until the process ends. The proxy variables go first,
// so that requests meant for the loopback ports are not led through a proxy.
zuno::testing::LoopbackHttpsService& service() {
    static zuno::testing::LoopbackHttpsService running = [] {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return zuno::testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

// Every benchmark calls this, since any of them may be the only one selected. The once flag keeps
// the routes from being registered again.
void add_routes() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* host : kHosts) {
            service().route(host, "/1k", json::array({{{"status", 200}, {"body_size", 1024}}}));
        }
        service().route("lrclib.net", "/1m",
                        json::array({{{"status", 200}, {"body_size", 1 << 20}}}));
    });
}

// Each call builds a separate client with connections of its own, which is what lets a benchmark
// choose between a cold and a warm start. All clients share one switch, which stays on.
std::shared_ptr<OnlineClient> unpaced_client() {
    OnlineClientConfig config = online_client_config("Zuno/bench");
    for (OnlineService& entry : config.services) {
        entry.interval = 0s;
        entry.burst = 1;
    }
    test_seam::LoopbackRoutes routes{.ca_file = service().ca_file(), .ports = {}};
    for (const char* host : kHosts) {
        // All eight names lead to the same port; the service tells them apart by the host its
        // routes were registered under.
        routes.ports[host] = service().port();
    }
    static const auto on = std::make_shared<std::atomic<bool>>(true);
    return *test_seam::build_loopback_client(config, on, routes);
}

// Goes straight to send_online_request, with no cached fetch in between, so each call is a real
// request. The default limit of 2 MiB leaves room for the 1 MiB body.
bool fetch(OnlineClient& client, const std::string& url, std::uint64_t max_bytes = 1 << 21) {
    OnlineRequest request;
    request.url = url;
    request.max_bytes = max_bytes;
    return send_online_request(client, request, {}).has_value();
}

void add_load(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load1"] = load[0];
    }
}

void BM_FirstRequestWithHandshake(benchmark::State& state) {
    add_routes();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        // A new client per round has no connection to reuse, so every sample includes connecting
        // and the TLS handshake. Building the client stays outside the timed call.
        auto client = unpaced_client();
        times.time([&] { benchmark::DoNotOptimize(fetch(*client, "https://lrclib.net/1k")); });
    }
    times.report(state);
    add_load(state);
}
BENCHMARK(BM_FirstRequestWithHandshake)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_Warm1KiB(benchmark::State& state) {
    add_routes();
    auto client = unpaced_client();
    fetch(*client, "https://lrclib.net/1k");
    // Read after the first fetch so that its own connection is not counted. If the total is 1 here
    // and still 1 at the end, the counter reports 0.
    const std::uint64_t after_first = client->new_connections();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] { benchmark::DoNotOptimize(fetch(*client, "https://lrclib.net/1k")); });
    }
    times.report(state);
    // 0: every request after the first reused the first one's connection.
    state.counters["new_connections_after_first"] =
        static_cast<double>(client->new_connections() - after_first);
    add_load(state);
}
BENCHMARK(BM_Warm1KiB)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_Warm1MiB(benchmark::State& state) {
    add_routes();
    auto client = unpaced_client();
    // Opens the connection untimed, so the samples hold the transfer of the body and not the
    // handshake.
    fetch(*client, "https://lrclib.net/1m");
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] { benchmark::DoNotOptimize(fetch(*client, "https://lrclib.net/1m")); });
    }
    times.report(state);
    add_load(state);
}
BENCHMARK(BM_Warm1MiB)->Iterations(200)->Unit(benchmark::kMillisecond);

// 50 threads, each going round the 8 services after a warm-up round; beside each request, one call
// of each locked operation is timed (a pause-map lookup of each map and a granted limiter turn).
void BM_FiftyThreadsEightServices(benchmark::State& state) {
    add_routes();
    constexpr int kThreads = 50;
    // 50 threads with 40 requests each give 2,000 request times, and each thread goes round the
    // eight hosts five times.
    constexpr int kRequestsEach = 40;
    for (auto _ : state) {
        auto client = unpaced_client();
        {
            // Warm-up, untimed: the 50 callers together open the connections they will reuse.
            std::vector<std::jthread> warming;
            // Thread t starts at host t % 8, which spreads the callers: with 50 threads, two hosts
            // get seven at the first step and the other six get six. The jthreads join when the
            // vector goes out of scope, so the connection count is read only after all of them
            // have finished.
            for (int t = 0; t < kThreads; ++t) {
                warming.emplace_back([&, t] {
                    for (int i = 0; i < 8; ++i) {
                        fetch(*client, std::string("https://") + kHosts[(t + i) % 8] + "/1k");
                    }
                });
            }
        }
        const std::uint64_t warmed_connections = client->new_connections();
        // This mutex and the totals below are captured by reference, so they are declared outside
        // the block that holds the threads. That block joins every thread at its end, after which
        // the totals can be read without the lock.
        std::mutex merge;
        std::vector<double> request_ms;
        double unreachable_max_us = 0;
        double slowed_max_us = 0;
        double limiter_max_us = 0;
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    // Samples and maxima stay local to the thread until its loop is over. Taking
                    // the shared mutex after each request would make the threads wait for each
                    // other inside the measured load.
                    std::vector<double> own;
                    double unreachable_us = 0, slowed_us = 0, limiter_us = 0;
                    auto micros = [](auto span) {
                        return std::chrono::duration<double, std::micro>(span).count();
                    };
                    for (int i = 0; i < kRequestsEach; ++i) {
                        // Thread 3, for example, begins at index 3 and reaches index 0 at i = 5,
                        // so neighbouring threads ask different hosts at any one step.
                        const std::string host = kHosts[(t + i) % 8];
                        const auto start = std::chrono::steady_clock::now();
                        fetch(*client, "https://" + host + "/1k");
                        own.push_back(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
                        const std::string name(client->config().services[(t + i) % 8].name);
                        auto at = std::chrono::steady_clock::now();
                        // Runs right after this thread's own request, while the others are still
                        // sending, so the time includes any wait for the lock. The answer itself
                        // is not used; DoNotOptimize only keeps the call from being dropped.
                        benchmark::DoNotOptimize(is_service_paused(
                            client->unreachable_until(), name, client->monotonic_clock()));
                        unreachable_us =
                            std::max(unreachable_us, micros(std::chrono::steady_clock::now() - at));
                        at = std::chrono::steady_clock::now();
                        benchmark::DoNotOptimize(is_service_paused(client->slowed_until(), name,
                                                                   client->monotonic_clock()));
                        slowed_us =
                            std::max(slowed_us, micros(std::chrono::steady_clock::now() - at));
                        at = std::chrono::steady_clock::now();
                        // This takes a real turn from the limiter. With the interval at zero there
                        // is no pacing to sit out, which leaves the locking and bookkeeping as the
                        // measured time.
                        benchmark::DoNotOptimize(client->limiter().wait_for_turn(name, {}));
                        limiter_us =
                            std::max(limiter_us, micros(std::chrono::steady_clock::now() - at));
                    }
                    // Taken once per thread, after its last measurement, to fold the local results
                    // into the shared ones.
                    std::lock_guard lock(merge);
                    request_ms.insert(request_ms.end(), own.begin(), own.end());
                    unreachable_max_us = std::max(unreachable_max_us, unreachable_us);
                    slowed_max_us = std::max(slowed_max_us, slowed_us);
                    limiter_max_us = std::max(limiter_max_us, limiter_us);
                });
            }
        }
        zuno::bench::Percentiles times;
        for (const double ms : request_ms) {
            // The samples were measured on the worker threads, so they are handed over as finished
            // values instead of being timed by the Percentiles object.
            times.add_ms(ms);
        }
        times.report(state);
        // The three lock figures are in microseconds and are the single longest call over all
        // threads, not a percentile: one long wait among 2,000 calls would vanish from a p95.
        state.counters["unreachable_lock_call_max_us"] = unreachable_max_us;
        state.counters["slowed_lock_call_max_us"] = slowed_max_us;
        state.counters["limiter_lock_call_max_us"] = limiter_max_us;
        // Counts connections opened after the warm-up. Above 0, some request found no open
        // connection to reuse, and its time includes a handshake.
        state.counters["new_connections_when_warm"] =
            static_cast<double>(client->new_connections() - warmed_connections);
    }
    add_load(state);
}
// One iteration already holds 2,000 requests. The counters are assigned, not added up, so with
// more iterations only the last one's figures would remain.
BENCHMARK(BM_FiftyThreadsEightServices)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
