// Background enrichment under playback: the program's parts (the headless host with the browse
// and playback commands, the real engine on the sound server's null sink, the store, the online
// context, the match runner and the enrichment worker of the services stage) play a FLAC tone
// while the worker enriches a library of 10,000 tracks with their albums and artists against the
// loopback HTTPS service, `backgroundIdleOnly` off. The pause after each lookup and the services'
// pacing are cut to zero, the harder load. A client sends a steady mix of `tracks_page`,
// `get_audio_state` and `tracks_by_ids` throughout.
//
// First playback alone (with the same client), then playback with the worker until no feature
// has anything left or the time cap is reached. Reported for each: the process's CPU time over
// wall time (getrusage), IPC p50/p95, the output's underruns; then the time to enrich all, the
// lookups per feature and what is left. Goals: the worker adds under 5 % of one core to
// playback alone, IPC p95 under 5 ms, no more underruns than playback alone. The program itself
// never links the loopback seam, so its parts are put together here as the services stage does.
// ZUNO_ENRICH_BENCH_CAP_S sets the cap (default 900 s); ZUNO_ENRICH_BENCH_PACED=1 keeps the
// real pause and pacing instead (the ten-minute run: set the cap to 600).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine_bench_rig.hpp"
#include "enrich_bench_settings.hpp"
#include "lib/sqlite/connection.hpp"
#include "output_shared.hpp"
#include "percentiles.hpp"
#include "zuno/core/audio/is_playing_probe.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/commands/playback/playback_commands.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/enrich/enrich_shared.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"
#include "zuno/core/enrich/program_enrich_host.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/client/wall_clock.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using namespace zuno;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace enrich = zuno::core::enrich;

// Shorter than the default cap of 900 s, so a long busy phase outlasts the tone and keep_playing
// has to start it again.
constexpr int kToneSeconds = 600;
// At one call every 20 ms this allows at most about 1,500 calls, some 500 of each command.
constexpr auto kAloneSpan = std::chrono::seconds(30);
constexpr auto kInvokeEvery = std::chrono::milliseconds(20);

// The 10,000 tracks are also assumed by IpcMix::one, whose page offsets and track ids are computed
// for that many; change them together.
testing::LibraryShape enrich_shape() {
    testing::LibraryShape shape;
    shape.tracks = 10'000;
    shape.artists = 800;
    shape.albums = 1'000;
    shape.words = 3'000;
    shape.play_events = 2'000;
    shape.genres = 20;
    return shape;
}

// Only the exact text "1" counts as set; an unset variable, an empty one or "true" all give false.
bool env_flag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

// Text that is not a number becomes 0 through atoi, and the busy phase then ends before its first
// call.
std::chrono::seconds cap() {
    const char* value = std::getenv("ZUNO_ENRICH_BENCH_CAP_S");
    return std::chrono::seconds(value != nullptr ? std::atoi(value) : 900);
}

// User plus system time of all threads of this process since it started, so only the difference
// between two readings means anything. Child processes are not included.
double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The program's parts over a copy of the 10,000-track library, every artist with its own
// MusicBrainz id, every album's tracks with a release id and no cover, no lyrics, no matches;
// the loopback service answers every recording search with no recording, and nothing else
// (404: no artist, no listing, no lyrics).
struct EnrichPlaybackRig {
    // Members are destroyed in reverse order, so the folder, declared first, is removed last,
    // after everything that has files in it.
    testing::TempFolder folder{"zuno-bench-enrich-playback"};
    testing::LoopbackHttpsService service{ZUNO_SOURCE_DIR_PATH};
    std::optional<store::Store> db;
    core::ipc::HeadlessHost host{core::runtime::RuntimeOptions{.async_threads = 2, .blocking = {}}};
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
    std::shared_ptr<audio::EngineHandle> engine;
    std::shared_ptr<enrich::EnrichShared> shared;
    std::int64_t tone_id = 0;
    // Empty when the rig is ready. The constructor returns at the first step that fails and leaves
    // its message here, with later members still null, so callers must check this before they use
    // the rig.
    std::string failure;

    EnrichPlaybackRig() {
        const auto library = folder.path() / "library.db";
        std::filesystem::copy_file(testing::track_library_path(std::nullopt, enrich_shape()),
                                   library);
        {
            // The block closes this connection before the store opens the same file.
            auto sql = store::sqlite::Connection::open(library.string(),
                                                       store::sqlite::OpenMode::ReadWrite);
            // The ids are made from the row ids: artist 255 gets
            // 000000ff-0000-4000-8000-000000000003. Releases end in 2 and artists in 3, so the two
            // kinds never coincide, and all tracks of one album share a release id. Clearing the
            // tried tables keeps the worker from taking items as already attempted.
            if (!sql || !sql->exec("UPDATE artists SET mb_artist_id = printf("
                                   "'%08x-0000-4000-8000-%012x', id, 3);"
                                   "UPDATE tracks SET mb_release_id = printf("
                                   "'%08x-0000-4000-8000-%012x', album_id, 2) WHERE album_id IS "
                                   "NOT NULL; UPDATE albums SET cover_hash = NULL;"
                                   "DELETE FROM lyrics; DELETE FROM online_matches;"
                                   "DELETE FROM online_match_tried; DELETE FROM enrich_tried")) {
                failure = "the library could not be prepared";
                return;
            }
        }
        auto opened = store::open_store(library);
        if (!opened) {
            failure = "library.db did not open";
            return;
        }
        db = opened->store;
        // Saved after the SQL above, so the tone's track does not get a made-up release id.
        auto tones = bench::save_bench_tones(*db, folder.path() / "music", 1, kToneSeconds);
        if (!tones) {
            failure = tones.error();
            return;
        }
        tone_id = tones->front();
        const auto catalog = core::catalog::make_catalog_store(*db);
        // The catalog is in the state before the engine start receives that state and before any
        // command can run. The worker is given the same catalog object.
        state->catalog = catalog;
        auto started = bench::start_bench_engine(host, state, std::make_shared<NoReports>());
        if (!started) {
            failure = started.error();
            return;
        }
        engine = *started;
        // IpcMix and keep_playing call these commands by name through the host, so both groups
        // must be registered before the first phase.
        core::catalog::register_browse_commands(host.router());
        core::ipc::register_playback_commands(host.router());
        // This only puts the worker's parts together. It does not run until spawn_enrich_task,
        // which is what leaves the first phase with playback alone.
        if (!build_worker(catalog)) {
            return;
        }
        // The body is JSON text inside the JSON answer, hence the dump(): a successful reply whose
        // recordings list is empty.
        const json no_recording{{"status", 200},
                                {"body", json{{"count", 0}, {"recordings", json::array()}}.dump()},
                                {"headers", json::array()}};
        service.route("musicbrainz.org", "/ws/2/recording", json::array({no_recording}));
    }

    // Also runs for a rig that failed half way, so each part is checked first. The order matters:
    // the worker ends before the engine and the runtime it uses, and the store's pools close last,
    // once the state and the worker's parts have been released.
    ~EnrichPlaybackRig() {
        if (shared) {
            // Stopping only asks, so the wait follows, for at most 5 s. After a full run the
            // benchmark has already asked once, and this is a second request.
            enrich::stop_enrich_worker(*shared);
            (void)enrich::wait_enrich_worker_ended(*shared, std::chrono::seconds(5));
        }
        if (engine) {
            audio::stop_system_engine(*engine);
        }
        host.runtime().shutdown(std::chrono::seconds(3));
        state.reset();
        shared.reset();
        if (db) {
            store::close_store_pools(*db);
        }
    }

    // Drops every engine report, so the CPU figures hold playback itself without the work of a
    // report handler.
    class NoReports final : public audio::EngineEventSink {
      public:
        void handle_engine_event(const audio::EngineEvent&) override {}
    };

    // Wires the worker by hand around a loopback client. On failure it fills `failure` and returns
    // false, leaving `shared` null, which the destructor allows for.
    bool build_worker(const std::shared_ptr<core::catalog::CatalogStore>& catalog) {
        const bool paced = env_flag("ZUNO_ENRICH_BENCH_PACED");
        auto initial = zuno::bench::every_enrichment_on();
        initial.online.background_idle_only = false;
        auto settings = std::make_shared<core::SettingsService>(*db, initial);
        auto safe_mode = std::make_shared<std::atomic<bool>>(false);
        // One flag object goes to both the client and the online context, so a change made through
        // either is seen by both.
        auto gate = std::make_shared<std::atomic<bool>>(true);

        auto config = online::online_client_config("Zuno/bench");
        if (!paced) {
            for (auto& service_pace : config.services) {
                service_pace.interval = std::chrono::milliseconds(0);
                service_pace.burst = 1000;
            }
        }
        // Stands outside the paced check, so in both modes a failed request is not repeated and
        // counts once.
        config.max_retries = 0;
        // The client needs the service's own CA file to accept its certificate. All five host
        // names lead to the same port; the service tells them apart by host, which is why route()
        // takes a host name beside the path.
        online::test_seam::LoopbackRoutes routes{.ca_file = service.ca_file(), .ports = {}};
        for (const char* name : {"lrclib.net", "musicbrainz.org", "coverartarchive.org",
                                 "www.wikidata.org", "en.wikipedia.org"}) {
            routes.ports[name] = service.port();
        }
        // The response cache sits on the same copied library.db, so its writes go to the database
        // that the client's commands are reading.
        online::OnlineClientStorage storage{core::online::make_store_response_cache(*db),
                                            std::make_shared<online::SystemClock>()};
        auto client = online::test_seam::build_loopback_client(config, gate, routes, nullptr,
                                                               std::move(storage));
        if (!client) {
            failure = "the loopback client was not built";
            return false;
        }
        auto context =
            std::make_shared<core::online::OnlineContext>(gate, *db, settings, safe_mode, *client);
        // Every folder lies in the temporary one, so covers and logs of a run never reach the
        // user's own folders.
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->local = folder.path() / "local";
        folders->covers = folders->local / "covers";
        folders->config = folder.path() / "config";
        folders->logs = folder.path() / "logs";
        for (const auto& made : {folders->local, folders->covers, folders->config, folders->logs})
            std::filesystem::create_directories(made);

        enrich::EnrichStepParts parts;
        parts.online = context;
        parts.match_runner = std::make_shared<core::mb_match::MatchRunner>(
            context, core::mb_match::MatchRunner::Options{});
        parts.catalog = catalog;
        // The cover task and `parts.blocking` hold plain pointers to the host's blocking pool. The
        // host must outlive the worker, and the destructor therefore waits for the worker before
        // it shuts the runtime down.
        parts.cover_task = core::cover_online::CoverTask{
            &host.runtime().blocking(), std::make_shared<core::covers::Covers>(folders)};
        parts.blocking = &host.runtime().blocking();
        auto worker_host = std::make_shared<enrich::ProgramEnrichHost>(
            settings, safe_mode, core::audio::is_playing_probe(engine), std::move(parts));
        enrich::EnrichTimings timings;
        // Zero in the paced mode too, so the busy phase does not begin with a stretch in which the
        // worker only waits.
        timings.start_delay = std::chrono::milliseconds(0);
        if (!paced) {
            timings.pause_after_lookup = std::chrono::milliseconds(0);
            timings.rate_limited_pause = std::chrono::milliseconds(0);
        }
        shared = std::make_shared<enrich::EnrichShared>(
            worker_host, std::make_shared<core::runtime::SteadyClock>(), timings);
        return true;
    }

    // A running total since the engine started; measure() takes the difference. Needs a started
    // engine, as playing() does.
    std::uint64_t underruns() const { return engine->shared->output->underruns.load(); }

    bool playing() const { return core::audio::is_playing_probe(engine)(); }

    // Plays the tone again whenever it has ended (a start takes a moment to show as playing).
    void keep_playing() {
        // After a play_track the tone gets 2 s to show as playing before another is sent, since a
        // second start in between would restart it. The result is ignored: if the command fails,
        // the next try comes after those 2 s. These calls are not part of the IPC times.
        const auto now = Clock::now();
        if (!playing() && now - last_play > std::chrono::seconds(2)) {
            last_play = now;
            (void)host.invoke("play_track", json{{"trackId", tone_id}});
        }
    }
    // Starts at the clock's epoch, so the first call plays at once. It belongs to the rig and not
    // to IpcMix, so the limit carries over from one phase to the next.
    Clock::time_point last_play{};
};

// The client's steady mix, one call every 20 ms in turn, each timed.
struct IpcMix {
    explicit IpcMix(EnrichPlaybackRig& to) : rig(to) {}

    EnrichPlaybackRig& rig;
    bench::Percentiles times;
    std::array<bench::Percentiles, 3> by_command;  // tracks_page, get_audio_state, tracks_by_ids
    std::size_t calls = 0;
    std::size_t failed = 0;

    // Sends the next command in turn, chosen by `calls` modulo 3. The arguments are built before
    // the clock starts, so only the invoke is timed.
    void one() {
        json args;
        const char* command = nullptr;
        switch (calls % 3) {
            case 0:
                command = "tracks_page";
                // The offset jumps through the library so that the pages differ: call 300 gives
                // 300 * 37 = 11,100, modulo 9,800 = 1,300. It stays below 9,800, so offset and
                // limit together stay within 10,000 rows.
                args = {{"args",
                         {{"filter",
                           {{"liked", false},
                            {"lossless", false},
                            {"labelIds", json::array()},
                            {"missing", "hide"}}},
                          {"sort", "title"},
                          {"dir", "asc"},
                          {"offset", static_cast<int>((calls * 37) % 9'800)},
                          {"limit", 100}}}};
                break;
            case 1:
                command = "get_audio_state";
                args = json::object();
                break;
            default: {
                command = "tracks_by_ids";
                json ids = json::array();
                // Fifty ids from 1 to 10,000, spread by steps of 197: call 2 asks for 263, 460,
                // 657 and so on. Fifty steps make 9,850, less than 10,000, so no id comes twice in
                // one call.
                for (int i = 0; i < 50; ++i)
                    ids.push_back(static_cast<std::int64_t>((calls * 131 + i * 197) % 10'000) + 1);
                args = {{"ids", ids}};
                break;
            }
        }
        // Taken before `calls` is raised, so that the sample lands under the command just chosen.
        const std::size_t kind = calls % 3;
        ++calls;
        const auto start = Clock::now();
        const auto outcome = rig.host.invoke(command, args);
        const double ms = bench::ms_between(start, Clock::now());
        times.add_ms(ms);
        by_command[kind].add_ms(ms);
        // A refused call is counted here, but its time has already gone into the percentiles.
        if (!outcome.resolved())
            ++failed;
    }

    // Calls at a steady rate until `done` says so, keeping the tone playing.
    template <class Done>
    void run(Done&& done) {
        // Calls follow a fixed timetable and not the end of the previous call. One that takes 5 ms
        // is followed by 15 ms of sleep; after one of 50 ms, sleep_until returns at once and calls
        // run back to back until the timetable is caught up.
        auto next = Clock::now();
        // `done` is asked on this same thread between calls. A slow check delays the next call but
        // does not enter its time.
        while (!done()) {
            rig.keep_playing();
            one();
            next += kInvokeEvery;
            std::this_thread::sleep_until(next);
        }
    }
};

struct PhaseFigures {
    double cpu_share = 0;  // of one core
    double seconds = 0;
    std::uint64_t underruns = 0;
};

// Runs the body between two readings of the running totals. With 1.5 s of CPU time over 30 s the
// share is 0.05, or 5 % of one core; several busy threads can bring it above 1.
template <class Body>
PhaseFigures measure(EnrichPlaybackRig& rig, Body&& body) {
    const double cpu_before = cpu_seconds();
    const auto underruns_before = rig.underruns();
    const auto start = Clock::now();
    body();
    PhaseFigures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.cpu_share = (cpu_seconds() - cpu_before) / figures.seconds;
    figures.underruns = rig.underruns() - underruns_before;
    return figures;
}

// The counts are unsigned, so the sum is 0 only when every feature has nothing left.
std::uint64_t left_in_all(const domain::EnrichStatusDto& status) {
    std::uint64_t left = 0;
    for (const auto& feature : status.features)
        left += feature.left;
    return left;
}

void BM_EnrichDuringPlayback(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return;
    }
    // Requests to the loopback ports must not be sent through a proxy set in the environment, so
    // the variables go before the rig builds its client.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    EnrichPlaybackRig rig;
    if (!rig.failure.empty()) {
        state.SkipWithError(rig.failure.c_str());
        return;
    }
    for (auto _ : state) {
        // Nothing has played yet: the first turn of this run starts the tone, so the phase alone
        // includes that start.
        IpcMix alone_mix{rig};
        const auto alone = measure(rig, [&] {
            const auto until = Clock::now() + kAloneSpan;
            alone_mix.run([&] { return Clock::now() >= until; });
        });

        IpcMix busy_mix{rig};
        // Alone had to be measured before this, as the worker stays active from here until it is
        // stopped.
        enrich::spawn_enrich_task(rig.shared);
        const auto started = Clock::now();
        // Stays empty when the cap ends the phase first, and is then reported as -1.
        std::optional<double> all_done_s;
        // The first check comes at once, later ones 5 s apart to keep the counting out of the CPU
        // share as far as possible. The time to enrich all can thus be about 5 s longer than the
        // work took.
        auto next_check = started;
        const auto busy = measure(rig, [&] {
            const auto until = started + cap();
            busy_mix.run([&] {
                const auto now = Clock::now();
                if (now >= until)
                    return true;
                if (now < next_check)
                    return false;
                next_check = now + std::chrono::seconds(5);
                auto status =
                    enrich::read_enrich_status(*rig.shared, &rig.host.runtime().blocking());
                // A status that could not be read counts as not finished, and the next check tries
                // again.
                if (status && left_in_all(*status) == 0) {
                    all_done_s = std::chrono::duration<double>(now - started).count();
                    return true;
                }
                return false;
            });
        });
        // After a capped phase the worker is still busy here. This call does not wait for it; the
        // rig's destructor does.
        enrich::stop_enrich_worker(*rig.shared);

        state.counters["alone_cpu_pct"] = alone.cpu_share * 100.0;
        state.counters["busy_cpu_pct"] = busy.cpu_share * 100.0;
        // A difference in points of one core: 6 % alone and 9 % with the worker give 3, against
        // the goal of under 5.
        state.counters["added_cpu_pct"] = (busy.cpu_share - alone.cpu_share) * 100.0;
        state.counters["alone_underruns"] = static_cast<double>(alone.underruns);
        state.counters["busy_underruns"] = static_cast<double>(busy.underruns);
        alone_mix.times.report(state, "alone_ipc_");
        busy_mix.times.report(state, "busy_ipc_");
        // The order must match the command numbers in IpcMix::one, since the index alone links a
        // name to its samples.
        static const char* const kCommands[] = {"page_", "audio_", "by_ids_"};
        for (std::size_t i = 0; i < 3; ++i) {
            alone_mix.by_command[i].report(state, std::string("alone_") + kCommands[i]);
            busy_mix.by_command[i].report(state, std::string("busy_") + kCommands[i]);
        }
        state.counters["ipc_failed"] = static_cast<double>(alone_mix.failed + busy_mix.failed);
        state.counters["busy_s"] = busy.seconds;
        state.counters["enrich_all_s"] = all_done_s.value_or(-1.0);
        state.counters["load"] = bench::load_average();
        // Read afresh for the figures per feature; if this fails, those counters are simply left
        // out.
        if (auto status = enrich::read_enrich_status(*rig.shared, &rig.host.runtime().blocking())) {
            // Names are given by position, so they must keep the order in which the status lists
            // its features. The loop's bound of 4 protects this array should the status hold more.
            static const char* const kNames[] = {"matching", "artist_info", "covers", "lyrics"};
            for (std::size_t i = 0; i < status->features.size() && i < 4; ++i) {
                const auto& feature = status->features[i];
                const std::string name = kNames[i];
                // Lookups that came to an answer, whether or not it held anything: 40 found and 60
                // with nothing make 100. Failed ones are reported apart.
                state.counters[name + "_looked"] = feature.found + feature.nothing;
                state.counters[name + "_failed"] = feature.failed;
                state.counters[name + "_left"] = feature.left;
            }
        }
    }
}
// One pass only, because the worker uses up the library's open items and a second would find them
// already tried. Real time is used because this thread mostly sleeps between calls.
BENCHMARK(BM_EnrichDuringPlayback)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
