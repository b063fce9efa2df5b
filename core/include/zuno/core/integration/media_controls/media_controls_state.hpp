#pragma once
// The now-playing display of the system media controls, kept in step with the engine's reports:
// each state report publishes the status and position when they changed beyond a tolerance
// (1,500 ms while playing, 250 ms otherwise), each track start spawns a task that describes the
// new track. A description task that finds another track current (or none) writes nothing.
//
// Two locks, never held together: the published playback's, taken on the engine's reporting
// thread for a few comparisons, and the controls', around every call into the controls.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/core/integration/media_controls/media_controls.hpp"
#include "zuno/core/integration/media_controls/media_controls_listener.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/domain/track_row.hpp"

namespace zuno::core::integration::media_controls {

inline constexpr std::uint64_t kPlayingDriftToleranceMs = 1'500;
inline constexpr std::uint64_t kStillDriftToleranceMs = 250;
inline constexpr std::uint64_t kLongestDescribedDurationMs = 86'400'000;

// What was last given to the controls' playback status.
struct PublishedPlayback {
    std::optional<domain::PlaybackStatus> status;  // none before the first report
    std::optional<std::int64_t> track;
    std::uint64_t position_ms = 0;
    std::uint64_t at_ms = 0;
    std::optional<double> volume;
};

struct PlaybackChange {
    bool status = false;
    bool track = false;
    bool drifted = false;
    bool volume = false;
    bool playback() const { return status || track || drifted; }
};

// How `report` differs from `published` (the drift rule above).
PlaybackChange compare_playback(const PublishedPlayback& published,
                                const zuno::audio::EngineState& report);

// The description of a track's row: texts that are only white space left out, the duration
// only from 1 ms to 24 hours.
TrackDescription describe_track_row(const domain::TrackRowDto& row,
                                    std::optional<std::filesystem::path> cover);

// What the description task reads; both block, and run on the task's own thread.
struct MediaControlsServices {
    // The track's list row; nothing when it cannot be loaded or there is none.
    std::function<std::optional<domain::TrackRowDto>(std::int64_t)> load_row;
    // The 512-pixel thumbnail file of a cover hash; nothing without one.
    std::function<std::optional<std::filesystem::path>(const std::string&)> cover_file;
    // Starts the description task (on the blocking pool in the running program).
    TaskSpawner spawn;
};

class MediaControlsState final : public playback::MediaControlsSurface,
                                 public std::enable_shared_from_this<MediaControlsState> {
  public:
    MediaControlsState(std::unique_ptr<MediaControls> controls, MediaControlsServices services);

    // The engine report handler's two calls.
    void report_state(const zuno::audio::EngineState& state) override {
        publish_playback_state(state);
    }
    void describe_track(std::int64_t track_id) override { start_media_controls_update(track_id); }

    // On the reporting thread: publishes only what changed.
    void publish_playback_state(const zuno::audio::EngineState& state);
    // Notes the track as the one to describe and spawns its description task; returns at once.
    void start_media_controls_update(std::int64_t track_id);
    // The description task.
    void update_media_controls_track(std::int64_t track_id);

    PublishedPlayback published() const;
    std::int64_t latest_track() const { return latest_track_.load(); }

  private:
    void write_description(std::int64_t track_id, const TrackDescription& description);

    mutable std::mutex controls_mutex_;
    std::unique_ptr<MediaControls> controls_;
    MediaControlsServices services_;
    mutable std::mutex published_mutex_;
    PublishedPlayback published_;
    std::atomic<std::int64_t> latest_track_{0};
};

}  // namespace zuno::core::integration::media_controls
