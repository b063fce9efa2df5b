// The online response cache on a real library.db in a temporary folder, against the loopback
// HTTPS service: a cached fetch of a 100 KiB answer served from the table (a hit), a miss timed
// to the point of sending (the cache read) and whole (read, request, write) beside the plain
// warm request of the same run, online_status over a 64 MiB cache, and the start's purge and
// trim of 70 MiB. p50/p95 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "percentiles.hpp"
#include "zuno/core/commands/online/online_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/purge_online_cache.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/store/online_cache.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;
using namespace zuno;
using nlohmann::json;

constexpr std::int64_t kMiB = 1'048'576;
// Used both for storing an entry and as the two lifetimes of each cached fetch. Thirty days is far
// beyond the length of a run, so nothing stored during a benchmark can expire before it is read.
const online::Duration kLife = std::chrono::hours(24 * 30);

// One HTTPS service for the whole process, started by the first call and shared by every benchmark
// here. The proxy variables are cleared before it starts, and a client needs its port and
// certificate first, so no client is built while they are still set; a client that honours them
// would send loopback requests to a proxy.
testing::LoopbackHttpsService& service() {
    static testing::LoopbackHttpsService running = [] {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

void add_load(benchmark::State& state) {
    double load[1] = {0};
    // getloadavg returns how many samples it filled in, or -1, so on failure the counter is left
    // out rather than reported as 0.
    if (getloadavg(load, 1) == 1) {
        state.counters["load1"] = load[0];
    }
}

// A library.db of its own, removed with the object.
struct CacheDatabase {
    // Declared before the store because members are destroyed in reverse order: the destructor
    // body closes the pools first, and the folder with the database file goes last.
    testing::TempFolder folder;
    store::Store store;
    // If opening fails the constructor throws, so the destructor body never runs and no pools are
    // closed; the folder member is still destroyed.
    CacheDatabase() {
        auto opened = store::open_store(folder.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
    }
    ~CacheDatabase() { store::close_store_pools(store); }
    // `count` entries of `size` bytes, dated from now backwards, fresh for a day.
    void fill(std::int64_t count, std::int64_t size) {
        // Writes through a second connection to the same file, so it relies on the constructor
        // having opened the store and thereby made the online_cache table.
        testing::SqlFile sql(folder.path() / "library.db");
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        // The recursion counts i from 0 to count - 1, one row each, in a single statement. With
        // count 3 the keys are k000000, k000001 and k000002, fetched now, 1 ms ago and 2 ms ago.
        // The seed row is always produced, so a count of 0 would still insert one entry.
        sql.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(count - 1) +
                 ") INSERT INTO online_cache (key, value, fetched_at, ttl_s) SELECT "
                 "printf('k%06d', i), zeroblob(" +
                 std::to_string(size) + "), " + std::to_string(now) + " - i, 86400 FROM n");
    }
};

std::shared_ptr<online::OnlineClient> cached_client(const store::Store& store) {
    online::OnlineClientConfig config = online::online_client_config("Zuno/bench");
    for (online::OnlineService& entry : config.services) {
        // With no interval between turns, the limiter adds no waiting to the measured times.
        entry.interval = 0s;
        entry.burst = 1;
    }
    online::test_seam::LoopbackRoutes routes{.ca_file = service().ca_file(), .ports = {}};
    // The only host with a loopback port here, so the benchmarks keep to lrclib.net addresses.
    routes.ports["lrclib.net"] = service().port();
    static const auto on = std::make_shared<std::atomic<bool>>(true);
    return *online::test_seam::build_loopback_client(
        config, on, routes, nullptr,
        online::OnlineClientStorage{core::online::make_store_response_cache(store), nullptr});
}

online::OnlineRequest request_of(const std::string& url) {
    online::OnlineRequest request;
    request.url = url;
    // 2 MiB, well above the 1 KiB and 100 KiB answers used here, so the size limit plays no part.
    request.max_bytes = 1 << 21;
    return request;
}

// The body check handed to fetch_json_cached. It accepts everything because the bodies are filler,
// such as 100 KiB of the letter a.
bool any_body(std::string_view) {
    return true;
}

void BM_CachedHit100KiB(benchmark::State& state) {
    CacheDatabase db;
    auto client = cached_client(db.store);
    const std::string body(100 * 1024, 'a');
    // Stored under the very key the timed fetch asks for. The request's address has no route on
    // the service, so only the table can give the answer; a "sockets" count above 0 would show
    // that a call went out after all.
    online::cache_put(*client, "lrclib:get:hit", &body, kLife);
    const auto request = request_of("https://lrclib.net/never-asked");
    bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            benchmark::DoNotOptimize(online::fetch_json_cached(*client, request, "lrclib:get:hit",
                                                               kLife, kLife, &any_body));
        });
    }
    times.report(state);
    state.counters["sockets"] = static_cast<double>(client->opened_sockets());
    add_load(state);
}
BENCHMARK(BM_CachedHit100KiB)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Each round: a plain warm GET of 1 KiB, then the cached fetch of a new key (a miss: the read,
// the same GET, the write), then the cache read of a missing key alone.
void BM_MissOverWarmRequest(benchmark::State& state) {
    service().route("lrclib.net", "/1k", json::array({{{"status", 200}, {"body_size", 1024}}}));
    CacheDatabase db;
    auto client = cached_client(db.store);
    const auto request = request_of("https://lrclib.net/1k");
    // Untimed: it opens the connection and pays for the TLS handshake, which would otherwise land
    // in the first "warm" sample.
    online::send_online_request(*client, request, {});
    bench::Percentiles warm;
    bench::Percentiles miss;
    bench::Percentiles to_send;
    std::int64_t n = 0;
    for (auto _ : state) {
        warm.time(
            [&] { benchmark::DoNotOptimize(online::send_online_request(*client, request, {})); });
        // The counter gives lrclib:get:1, lrclib:get:2 and so on, keys the new database has never
        // held. A fixed key would miss once and then be a hit from the second round on.
        const std::string key = "lrclib:get:" + std::to_string(++n);
        miss.time([&] {
            benchmark::DoNotOptimize(
                online::fetch_json_cached(*client, request, key, kLife, kLife, &any_body));
        });
        to_send.time(
            [&] { benchmark::DoNotOptimize(online::cache_get(*client, "lrclib:get:absent")); });
    }
    // The prefixes keep the three sets of percentiles apart in one result row. Taking warm and
    // to_send away from miss leaves roughly the cost of the cache write.
    warm.report(state, "warm_");
    miss.report(state, "miss_");
    to_send.report(state, "to_send_");
    add_load(state);
}
BENCHMARK(BM_MissOverWarmRequest)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_OnlineStatus64MiB(benchmark::State& state) {
    CacheDatabase db;
    // 656 entries of 102,401 bytes are 67,175,056 bytes, just over 64 MiB (67,108,864); 655 would
    // fall short.
    db.fill(656, 100 * 1024 + 1);
    core::ipc::HeadlessHost host;
    auto app_state = std::make_shared<core::ipc::AppState>();
    app_state->settings = std::make_shared<core::SettingsService>(db.store, domain::Settings{});
    // The settings service has to be set on the state before this, since the context is given that
    // same pointer.
    app_state->online = std::make_shared<core::online::OnlineContext>(
        std::make_shared<std::atomic<bool>>(false), db.store, app_state->settings,
        app_state->safe_mode, cached_client(db.store));
    host.app().states().manage(app_state);
    core::ipc::register_online_commands(host.router(), host.runtime().blocking());
    bench::Percentiles times;
    bool ok = true;
    for (auto _ : state) {
        // The && stops calling after the first failure, so later samples would time almost
        // nothing. The percentiles count only when "answered" is 1.
        times.time([&] { ok = ok && host.invoke("online_status").resolved(); });
    }
    times.report(state);
    state.counters["answered"] = ok ? 1 : 0;
    add_load(state);
    // Stops the runtime while the database is still open; db is destroyed only when the function
    // returns.
    host.runtime().shutdown(std::chrono::seconds(5));
}
BENCHMARK(BM_OnlineStatus64MiB)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_PurgeAndTrim70MiB(benchmark::State& state) {
    bench::Percentiles times;
    for (auto _ : state) {
        // Each round needs a newly filled database, because the purge removes what it is there to
        // measure. Filling it is kept out of the benchmark's own clock as well as out of the
        // percentiles.
        state.PauseTiming();
        CacheDatabase db;
        // 717 entries of 102,401 bytes are 73,421,517 bytes, just over 70 MiB (73,400,320). The
        // oldest is dated under a second back with a day to live, so what is removed goes because
        // of the total size, not age.
        db.fill(717, 100 * 1024 + 1);
        core::online::OnlineContext context(std::make_shared<std::atomic<bool>>(false), db.store,
                                            nullptr, nullptr, cached_client(db.store));
        state.ResumeTiming();
        std::int64_t removed = 0;
        times.time([&] { removed = core::online::purge_online_cache(context); });
        // Overwritten each round, so the result shows the count of the last one.
        state.counters["removed"] = static_cast<double>(removed);
    }
    times.report(state);
    add_load(state);
}
BENCHMARK(BM_PurgeAndTrim70MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
