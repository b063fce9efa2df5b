// Time from a `play_track` invoke through the headless router to the first non-zero frame the
// output hands to the sound server, with the real engine on the system's sound server (the
// null sink of scripts/test) and a real library.db of one track. Beside it, in the same run and
// into the same engine, the engine's own time from Load to the first sound for the same track:
// the command's cost is the difference. Goal: mean at most 55 ms, and at most 5 ms above the
// engine's own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "first_sound_host.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/playback/playback_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_lookups.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno;
using Clock = std::chrono::steady_clock;

// The program's pieces for the command: a library of one 10 s tone, the engine with its
// first-sound mark, the application state and the router with the playback commands.
struct PlayTrackRig {
    testing::TempFolder folder;
    std::shared_ptr<bench::FirstSound> mark = std::make_shared<bench::FirstSound>();
    std::shared_ptr<audio::EngineHandle> engine;
    std::optional<store::Store> db;
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
    std::int64_t track_id = 0;
    std::string failure;

    PlayTrackRig() {
        const auto tone = folder.path() / "music" / "tone.flac";
        std::filesystem::create_directories(tone.parent_path());
        if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + tone.string() +
                         "' synth 10 sine 440 gain -6 2>/dev/null")
                            .c_str()) != 0) {
            failure = "sox could not make the fixture";
            return;
        }
        if (!seed_library(tone)) {
            return;
        }
        auto host_audio =
            std::make_shared<bench::FirstSoundHost>(audio::output::make_pulse_host(), mark);
        auto started =
            audio::start_system_engine(host_audio, std::make_shared<bench::NoReports>(),
                                       audio::SystemEngineOptions{std::nullopt, 0, 0, false});
        if (!started) {
            failure = "the engine did not start";
            return;
        }
        engine = std::shared_ptr<audio::EngineHandle>(std::move(*started));
        auto catalog = core::catalog::make_catalog_store(*db);
        state->playback =
            std::make_shared<core::playback::PlaybackContext>(catalog, &host.runtime());
        state->engine = engine;
        host.app().states().manage(state);
        core::ipc::register_playback_commands(host.router());
    }
    ~PlayTrackRig() {
        if (engine) {
            audio::stop_system_engine(*engine);
        }
        host.runtime().shutdown(std::chrono::seconds(3));
        state.reset();
        if (db) {
            store::close_store_pools(*db);
        }
    }

    bool seed_library(const std::filesystem::path& tone) {
        auto opened = store::open_store(folder.path() / "library.db");
        if (!opened) {
            failure = "library.db did not open";
            return false;
        }
        db = opened->store;
        auto root = store::upsert_library_root(*db, tone.parent_path().string());
        if (!root) {
            failure = "the root was not saved";
            return false;
        }
        store::ScannedTrack scanned;
        scanned.root_id = *root;
        scanned.rel_path = tone.filename().string();
        scanned.track.path = tone.string();
        scanned.track.title = "tone";
        if (!store::save_track(*db, scanned)) {
            failure = "the track was not saved";
            return false;
        }
        auto found = store::find_track_by_path(*db, tone.string());
        if (!found || !*found) {
            failure = "the saved track was not found";
            return false;
        }
        track_id = (*found)->id;
        return true;
    }

    // Seconds from `sent` to the first sound after the mark was armed, or nothing within 3 s.
    std::optional<double> first_sound_after(Clock::time_point sent) {
        const auto limit = sent + std::chrono::seconds(3);
        while (mark->at_ns.load() == 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto at = mark->at_ns.load();
        if (at == 0) {
            return std::nullopt;
        }
        return static_cast<double>(at - sent.time_since_epoch().count()) / 1e9;
    }
    void stop() {
        audio::send_engine_command(*engine, audio::engine_commands::Stop{});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
};

PlayTrackRig* rig(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return nullptr;
    }
    static PlayTrackRig made;
    if (!made.failure.empty()) {
        state.SkipWithError(made.failure.c_str());
        return nullptr;
    }
    return &made;
}

// The reference: the engine's own Load of the prepared track.
void BM_EngineLoadToFirstSound(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    auto spec = core::playback::start_track_playback(*r->state->playback, r->track_id);
    if (!spec) {
        state.SkipWithError("the track could not be prepared");
        return;
    }
    r->stop();
    for (auto _ : state) {
        r->mark->arm();
        const auto sent = Clock::now();
        audio::send_engine_command(*r->engine, audio::engine_commands::Load{*spec});
        const auto took = r->first_sound_after(sent);
        if (!took) {
            state.SkipWithError("no sound within 3 s");
            break;
        }
        state.SetIterationTime(*took);
        r->stop();
    }
}
BENCHMARK(BM_EngineLoadToFirstSound)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The command: decode, the track's preparation on the blocking pool (database and file
// checks), Load, and the reply through the main-thread loop.
void BM_PlayTrackToFirstSound(benchmark::State& state) {
    auto* r = rig(state);
    if (r == nullptr) {
        return;
    }
    r->stop();
    for (auto _ : state) {
        r->mark->arm();
        const auto sent = Clock::now();
        const auto reply = r->host.invoke("play_track", nlohmann::json{{"trackId", r->track_id}});
        if (!reply.resolved()) {
            state.SkipWithError(("play_track failed: " + reply.json).c_str());
            break;
        }
        const auto took = r->first_sound_after(sent);
        if (!took) {
            state.SkipWithError("no sound within 3 s");
            break;
        }
        state.SetIterationTime(*took);
        r->stop();
    }
}
BENCHMARK(BM_PlayTrackToFirstSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
