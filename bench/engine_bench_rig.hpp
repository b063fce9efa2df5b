#pragma once
// What the desktop benchmarks that time answers to playback share: sine tones made with sox and
// saved as tracks of a benchmark's library, the real engine on the sound server (the null sink
// of scripts/test) wired into a headless host's state, and a time span in milliseconds.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace zuno::bench {

// `count` tones of `seconds` each, written into `music` and saved as tracks of a root there;
// their track ids, or what failed.
inline std::expected<std::vector<std::int64_t>, std::string> save_bench_tones(
    store::Store& db, const std::filesystem::path& music, int count, int seconds) {
    std::filesystem::create_directories(music);
    auto root = store::upsert_library_root(db, music.string());
    if (!root) {
        return std::unexpected(std::string("the root was not saved"));
    }
    std::vector<std::int64_t> ids;
    for (int i = 0; i < count; ++i) {
        const auto tone = music / ("tone" + std::to_string(i) + ".flac");
        if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + tone.string() + "' synth " +
                         std::to_string(seconds) + " sine " + std::to_string(300 + 20 * i) +
                         " gain -12 2>/dev/null")
                            .c_str()) != 0) {
            return std::unexpected(std::string("sox could not make the tones"));
        }
        store::ScannedTrack scanned;
        scanned.root_id = *root;
        scanned.rel_path = tone.filename().string();
        scanned.track.path = tone.string();
        scanned.track.title = "Tone " + std::to_string(i);
        scanned.track.duration_ms = std::int64_t{seconds} * 1000;
        if (!store::save_track(db, scanned)) {
            return std::unexpected(std::string("a tone was not saved"));
        }
        auto found = store::find_track_by_path(db, tone.string());
        if (!found || !*found) {
            return std::unexpected(std::string("a saved tone was not found"));
        }
        ids.push_back((*found)->id);
    }
    return ids;
}

// The real engine reporting to `sink`, with the queue and the playback context on `state`,
// which the host then manages; the engine, or what failed.
inline std::expected<std::shared_ptr<audio::EngineHandle>, std::string> start_bench_engine(
    core::ipc::HeadlessHost& host, const std::shared_ptr<core::ipc::AppState>& state,
    std::shared_ptr<audio::EngineEventSink> sink) {
    auto started = audio::start_system_engine(audio::output::make_pulse_host(), std::move(sink),
                                              audio::SystemEngineOptions{});
    if (!started) {
        return std::unexpected(std::string("the engine did not start"));
    }
    auto engine = std::shared_ptr<audio::EngineHandle>(std::move(*started));
    state->engine = engine;
    state->queue = std::make_shared<core::queue::PlayQueue>();
    state->playback =
        std::make_shared<core::playback::PlaybackContext>(state->catalog, &host.runtime());
    state->playback->queue.fill(state->queue);
    host.app().states().manage(state);
    return engine;
}

inline double ms_between(std::chrono::steady_clock::time_point from,
                         std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace zuno::bench
