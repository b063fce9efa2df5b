// The system media controls end to end, in one process: a GDBus client on a private session
// bus calls the player object (PlayPause, Next) of the program's own core, whose listener
// dispatches to the real engine on the sound server (the null sink of scripts/test), with a
// copy of the 100,000-track library (ctest fixture `track_library`) as the library and twelve
// tone files with a stored cover saved into it. 500 requests each; p50/p95/p99 in ms with the
// load average. Goals (p95): PlayPause to the engine's state report <= 50 ms, to
// PropertiesChanged at the client <= 50 ms; Next to the track start <= 80 ms; a track start to
// the Metadata with its cover at the client <= 50 ms; `report_state` on an unchanged report
// <= 2 µs (reported in µs).
#include <benchmark/benchmark.h>
#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine_bench_rig.hpp"
#include "integration/mpris/mpris_controls.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/integration/media_controls/install_media_controls.hpp"
#include "zuno/core/integration/media_controls/media_controls_listener.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/sync_lookups.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno;
namespace mc = core::integration::media_controls;
using Clock = std::chrono::steady_clock;
using bench::ms_between;
// All requests run inside one benchmark iteration, hence Iterations(1) below. The percentiles come
// from the 500 single times, while Google Benchmark's own column shows the whole batch.
constexpr int kRequests = 500;
constexpr int kTones = 12;

// What the engine reported and what the client heard, each with its time.
struct Marks {
    // Guards every field below. The engine's reports and the client connection's thread write
    // them, and the benchmark thread reads them.
    std::mutex mutex;
    std::condition_variable changed;
    // Counts, not flags: a caller notes the count, sends its request and waits for it to grow. An
    // event that lands before the wait begins is then still seen, and an older one is not taken
    // for the answer.
    std::uint64_t state_reports = 0;
    domain::PlaybackStatus status = domain::PlaybackStatus::Stopped;
    Clock::time_point status_at;
    std::uint64_t track_starts = 0;
    Clock::time_point track_at;
    std::uint64_t status_signals = 0;
    Clock::time_point status_signal_at;
    // Counts only Metadata signals that carry a cover address; a description without one leaves it
    // unchanged.
    std::uint64_t covered_metadata = 0;
    Clock::time_point metadata_at;

    // Waits at most five seconds and returns false if the condition still does not hold. The
    // condition runs with the mutex held, so it must not lock it again. The lock is released on
    // return, so callers take it anew to read the times.
    template <class P>
    bool wait(P done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
};

// The engine report handler's two calls into the controls, with the times marked first.
struct MarkingSink : audio::EngineEventSink {
    std::shared_ptr<Marks> marks;
    // Null until the rig is complete and again during teardown; reports that arrive then are
    // marked but not passed on. Atomic because the rig sets it while the engine may be reporting.
    // The rig's own pointer keeps the object alive.
    std::atomic<mc::MediaControlsState*> controls{nullptr};

    void handle_engine_event(const audio::EngineEvent& event) override {
        // Taken before the lock and before the calls into the controls, so neither adds to the
        // measured time.
        const auto now = Clock::now();
        if (const auto* state = std::get_if<audio::engine_events::StateChanged>(&event)) {
            {
                const std::lock_guard lock(marks->mutex);
                // Only a change of status counts. A report that repeats the status, with a new
                // position for instance, must not pass for the answer to a PlayPause.
                if (state->state.status != marks->status) {
                    marks->status = state->state.status;
                    marks->status_at = now;
                    ++marks->state_reports;
                }
            }
            marks->changed.notify_all();
            // Called after the marks lock is released, so the signal that follows can be marked on
            // the client's thread without waiting for this call to end.
            if (auto* c = controls.load()) {
                c->report_state(state->state);
            }
        } else if (const auto* started = std::get_if<audio::engine_events::TrackStarted>(&event)) {
            {
                const std::lock_guard lock(marks->mutex);
                marks->track_at = now;
                ++marks->track_starts;
            }
            marks->changed.notify_all();
            if (auto* c = controls.load()) {
                c->describe_track(started->spec.track_id);
            }
        }
    }
};

// Marks the signals as they arrive on the client connection's own thread.
GDBusMessage* mark_signal(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                          gpointer data) {
    // Everything but an incoming PropertiesChanged passes through untouched. A GDBus filter must
    // return the message to let it travel on; returning null would drop it.
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL ||
        g_strcmp0(g_dbus_message_get_member(message), "PropertiesChanged") != 0) {
        return message;
    }
    const auto now = Clock::now();
    auto& marks = *static_cast<Marks*>(data);
    GVariant* body = g_dbus_message_get_body(message);
    // The signal's body is the interface name, the changed properties and the invalidated names,
    // so child 1 is the dictionary. This call and the lookups return references of their own,
    // released below; the body itself belongs to the message. A lookup gives null when the key is
    // absent, as one signal need not carry both properties.
    GVariant* changed = g_variant_get_child_value(body, 1);
    GVariant* status = g_variant_lookup_value(changed, "PlaybackStatus", nullptr);
    GVariant* metadata = g_variant_lookup_value(changed, "Metadata", nullptr);
    {
        const std::lock_guard lock(marks.mutex);
        if (status != nullptr) {
            ++marks.status_signals;
            marks.status_signal_at = now;
        }
        if (metadata != nullptr) {
            GVariant* art = g_variant_lookup_value(metadata, "mpris:artUrl", nullptr);
            if (art != nullptr) {
                ++marks.covered_metadata;
                marks.metadata_at = now;
                g_variant_unref(art);
            }
        }
    }
    marks.changed.notify_all();
    for (GVariant* v : {status, metadata, changed}) {
        if (v != nullptr) {
            g_variant_unref(v);
        }
    }
    return message;
}

// Holds the private bus, library, engine, player object and client for all benchmarks here. The
// constructor stops at the first step that fails and puts the reason in failure, so later members
// may still be null or empty and the destructor checks for that.
struct MediaRig {
    testing::TempFolder folder;
    std::string failure;
    GTestDBus* bus = nullptr;
    std::shared_ptr<Marks> marks = std::make_shared<Marks>();
    std::shared_ptr<MarkingSink> sink = std::make_shared<MarkingSink>();
    std::optional<store::Store> db;
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
    std::shared_ptr<audio::EngineHandle> engine;
    std::vector<std::int64_t> tones;
    // The bus side: the player object on a thread that runs its main context.
    GMainContext* server_context = nullptr;
    GMainLoop* server_loop = nullptr;
    std::thread server;
    std::shared_ptr<mc::MediaControlsState> controls;
    GDBusConnection* client = nullptr;

    MediaRig() {
        // Set before the engine starts, because the sink uses the pointer at its first report.
        sink->marks = marks;
        // A private bus; it points XDG_RUNTIME_DIR elsewhere, where the sound server is not.
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        // Copied because the pointer from getenv may no longer hold once the environment is
        // changed.
        const std::string kept = runtime_dir != nullptr ? runtime_dir : "";
        bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        // Also points the session bus address at the private bus, so this must come before the
        // server thread asks for the session bus.
        g_test_dbus_up(bus);
        if (runtime_dir != nullptr) {
            setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
        }
        // The order is needed: the engine takes the state that the library step fills, the
        // controls read the volume from the engine, and the client listens before any playback.
        // The chain stops at the first false.
        if (!make_library() || !start_engine() || !start_controls() || !connect_client()) {
            return;
        }
        // Set before the queue starts, so that the first track and the first status already reach
        // the controls.
        sink->controls.store(controls.get());
        const auto links = core::playback::playback_links(*state);
        auto played = core::playback::queue_steps::play_queue_from(host.app(), links, tones, 0,
                                                                   domain::PlaySource{});
        if (!played) {
            failure = "the queue did not start: " + played.error().message();
            return;
        }
        // The benchmarks must begin from a playing engine, so that the first PlayPause has a
        // status to change.
        if (!marks->wait([&] { return marks->status == domain::PlaybackStatus::Playing; })) {
            failure = "the engine did not start playing";
        }
    }
    // Goes from the source of events outward: the sink lets go of the controls, the engine stops,
    // the runtime gets three seconds to end, and the server thread is joined. Only then are the
    // controls, the client and the store's pools released, with the bus last, since the
    // connections use it.
    ~MediaRig() {
        sink->controls.store(nullptr);
        if (engine) {
            audio::stop_system_engine(*engine);
        }
        host.runtime().shutdown(std::chrono::seconds(3));
        if (server_loop != nullptr) {
            g_main_loop_quit(server_loop);
            server.join();
            g_main_loop_unref(server_loop);
        }
        controls.reset();
        state.reset();
        if (client != nullptr) {
            g_object_unref(client);
        }
        if (db) {
            store::close_store_pools(*db);
        }
        g_test_dbus_down(bus);
        g_object_unref(bus);
    }

    bool make_library() {
        const auto config = folder.path() / "config";
        std::filesystem::create_directories(config);
        // The connection stays open through this function, because the covers are written through
        // it after the tones are saved.
        auto writer = bench::copy_track_library(config / "library.db");
        db = bench::open_bench_store(config / "library.db");
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = config;
        folders->local = folder.path() / "data";
        folders->covers = folders->local / "covers";
        std::filesystem::create_directories(folders->covers);
        auto covers = std::make_shared<core::covers::Covers>(folders);
        const auto jpeg = folder.path() / "cover.jpg";
        const auto music = folder.path() / "music";
        std::filesystem::create_directories(music);
        // Needs ffmpeg on the PATH. It makes a single 800 x 800 frame, so the cover goes through
        // the same storing step as an embedded one.
        if (std::system(("ffmpeg -loglevel error -f lavfi -i color=c=teal:s=800x800 -frames:v 1 '" +
                         jpeg.string() + "'")
                            .c_str()) != 0) {
            failure = "ffmpeg could not make the cover";
            return false;
        }
        std::ifstream in(jpeg, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto cover = covers->store_cover_art(bytes.str(), domain::CoverSource::Embedded);
        if (!cover) {
            failure = "the cover was not stored";
            return false;
        }
        auto saved = bench::save_bench_tones(*db, music, kTones, 60);
        if (!saved) {
            failure = saved.error();
            return false;
        }
        tones = std::move(*saved);
        // Every tone gets the cover: a track without it would send no cover address, and the wait
        // for a covered Metadata after a Next would run into its time limit.
        for (const auto id : tones) {
            // The scan's save leaves the cover to the cover step.
            if (!writer.run("UPDATE tracks SET cover_hash = ?1 WHERE id = ?2", cover->hash, id)) {
                failure = "the cover was not set";
                return false;
            }
        }
        state->store = std::make_shared<const store::Store>(*db);
        state->catalog = core::catalog::make_catalog_store(*db);
        state->covers = covers;
        state->folders = folders;
        return true;
    }

    // The sink receives reports from here on, while its controls pointer is still null.
    bool start_engine() {
        auto started = bench::start_bench_engine(host, state, sink);
        if (!started) {
            failure = started.error();
            return false;
        }
        engine = std::move(*started);
        return true;
    }

    // Opens the player object on a thread of its own and waits until that has worked or failed.
    // Requests are then served by that thread's loop while the benchmark thread blocks in its
    // calls.
    bool start_controls() {
        server_context = g_main_context_new();
        server_loop = g_main_loop_new(server_context, FALSE);
        std::promise<bool> opened;
        auto ready = opened.get_future();
        // The promise is captured by reference and lives in this function's frame, which lasts
        // because ready.get() below waits for the value.
        server = std::thread([this, &opened] {
            // GDBus delivers an object's calls to the context that was the thread's default when
            // it was registered, so the push must come before the controls are opened.
            g_main_context_push_thread_default(server_context);
            GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
            auto queue = mc::make_media_request_queue();
            auto* runtime = &host.runtime();
            mc::start_media_controls_listener(std::move(queue.receiver), host.app(),
                                              [runtime](std::function<void()> task) {
                                                  return runtime->blocking().post(std::move(task));
                                              });
            core::integration::mpris::MprisOptions options;
            options.bus_name = "org.mpris.MediaPlayer2.zuno";
            // Reads through the rig's engine pointer, so the engine must have started before this
            // and must outlast the player object's calls.
            options.read_volume = [this] { return audio::engine_state_snapshot(*engine).volume; };
            options.now_ms = [] { return audio::monotonic_ms(); };
            auto made = core::integration::mpris::open_mpris_controls(
                connection, std::move(queue.sender), std::move(options));
            if (made) {
                controls = mc::install_media_controls(*state, std::move(*made));
            }
            // Set after controls is assigned, so the waiting thread sees the pointer, and before
            // the loop, which does not return until the destructor quits it.
            opened.set_value(made.has_value());
            g_main_loop_run(server_loop);
            g_main_context_pop_thread_default(server_context);
            g_object_unref(connection);
        });
        if (!ready.get()) {
            failure = "the player object did not open";
            return false;
        }
        return true;
    }

    bool connect_client() {
        // Opens a connection of its own by address. g_bus_get_sync would hand back the process's
        // shared session connection, the one the player object uses, and client and server would
        // then be the same peer.
        client = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (client == nullptr) {
            failure = "the client did not connect";
            return false;
        }
        // Added before the match rule, so no signal can arrive unmarked. The marks pass as a raw
        // pointer without a release function; the rig keeps them alive.
        g_dbus_connection_add_filter(client, &mark_signal, marks.get(), nullptr);
        // Signals reach a connection only for the rules it added.
        GVariant* added = g_dbus_connection_call_sync(
            client, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "AddMatch",
            g_variant_new("(s)",
                          "type='signal',interface='org.freedesktop.DBus.Properties',"
                          "path='/org/mpris/MediaPlayer2'"),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (added == nullptr) {
            failure = "the client's match rule was refused";
            return false;
        }
        g_variant_unref(added);
        return true;
    }

    // Blocks until the player object replies. An error reply is dropped here and shows up as a
    // wait that times out. The blocking does not shift the figures, as the marks are stamped on
    // other threads.
    void call(const char* method) {
        GVariant* reply = g_dbus_connection_call_sync(
            client, "org.mpris.MediaPlayer2.zuno", "/org/mpris/MediaPlayer2",
            "org.mpris.MediaPlayer2.Player", method, nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
    }
};

MediaRig* rig(benchmark::State& state) {
    // Asked before the static is built, since the rig can't start its engine without a sound
    // server.
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return nullptr;
    }
    // Built once. If the setup failed, every later benchmark skips with the same reason and does
    // not try again.
    static MediaRig made;
    if (!made.failure.empty()) {
        state.SkipWithError(made.failure.c_str());
        return nullptr;
    }
    return &made;
}

std::string failure_text;

// Every request flips the status once, so each gives one state report and one signal. The even
// number of requests leaves the engine playing again for the benchmarks that follow.
void BM_PlayPause(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    bench::LoadPercentiles report_times;
    bench::Percentiles signal_times;
    auto& m = *r->marks;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            std::uint64_t reports = 0;
            std::uint64_t signals = 0;
            {
                // The counts are noted before the request goes out; taken afterwards, they could
                // already include its effect and the wait would never end in time.
                const std::lock_guard lock(m.mutex);
                reports = m.state_reports;
                signals = m.status_signals;
            }
            const auto sent = Clock::now();
            r->call("PlayPause");
            if (!m.wait([&] { return m.state_reports > reports && m.status_signals > signals; })) {
                state.SkipWithError("a PlayPause was not reported");
                return;
            }
            const std::lock_guard lock(m.mutex);
            // Both times start at the sending, so the signal's figure includes the engine's part.
            // The prefix below keeps its counters apart from those of the report.
            report_times.add_ms(ms_between(sent, m.status_at));
            signal_times.add_ms(ms_between(sent, m.status_signal_at));
        }
    }
    report_times.report(state);
    signal_times.report(state, "signal_");
}
BENCHMARK(BM_PlayPause)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NextAndItsMetadata(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    bench::LoadPercentiles start_times;
    bench::Percentiles metadata_times;
    auto& m = *r->marks;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            std::uint64_t starts = 0;
            std::uint64_t covered = 0;
            {
                const std::lock_guard lock(m.mutex);
                starts = m.track_starts;
                covered = m.covered_metadata;
            }
            const auto sent = Clock::now();
            r->call("Next");
            // Waits for a new track start and a new covered Metadata; a description without a
            // cover does not end it.
            if (!m.wait([&] { return m.track_starts > starts && m.covered_metadata > covered; })) {
                const std::lock_guard lock(m.mutex);
                // The differences show which half is missing: starts 1 and covered 0 means that
                // the track began but no Metadata with a cover came.
                failure_text = "a Next gave no track start with a covered description (starts " +
                               std::to_string(m.track_starts - starts) + ", covered " +
                               std::to_string(m.covered_metadata - covered) + ")";
                state.SkipWithError(failure_text.c_str());
                return;
            }
            const std::lock_guard lock(m.mutex);
            start_times.add_ms(ms_between(sent, m.track_at));
            // Measured from the track start, not from the request. If the track starts 30 ms after
            // the sending and the Metadata arrives at 42 ms, the samples are 30 and 12.
            metadata_times.add_ms(ms_between(m.track_at, m.metadata_at));
        }
    }
    start_times.report(state);
    metadata_times.report(state, "metadata_");
}
BENCHMARK(BM_NextAndItsMetadata)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UnchangedReport(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    audio::EngineState report = audio::engine_state_snapshot(*r->engine);
    // The first call may have something to publish, so it is left out and the timed calls repeat a
    // report already known.
    r->controls->report_state(report);  // published once
    std::vector<double> us;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            // Each call is timed alone, so every sample also holds the cost of reading the clock.
            const auto start = Clock::now();
            r->controls->report_state(report);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::sort(us.begin(), us.end());
    // Indexes into the sorted times: with 500 samples the p50 is element 250 and the p95 element
    // 475, which leaves 24 larger ones.
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["load"] = bench::load_average();
}
BENCHMARK(BM_UnchangedReport)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
