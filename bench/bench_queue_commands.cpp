// The queue commands through the headless router, each with its snapshot and its queue:changed:
// on a 10,000-entry queue add_to_queue of one track, remove_from_queue of one entry,
// move_in_queue, shuffle_upcoming, toggle_repeat and get_queue_state (goal p95 <= 16 ms, one
// 60 Hz frame: they run on the main thread), and the same on 250,000 entries with the bytes of
// each queue:changed (reported). BM_PlayQueueToFirstSound: play_queue of 10,000 ids with the real
// engine on the sound server, from the invoke to the first non-zero sample the output hands on
// (goal: mean <= 60 ms). Figures are p50 and p95 in milliseconds; the load average is in the
// header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <thread>

#include "lib/sqlite/connection.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/store/store.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A headless host with the queue commands, an application state with a queue of `entries`
// (the middle one current) and no engine.
struct QueueBench {
    // The playback context below keeps a pointer to this host's runtime, so the context is of use
    // only while the host lives.
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::queue::PlayQueue> queue = std::make_shared<core::queue::PlayQueue>();

    explicit QueueBench(std::size_t entries) {
        core::ipc::register_queue_commands(host.router());
        auto state = std::make_shared<core::ipc::AppState>();
        state->queue = queue;
        // The null stands where BM_PlayQueueToFirstSound passes a catalogue store: the ids in this
        // queue have no track rows behind them.
        state->playback =
            std::make_shared<core::playback::PlaybackContext>(nullptr, &host.runtime());
        // The context gets the same PlayQueue that the state holds, so the commands, the context
        // and entry_at all work on one queue.
        state->playback->queue.fill(queue);
        host.app().states().manage(state);
        std::vector<std::int64_t> ids(entries);
        // Ids run from 1, so track n sits at index n - 1. With 10,000 entries the current one is
        // index 5,000 (track 5001), with 5,000 entries before it and 4,999 after.
        std::iota(ids.begin(), ids.end(), 1);
        (void)core::queue::replace_queue(*queue, ids, entries / 2, {});
    }

    // The id is copied out as text under the queue's lock. The index is not checked and must be
    // below the queue's length.
    std::string entry_at(std::size_t index) {
        const std::lock_guard lock(queue->mutex);
        return queue->model.entries[index].entry_id.to_string();
    }

    // One call; the bytes of the last queue:changed it emitted.
    std::size_t invoke(std::string_view command, const json& args, benchmark::State& state) {
        // Drops the events of earlier calls, so that the last event read below belongs to this
        // call. A call that emits none counts as 0 bytes.
        host.clear_events();
        auto outcome = host.invoke(command, args);
        if (!outcome.resolved()) {
            state.SkipWithError(outcome.json.c_str());
        }
        const auto events = host.events();
        return events.empty() ? 0 : events.back().json.size();
    }
};

// Commands that change the queue's length are undone between the timed calls.
void BM_QueueCommand(benchmark::State& state, const char* command) {
    // One queue serves every iteration of a run, and building it stays outside the loop.
    QueueBench bench(static_cast<std::size_t>(state.range(0)));
    zuno::bench::Percentiles p;
    std::size_t bytes = 0;
    const std::string name = command;
    for (auto _ : state) {
        // Arguments, with their entry lookup, are built before p.time, so the percentiles leave
        // them out. A command without a branch below is sent the empty object.
        json args = json::object();
        if (name == "add_to_queue") {
            args = {{"trackIds", {7}}, {"position", "next"}};
        } else if (name == "remove_from_queue") {
            // The last entry, index 9,999 of 10,000. It is looked up anew each time because the
            // undo puts a new entry in that place.
            args = {{"entryIds", {bench.entry_at(state.range(0) - 1)}}};
        } else if (name == "move_in_queue") {
            // From index 1 to the last but one: 9,998 of 10,000, nearly the whole length. The
            // length stays the same, so nothing is undone, but another entry then sits at index 1
            // and its id has to be read again.
            args = {{"entryId", bench.entry_at(1)}, {"toIndex", state.range(0) - 2}};
        }
        // The timed span is the whole of invoke: clearing the events, the command, and fetching
        // the events to size the last one.
        p.time([&] { bytes = bench.invoke(command, args, state); });
        state.PauseTiming();
        // "next" puts the track right after the current entry, so with 10,000 entries the undo
        // takes out index 5,001. It names the entry and not the track, since track 7 is already in
        // the queue at index 6.
        if (name == "add_to_queue") {
            (void)bench.invoke("remove_from_queue",
                               {{"entryIds", {bench.entry_at(state.range(0) / 2 + 1)}}}, state);
        } else if (name == "remove_from_queue") {
            (void)bench.invoke("add_to_queue", {{"trackIds", {7}}, {"position", "end"}}, state);
        }
        state.ResumeTiming();
    }
    // The size from the last timed call; the undo calls discard theirs.
    state.counters["event_bytes"] = static_cast<double>(bytes);
    p.report(state);
}

// One name gives both the case's label and, as a string, the command sent to the router. Each
// command runs at both lengths, so its percentiles rest on 30 calls per length.
#define ZUNO_QUEUE_COMMAND_BENCH(COMMAND)                 \
    BENCHMARK_CAPTURE(BM_QueueCommand, COMMAND, #COMMAND) \
        ->Arg(10'000)                                     \
        ->Arg(250'000)                                    \
        ->Iterations(30)                                  \
        ->Unit(benchmark::kMillisecond);
ZUNO_QUEUE_COMMAND_BENCH(add_to_queue)
ZUNO_QUEUE_COMMAND_BENCH(remove_from_queue)
ZUNO_QUEUE_COMMAND_BENCH(move_in_queue)
ZUNO_QUEUE_COMMAND_BENCH(shuffle_upcoming)
ZUNO_QUEUE_COMMAND_BENCH(toggle_repeat)
ZUNO_QUEUE_COMMAND_BENCH(get_queue_state)
#undef ZUNO_QUEUE_COMMAND_BENCH

// play_queue with the real engine.

std::atomic<bool> first_sound_armed{false};
// Steady clock time of the first non-zero sample, 0 while none has been heard. The output's
// callback writes it and the benchmark loop polls it, hence the atomic.
std::atomic<std::int64_t> first_sound_ns{0};

// Passes everything on to the device it owns, except that the stream's data callback is wrapped to
// note when sound first appears.
class QueueFirstSoundDevice final : public zuno::audio::output::HostDevice {
  public:
    explicit QueueFirstSoundDevice(std::unique_ptr<zuno::audio::output::HostDevice> inner)
        : inner_(std::move(inner)) {}
    std::expected<std::string, zuno::audio::SourceError> name() const override {
        return inner_->name();
    }
    std::expected<std::vector<zuno::audio::output::OutputConfigRange>, zuno::audio::SourceError>
    supported_output_configs() const override {
        return inner_->supported_output_configs();
    }
    std::optional<std::uint32_t> default_output_rate() const override {
        return inner_->default_output_rate();
    }
    std::expected<std::unique_ptr<zuno::audio::output::HostStream>, zuno::audio::SourceError>
    build_output_stream(const zuno::audio::output::StreamConfig& config,
                        zuno::audio::output::DataCallback data,
                        zuno::audio::output::ErrorCallback error) override {
        auto wrapped = [data = std::move(data)](
                           std::span<float> buffer,
                           std::optional<zuno::audio::output::CallbackTiming> timing) {
            // The real callback has to fill the buffer before it is searched.
            data(buffer, timing);
            // Outside a measurement the wrapper costs one load per buffer.
            if (!first_sound_armed.load(std::memory_order_relaxed)) {
                return;
            }
            // A buffer of pure silence leaves the flag armed, and the search goes on in the next
            // one.
            for (const float s : buffer) {
                if (s != 0.0f) {
                    first_sound_ns.store(Clock::now().time_since_epoch().count());
                    // Disarming keeps later buffers from overwriting the time.
                    first_sound_armed.store(false);
                    return;
                }
            }
        };
        return inner_->build_output_stream(config, std::move(wrapped), std::move(error));
    }

  private:
    std::unique_ptr<zuno::audio::output::HostDevice> inner_;
};

// Wraps each device it hands out, so the engine's stream is watched whether it takes the default
// device or one from the list.
class QueueFirstSoundHost final : public zuno::audio::output::AudioHost {
  public:
    explicit QueueFirstSoundHost(std::shared_ptr<zuno::audio::output::AudioHost> inner)
        : inner_(std::move(inner)) {}
    std::unique_ptr<zuno::audio::output::HostDevice> default_output_device() override {
        auto device = inner_->default_output_device();
        // No device stays null, so the caller still sees that there is none.
        return device ? std::make_unique<QueueFirstSoundDevice>(std::move(device)) : nullptr;
    }
    std::expected<std::vector<std::unique_ptr<zuno::audio::output::HostDevice>>,
                  zuno::audio::SourceError>
    output_devices() override {
        auto devices = inner_->output_devices();
        if (devices) {
            for (auto& d : *devices) {
                d = std::make_unique<QueueFirstSoundDevice>(std::move(d));
            }
        }
        return devices;
    }

  private:
    std::shared_ptr<zuno::audio::output::AudioHost> inner_;
};

// The measurement reads samples and not engine events, so these are dropped.
class QueueNoReports final : public zuno::audio::EngineEventSink {
  public:
    void handle_engine_event(const zuno::audio::EngineEvent&) override {}
};

// A library of 10,000 tracks in one root; every track's file is the same 10 s tone.
struct ToneLibrary {
    stdfs::path folder = stdfs::temp_directory_path() / "zuno-bench-queue-commands";
    std::optional<zuno::store::Store> store;
    // Stays false unless the tone, the store and all the rows were made; callers check it before
    // using the store.
    bool made = false;

    ToneLibrary() {
        stdfs::remove_all(folder);
        stdfs::create_directories(folder / "music");
        const auto tone = folder / "music" / "tone.flac";
        if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + tone.string() +
                         "' synth 10 sine 440 gain -6 2>/dev/null")
                            .c_str()) != 0) {
            return;
        }
        // Opened before the plain connection, because the inserts below need the store's tables in
        // the new file.
        auto opened = zuno::store::open_store(folder / "library.db");
        if (!opened) {
            return;
        }
        store = opened->store;
        auto conn = zuno::store::sqlite::Connection::open((folder / "library.db").string(),
                                                          zuno::store::sqlite::OpenMode::ReadWrite);
        if (!conn) {
            return;
        }
        // The chain stops at the first statement that fails. The root goes in before the tracks
        // that refer to it. Each track gets a path of its own, from tone.flac#1 to
        // tone.flac#10000, and then track 1, the one the benchmark starts on, gets the plain path
        // of the tone.
        made = conn->run("INSERT INTO library_roots (id, path, added_at) VALUES (1, ?1, 0)",
                         (folder / "music").string()) &&
               conn->run(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                   "i < 10000) INSERT INTO tracks (id, root_id, path, title, added_at, "
                   "updated_at) SELECT i, 1, ?1 || '#' || i, 't', 0, 0 FROM n",
                   tone.string()) &&
               conn->run("UPDATE tracks SET path = ?1 WHERE id = 1", tone.string());
    }
    ~ToneLibrary() {
        // Empty when the constructor gave up early. The pools are closed before their files are
        // deleted.
        if (store) {
            zuno::store::close_store_pools(*store);
        }
        // The overload with an error code does not throw on a failed removal, which must not
        // happen in a destructor.
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
    }
};

void BM_PlayQueueToFirstSound(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return;
    }
    // Declared before the engine and the host, so its files are removed after both are done with.
    ToneLibrary library;
    if (!library.made) {
        state.SkipWithError("could not make the library");
        return;
    }
    auto host_device =
        std::make_shared<QueueFirstSoundHost>(zuno::audio::output::make_pulse_host());
    auto started = zuno::audio::start_system_engine(
        host_device, std::make_shared<QueueNoReports>(),
        zuno::audio::SystemEngineOptions{std::nullopt, 0, 0, false});
    if (!started) {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::shared_ptr<zuno::audio::EngineHandle> engine = std::move(*started);
    {
        // The inner scope ends the host and the state before the engine is stopped; a break out of
        // the loop takes the same way.
        core::ipc::HeadlessHost host;
        core::ipc::register_queue_commands(host.router());
        auto queue = std::make_shared<core::queue::PlayQueue>();
        auto state_ptr = std::make_shared<core::ipc::AppState>();
        state_ptr->queue = queue;
        state_ptr->playback = std::make_shared<core::playback::PlaybackContext>(
            core::catalog::make_catalog_store(*library.store), &host.runtime());
        state_ptr->playback->queue.fill(queue);
        state_ptr->engine = engine;
        host.app().states().manage(state_ptr);

        std::vector<std::int64_t> ids(10'000);
        std::iota(ids.begin(), ids.end(), 1);
        // Start index 0 is track 1.
        const json args{{"trackIds", ids}, {"startIndex", 0}};
        double total_ms = 0;
        std::int64_t loads = 0;
        for (auto _ : state) {
            // Cleared before arming: the other way round, a time noted in between would be wiped.
            first_sound_ns.store(0);
            first_sound_armed.store(true);
            const auto sent = Clock::now();
            const auto outcome = host.invoke("play_queue", args);
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
                // SkipWithError only marks the run as failed, so the loop is left by hand.
                break;
            }
            const auto limit = sent + std::chrono::seconds(3);
            // The time comes from the callback, so the 200 µs polling step does not add to the
            // figure.
            while (first_sound_ns.load() == 0 && Clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            const auto at = first_sound_ns.load();
            if (at == 0) {
                state.SkipWithError("no sound within 3 s");
                break;
            }
            // Both times are nanoseconds of the same clock: a difference of 45,000,000 gives 45
            // ms, passed on below as 0.045 s.
            const double ms = static_cast<double>(at - sent.time_since_epoch().count()) / 1e6;
            total_ms += ms;
            ++loads;
            state.SetIterationTime(ms / 1000.0);
            state.PauseTiming();
            // Stops the tone and gives the output 300 ms to fall silent before the next arming,
            // where leftover sound would count as the first.
            zuno::audio::send_engine_command(*engine, zuno::audio::engine_commands::Stop{});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            state.ResumeTiming();
        }
        // No load is counted when the first iteration fails, and there is then no mean to divide
        // for.
        if (loads > 0) {
            state.counters["mean_ms"] = total_ms / static_cast<double>(loads);
        }
    }
    zuno::audio::stop_system_engine(*engine);
}
// Manual time reports the value set in each iteration, which leaves out the stop and the pause
// after it.
BENCHMARK(BM_PlayQueueToFirstSound)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
