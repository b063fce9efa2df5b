#pragma once
// The engine's reports as the page sees them: the audio events for state changes, track starts,
// playback errors and device changes. Called on the engine thread, once per report; it only
// writes the payload and hands it to the delivery, so it returns promptly.
#include "zuno/audio/engine.hpp"
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::audio {

class EngineReportHandler final : public zuno::audio::EngineEventSink {
  public:
    explicit EngineReportHandler(ipc::AppHandle app) : app_(std::move(app)) {}

    // Deferred: a track's end moves the queue and records the play; both come with playback
    // control.
    void handle_engine_event(const zuno::audio::EngineEvent& event) override;

  private:
    ipc::AppHandle app_;
};

}  // namespace zuno::core::audio
