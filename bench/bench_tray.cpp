// The tray end to end, in one process: a stand-in panel (the status-notifier watcher of
// tests/support) on a private session bus, the program's status-notifier item with its menu on
// this thread's main context, a panel client connection that clicks rows and hears the menu's
// signals, the real engine on the sound server (the null sink of scripts/test), and a copy of
// the 100,000-track library (ctest fixture `track_library`) with two tone files saved into it.
// 500 events each; p50/p95/p99 in ms with the load average. Goals (p95): a menu "clicked" on
// play/pause to the engine's state report <= 50 ms; a track start to the now-playing label
// changed on the bus <= 50 ms; `set_current_track_like` to `collections:changed` <= 30 ms;
// `report_state` with an unchanged status <= 2 µs (reported in µs). Needs a display.
#include <benchmark/benchmark.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine_bench_rig.hpp"
#include "integration/tray/indicator/indicator_tray.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/integration/current_track_like.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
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
namespace tray = core::integration::tray;
using Clock = std::chrono::steady_clock;
using bench::ms_between;
// Samples per benchmark, taken inside a single benchmark iteration. The unchanged-status run takes
// twenty times as many.
constexpr int kEvents = 500;
constexpr int kTones = 2;

// What the measuring loops share with the code that reports to them: the engine sink and the D-Bus
// filter write, the benchmarks read. The fields are touched under mutex, and no code here runs the
// main context or calls the tray while holding it.
struct Marks {
    std::mutex mutex;
    // Counts changes of status, not events: Playing, Playing, Stopped after the initial Stopped
    // gives 2.
    std::uint64_t state_reports = 0;
    domain::PlaybackStatus status = domain::PlaybackStatus::Stopped;
    Clock::time_point status_at;
    // Counts label properties, not signals. One signal that carries two labels adds 2 and leaves
    // the second text in label.
    std::uint64_t label_signals = 0;
    std::string label;
    Clock::time_point label_at;
};

// The engine's reports, marked, then handed to the tray as the report handler does.
struct MarkingSink : audio::EngineEventSink {
    std::shared_ptr<Marks> marks;
    // Borrowed from the rig. It is null until make_tray succeeds and again from the start of the
    // rig's destructor; events in between are also passed to the tray.
    std::atomic<tray::TrayState*> tray{nullptr};

    void handle_engine_event(const audio::EngineEvent& event) override {
        // Taken before the lock, so that waiting for a loop that is polling the marks does not
        // count as latency.
        const auto now = Clock::now();
        if (const auto* state = std::get_if<audio::engine_events::StateChanged>(&event)) {
            {
                // The lock ends before the tray is called, so the tray's own work neither holds up
                // the polling loop nor enters the measured time.
                const std::lock_guard lock(marks->mutex);
                if (state->state.status != marks->status) {
                    marks->status = state->state.status;
                    marks->status_at = now;
                    ++marks->state_reports;
                }
            }
            if (auto* t = tray.load()) {
                t->report_state(state->state);
            }
        } else if (const auto* started = std::get_if<audio::engine_events::TrackStarted>(&event)) {
            if (auto* t = tray.load()) {
                t->show_track(started->spec.track_id);
            }
        }
    }
};

// The menu's property updates as the panel's connection receives them (on its worker thread).
GDBusMessage* mark_menu_signal(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                               gpointer data) {
    // A filter sees traffic in both directions, including the replies that call waits for.
    // Whatever is not a menu update must be returned untouched, since returning null would drop
    // the message.
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL ||
        g_strcmp0(g_dbus_message_get_member(message), "ItemsPropertiesUpdated") != 0) {
        return message;
    }
    const auto now = Clock::now();
    auto& marks = *static_cast<Marks*>(data);
    GVariant* body = g_dbus_message_get_body(message);
    // The first child of the body is an array of (item id, property dictionary). The id is not
    // looked at, so a label of any row is marked and the reader has to compare the text.
    GVariant* updated = g_variant_get_child_value(body, 0);
    for (gsize i = 0; i < g_variant_n_children(updated); ++i) {
        GVariant* entry = g_variant_get_child_value(updated, i);
        GVariant* props = g_variant_get_child_value(entry, 1);
        const gchar* label = nullptr;
        // The format lends a pointer into props instead of copying, so the text has to be copied
        // into the marks before props is released.
        if (g_variant_lookup(props, "label", "&s", &label)) {
            const std::lock_guard lock(marks.mutex);
            ++marks.label_signals;
            marks.label = label;
            marks.label_at = now;
        }
        g_variant_unref(props);
        g_variant_unref(entry);
    }
    g_variant_unref(updated);
    return message;
}

// Owns the whole setup and runs it from one thread. A click leaves through client, reaches the
// menu when iterate_until runs the main context, and comes back as an engine event in sink; a
// label change comes back as a signal on client. Both end in marks. Construction stops at the
// first step that fails and says why in failure, which has to be checked before the rig is used.
struct TrayRig {
    testing::TempFolder folder;
    std::string failure;
    GTestDBus* bus = nullptr;
    GSubprocess* watcher = nullptr;
    std::shared_ptr<Marks> marks = std::make_shared<Marks>();
    std::shared_ptr<MarkingSink> sink = std::make_shared<MarkingSink>();
    std::optional<store::Store> db;
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
    std::shared_ptr<audio::EngineHandle> engine;
    std::vector<std::int64_t> tones;
    std::unique_ptr<core::platform::gtk::GlibMainThread> main;
    std::shared_ptr<tray::TrayState> tray_state;
    GDBusConnection* client = nullptr;
    std::string item_service;
    std::string menu_path;
    std::int32_t play_pause_id = 0;

    TrayRig() {
        // Set before start_engine hands the sink over, because the event handler uses marks
        // without a null check.
        sink->marks = marks;
        if (!gtk_init_check(nullptr, nullptr)) {
            failure = "no display (run under scripts/test's X server)";
            return;
        }
        // Starting the test bus can remove XDG_RUNTIME_DIR from the environment, and sound server
        // clients look for their socket there. The value is copied because the pointer from getenv
        // may not outlive a change to the environment.
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        const std::string kept = runtime_dir != nullptr ? runtime_dir : "";
        bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus);
        if (runtime_dir != nullptr) {
            setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
        }
        main = std::make_unique<core::platform::gtk::GlibMainThread>();
        // The order matters. The watcher has to own its name before the item registers, the engine
        // step comes after the library has filled state, the client has to listen before the tray
        // sends anything, and find_menu asks through the client for the item make_tray registered.
        // The first false ends the chain with failure already set.
        if (!start_watcher() || !make_library() || !start_engine() || !connect_client() ||
            !make_tray() || !find_menu()) {
            return;
        }
        const auto links = core::playback::playback_links(*state);
        auto played = core::playback::queue_steps::play_queue_from(host.app(), links, tones, 0,
                                                                   domain::PlaySource{});
        if (!played) {
            failure = "the queue did not start: " + played.error().message();
            return;
        }
        // Starting the queue does not mean that sound is playing yet. The first click must find a
        // playing engine, so the rig waits up to five seconds for that status to reach the sink.
        if (!iterate_until([&] {
                const std::lock_guard lock(marks->mutex);
                return marks->status == domain::PlaybackStatus::Playing;
            })) {
            failure = "the engine did not start playing";
        }
    }
    ~TrayRig() {
        // New engine events must stop reaching the tray first. The engine and the runtime, which
        // runs the tray's posted tasks, are stopped before tray_state is released, and the store's
        // pools close after these users have gone. Members may still be null here if construction
        // stopped early.
        sink->tray.store(nullptr);
        if (engine) {
            audio::stop_system_engine(*engine);
        }
        host.runtime().shutdown(std::chrono::seconds(3));
        tray_state.reset();
        state.reset();
        if (client != nullptr) {
            g_object_unref(client);
        }
        if (watcher != nullptr) {
            g_subprocess_send_signal(watcher, SIGTERM);
            g_subprocess_wait(watcher, nullptr, nullptr);
            g_object_unref(watcher);
        }
        if (db) {
            store::close_store_pools(*db);
        }
        // The bus goes last, after the client, the tray and the watcher that were connected to it.
        if (bus != nullptr) {
            g_test_dbus_down(bus);
            g_object_unref(bus);
        }
    }

    // Runs this thread's main context until done returns true, or returns false after the timeout.
    // The condition is asked before the clock, so one that already holds succeeds however late it
    // is. Any lock taken inside done is released before the context runs.
    bool iterate_until(const std::function<bool()>& done,
                       std::chrono::seconds timeout = std::chrono::seconds(5)) {
        const auto end = Clock::now() + timeout;
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            // Must not block: the marks are changed elsewhere without waking this context, so a
            // blocking iteration could sleep past the change being waited for.
            g_main_context_iteration(nullptr, FALSE);
        }
        return true;
    }

    bool start_watcher() {
        // The child inherits the address of the private bus from the environment, so the bus has
        // to be up by now.
        watcher = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr, "/usr/bin/python3",
                                   ZUNO_STATUS_NOTIFIER_WATCHER, nullptr);
        if (watcher == nullptr) {
            failure = "the stand-in panel did not start";
            return false;
        }
        GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(watcher));
        // Blocks until the script prints a line. If it exits first, the read gives null, which
        // counts as not ready.
        gchar* line = g_data_input_stream_read_line_utf8(out, nullptr, nullptr, nullptr);
        const bool ready = line != nullptr && std::string(line) == "ready";
        g_free(line);
        g_object_unref(out);
        if (!ready) {
            failure = "the stand-in panel did not get its name";
        }
        return ready;
    }

    bool make_library() {
        const auto config = folder.path() / "config";
        std::filesystem::create_directories(config);
        auto writer = bench::copy_track_library(config / "library.db");
        db = bench::open_bench_store(config / "library.db");
        auto saved = bench::save_bench_tones(*db, folder.path() / "music", kTones, 600);
        if (!saved) {
            failure = saved.error();
            return false;
        }
        tones = std::move(*saved);
        // The app state gets its own Store object made from db; the rig keeps db to close the
        // pools at the end.
        state->store = std::make_shared<const store::Store>(*db);
        state->catalog = core::catalog::make_catalog_store(*db);
        return true;
    }

    bool start_engine() {
        auto started = bench::start_bench_engine(host, state, sink);
        if (!started) {
            failure = started.error();
            return false;
        }
        engine = std::move(*started);
        return true;
    }

    bool connect_client() {
        // A connection of its own, opened by address, so that the panel's traffic does not share
        // the process-wide session connection. The message-bus flag makes it register with the bus
        // and get a unique name.
        client = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (client == nullptr) {
            failure = "the panel's client did not connect";
            return false;
        }
        // The filter goes in before the match rule, and the rule is added synchronously, so no
        // menu signal can slip by once the tray exists. The filter holds a bare pointer to marks,
        // which therefore has to outlive the connection.
        g_dbus_connection_add_filter(client, &mark_menu_signal, marks.get(), nullptr);
        // The bus delivers broadcast signals to connections that asked for them; without this rule
        // the filter would see no label updates.
        GVariant* added = g_dbus_connection_call_sync(
            client, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "AddMatch", g_variant_new("(s)", "type='signal',interface='com.canonical.dbusmenu'"),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (added == nullptr) {
            failure = "the client's match rule was refused";
            return false;
        }
        g_variant_unref(added);
        return true;
    }

    bool make_tray() {
        // The tray's background work goes to the host's blocking pool through this bare pointer,
        // so the host has to outlive the tray.
        auto* runtime = &host.runtime();
        tray_state =
            tray::create_tray(host.app(), tray::make_indicator_tray(*main, folder.path() / "icons"),
                              {}, [runtime](std::function<void()> task) {
                                  (void)runtime->blocking().post(std::move(task));
                              });
        if (!tray_state) {
            failure = "the tray was not made";
            return false;
        }
        // Published once the tray is known to exist. The engine is already running, and events
        // before this point are marked but not forwarded.
        sink->tray.store(tray_state.get());
        return true;
    }

    // A call from the panel's connection, answered while this thread serves the menu.
    GVariant* call(const std::string& dest, const std::string& path, const char* interface,
                   const char* method, GVariant* parameters) {
        struct Answer {
            GVariant* value = nullptr;
            bool done = false;
        } answer;
        // Asynchronous because the menu is served by this same thread: a synchronous call would
        // block the code that has to answer it. An error reply gives null; otherwise the caller
        // owns the returned value and must unref it.
        g_dbus_connection_call(
            client, dest.c_str(), path.c_str(), interface, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5'000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* a = static_cast<Answer*>(data);
                a->value =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                a->done = true;
            },
            &answer);
        iterate_until([&] { return answer.done; });
        return answer.value;
    }

    bool find_menu() {
        std::string entry;
        // The condition makes a D-Bus call of its own, which runs the main context inside this
        // loop, so the item's registration can go ahead while it is being asked for. A null reply
        // or an empty list means asking again.
        iterate_until([&] {
            GVariant* reply = call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                   "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", "org.kde.StatusNotifierWatcher",
                                                 "RegisteredStatusNotifierItems"));
            if (reply == nullptr) {
                return false;
            }
            GVariant* list = nullptr;
            g_variant_get(reply, "(v)", &list);
            if (g_variant_n_children(list) > 0) {
                const gchar* first = nullptr;
                g_variant_get_child(list, 0, "&s", &first);
                entry = first;
            }
            g_variant_unref(list);
            g_variant_unref(reply);
            return !entry.empty();
        });
        if (entry.empty()) {
            failure = "the item did not register";
            return false;
        }
        // An entry is a bus name followed directly by an object path, split at the first slash:
        // ":1.7/a/b" gives the service ":1.7" and the path "/a/b".
        item_service = entry.substr(0, entry.find('/'));
        const auto item_path = entry.substr(entry.find('/'));
        GVariant* reply = call(item_service, item_path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"));
        if (reply == nullptr) {
            failure = "the item has no menu";
            return false;
        }
        GVariant* path = nullptr;
        g_variant_get(reply, "(v)", &path);
        menu_path = g_variant_get_string(path, nullptr);
        g_variant_unref(path);
        g_variant_unref(reply);
        // Asks for the tree from the root item 0, at unlimited depth (-1), with an empty name list
        // for all properties. In the reply, child 1 is the root node, whose child 2 is the array
        // of rows, each boxed in a variant. Index 2 is thus the third row, and a row's child 0 is
        // its id.
        GVariant* layout = call(item_service, menu_path, "com.canonical.dbusmenu", "GetLayout",
                                g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
        if (layout == nullptr) {
            failure = "the menu did not read";
            return false;
        }
        GVariant* root = g_variant_get_child_value(layout, 1);
        GVariant* children = g_variant_get_child_value(root, 2);
        GVariant* boxed = g_variant_get_child_value(children, 2);  // play/pause
        GVariant* row = g_variant_get_variant(boxed);
        g_variant_get_child(row, 0, "i", &play_pause_id);
        // The getters above each returned a new reference, so the five values are released one by
        // one.
        for (GVariant* v : {row, boxed, children, root, layout}) {
            g_variant_unref(v);
        }
        return true;
    }

    // Sends and returns at once, with no callback and no answer expected. The menu can act on the
    // click when the caller next runs the main context, so a click has to be followed by
    // iterate_until.
    void click(std::int32_t id) {
        g_dbus_connection_call(client, item_service.c_str(), menu_path.c_str(),
                               "com.canonical.dbusmenu", "Event",
                               g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, 5'000, nullptr, nullptr, nullptr);
    }
};

TrayRig* rig(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return nullptr;
    }
    // Built on first use and shared by the tray benchmarks, so playback and tray state carry over
    // from one to the next. A failed setup is kept, not retried, and skips each of them with the
    // same message.
    static TrayRig made;
    if (!made.failure.empty()) {
        state.SkipWithError(made.failure.c_str());
        return nullptr;
    }
    return &made;
}

void BM_MenuClickToStateReport(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    bench::LoadPercentiles times;
    auto& m = *r->marks;
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            std::uint64_t before = 0;
            {
                // Read before the click, so that a report that arrives at once still counts as
                // newer.
                const std::lock_guard lock(m.mutex);
                before = m.state_reports;
            }
            const auto sent = Clock::now();
            r->click(r->play_pause_id);
            if (!r->iterate_until([&] {
                    const std::lock_guard lock(m.mutex);
                    return m.state_reports > before;
                })) {
                state.SkipWithError("a click on play/pause was not reported");
                return;
            }
            // The end time is the one the sink stamped, not the moment the loop noticed it, so
            // polling adds nothing to the sample.
            const std::lock_guard lock(m.mutex);
            times.add_ms(ms_between(sent, m.status_at));
        }
    }
    times.report(state);
}
// One iteration, because the loop inside already takes the 500 samples and LoadPercentiles reports
// them. The benchmark's own time covers the whole batch.
BENCHMARK(BM_MenuClickToStateReport)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrackStartToLabel(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    bench::LoadPercentiles times;
    auto& m = *r->marks;
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            // The queue started on the first tone, whose label the row shows already.
            const auto tone = (i + 1) % kTones;
            const auto id = r->tones[static_cast<std::size_t>(tone)];
            const std::string expected = "Tone " + std::to_string(tone);
            std::uint64_t before = 0;
            {
                const std::lock_guard lock(m.mutex);
                before = m.label_signals;
            }
            const auto started = Clock::now();
            r->tray_state->show_track(id);  // the report handler's call on a track start
            // Both tests are needed. The count rules out a label left from before the call, and
            // the text rules out an update of another row.
            if (!r->iterate_until([&] {
                    const std::lock_guard lock(m.mutex);
                    return m.label_signals > before && m.label == expected;
                })) {
                state.SkipWithError("a track start did not relabel the now-playing row");
                return;
            }
            const std::lock_guard lock(m.mutex);
            times.add_ms(ms_between(started, m.label_at));
        }
    }
    times.report(state);
}
BENCHMARK(BM_TrackStartToLabel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LikeToCollectionsChanged(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            // Without this, the event of an earlier like would be found and the sample would come
            // out negative.
            r->host.clear_events();
            const auto started = Clock::now();
            core::integration::set_current_track_like(r->host.app());
            std::optional<Clock::time_point> sent;
            // There is no waiting here: the event has to be sent before set_current_track_like
            // returns. Its own send time is used, so the search is not measured.
            for (const auto& event : r->host.events()) {
                if (event.name == "collections:changed") {
                    sent = event.sent_at;
                }
            }
            if (!sent) {
                state.SkipWithError("a like sent no collections:changed");
                return;
            }
            times.add_ms(ms_between(started, *sent));
            // The tray's refresh of the like row runs on the main thread.
            r->iterate_until([] { return false; }, std::chrono::seconds(0));
        }
    }
    times.report(state);
}
BENCHMARK(BM_LikeToCollectionsChanged)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UnchangedStatusReport(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    audio::EngineState report = audio::engine_state_snapshot(*r->engine);
    report.track_id = r->tones.front();
    // The first report may change what the tray shows. Sending the same object again below leaves
    // nothing new to show, which is the case being timed.
    r->tray_state->report_state(report);  // shown once
    r->iterate_until([] { return false; }, std::chrono::seconds(0));
    std::vector<double> us;
    for (auto _ : state) {
        for (int i = 0; i < kEvents * 20; ++i) {
            const auto start = Clock::now();
            r->tray_state->report_state(report);
            // The clock is read before push_back runs, so growth of the vector is not part of the
            // sample.
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::sort(us.begin(), us.end());
    // With 500 x 20 = 10,000 sorted samples, the median is at index 5,000 and p95 at index 9,500.
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["load"] = bench::load_average();
}
BENCHMARK(BM_UnchangedStatusReport)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
