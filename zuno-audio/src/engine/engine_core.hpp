#pragma once
// The engine thread's own state and its handling of commands and decode answers: the
// transport (load, play, pause, seek, what follows), listened time, and the output's device
// changes and recovery. Only the engine thread touches it; tests drive it directly.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device_action.hpp"
#include "output_shared.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/audio/engine/engine_output.hpp"

namespace zuno::audio {

using EngineClock = std::function<std::chrono::steady_clock::time_point()>;

struct EngineCoreConfig {
    std::optional<std::string> configured_device;
    std::uint8_t on_device_lost = 0;
    std::uint8_t buffer = 0;
    std::shared_ptr<EngineEventSink> sink;
    DeviceProbe probe;  // optional
    std::shared_ptr<EngineShared> shared;
    std::unique_ptr<EngineOutputOpener> opener;
    EngineClock clock;  // empty = the steady clock
};

struct PendingLoad {
    TrackSpec spec;
    std::optional<std::uint64_t> start_ms;
    std::uint64_t load_id = 0;
    bool autoplay = true;
    bool resumed = false;
};

struct SeekMark {
    bool counted = true;
    std::uint64_t target_ms = 0;
    std::int64_t jump_ms = 0;
    bool reload = false;  // the seek back to where the track of a reopened output was
};

struct ResumePoint {
    TrackSpec spec;
    std::optional<std::uint64_t> start_ms;
    std::uint64_t position_ms = 0;
    bool autoplay = false;
    bool resumed = false;
};

class EngineCore {
  public:
    explicit EngineCore(EngineCoreConfig config);
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // Opens the first output, takes the first device list and publishes.
    std::expected<void, AudioError> start();

    // False when the engine must end (Shutdown).
    bool handle_command(EngineCommand command);
    void handle_decode_event(DecodeEvent event);

    // The decode answers of the open output; null without one.
    const Receiver<DecodeEvent>* decode_events() const;

    // Closes the output, ends a started track as Stopped and publishes a last time.
    void finish();

  private:
    // Transport.
    void load_track(TrackSpec spec);
    void resume();
    void pause();
    void toggle();
    void stop();
    void seek(std::uint64_t position_ms);
    void end_current(std::uint64_t ended_at_ms);  // the TrackEnded position
    void announce_next(std::optional<TrackSpec> spec, bool same_album);
    void withdraw_next() { announce_next(std::nullopt, false); }
    void report_track_ended(EndReason reason, std::uint64_t position_ms);
    void uncount_marks();
    void sleep_fade(bool active, std::uint32_t ms);

    // Decode answers.
    void on_opened(std::uint64_t load_id, std::uint64_t duration_ms);
    void on_open_failed(const AudioError& error, std::uint64_t load_id);
    void on_seeked(bool ok);
    void on_ended(std::uint64_t load_id);
    void on_failed(const AudioError& error, std::uint64_t load_id);
    void on_next_started(decode_events::NextStarted started);
    bool is_about_current(std::uint64_t load_id) const;

    // Devices and recovery.
    void set_output_device(std::optional<std::string> name);
    void set_output_options(std::uint8_t on_device_lost, std::uint8_t buffer);
    void devices_polled(std::vector<DeviceInfo> devices);
    void stream_error();
    void recover_from_stream_error(const DeviceSituation& situation);
    void recover_pending_stream_error_now();
    bool attempt_is_recent() const;
    std::optional<ResumePoint> make_resume_point() const;
    void handle_device_lost();
    bool reopen_output();
    void close_open_output();
    std::optional<std::string> current_device() const;

    // Output and reports.
    void send_decoder(DecoderCommand command) const;
    std::uint64_t audible_ms() const;
    // The position kept for the track while the output cannot tell it: with no output, the
    // resume point's; while a reopened output reloads the track, where the reload goes.
    std::optional<std::uint64_t> held_position_ms() const;
    void publish();
    void report(EngineEvent event);
    void report_state_changed();

    // Links.
    std::shared_ptr<EngineShared> shared_;
    std::shared_ptr<EngineEventSink> sink_;
    DeviceProbe probe_;
    std::unique_ptr<EngineOutputOpener> opener_;
    EngineClock clock_;

    // Transport.
    std::optional<TrackSpec> current_;
    std::uint64_t current_load_id_ = 0;
    std::optional<PendingLoad> pending_;
    std::uint64_t load_counter_ = 0;
    domain::PlaybackStatus status_ = domain::PlaybackStatus::Stopped;
    bool current_done_ = false;
    bool started_reported_ = false;
    bool restarting_ = false;
    std::uint64_t duration_ms_ = 0;
    std::deque<SeekMark> seek_marks_;
    std::int64_t skipped_ms_ = 0;
    double volume_ = 1.0;

    // Settings kept by the engine.
    std::uint32_t crossfade_ms_ = 2500;
    bool crossfade_ = false;
    bool crossfade_same_album_ = false;
    bool gapless_ = false;
    domain::RepeatMode repeat_ = domain::RepeatMode::None;

    // What follows the current track.
    std::optional<TrackSpec> next_spec_;
    bool next_same_album_ = false;

    // Output.
    std::unique_ptr<EngineOutput> output_;
    std::optional<std::string> configured_device_;
    std::uint8_t on_device_lost_ = 0;
    std::uint8_t buffer_ = 0;
    std::vector<DeviceInfo> devices_;
    std::optional<DeviceSituation> last_switch_;
    std::optional<std::chrono::steady_clock::time_point> last_open_attempt_;
    std::optional<ResumePoint> resume_point_;
    // A stream error that came too soon after an open attempt to act on at once: the stream
    // has stopped, so it is acted on later (a poll 5 s after the attempt, a Load, a Resume)
    // unless the output is closed or reopened first.
    bool stream_error_pending_ = false;

    EngineState last_published_;
};

}  // namespace zuno::audio
