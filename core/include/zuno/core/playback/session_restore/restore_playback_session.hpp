#pragma once
// The start-up restore: the playback and audio settings and the saved volume go to the engine,
// then the saved queue comes back as `resumeOnStart` asks, with its current track loaded paused
// or playing at the saved position. It never fails: every failure is logged and the program
// starts with whatever could be restored.
#include <expected>
#include <memory>

#include "zuno/audio/engine.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/session/restored_session.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::session {

// The most entries tried, from the current one on, when a saved track cannot be prepared.
inline constexpr std::size_t kRestoreCandidates = 100;

struct RestoreOutcome {
    RestoredSession session;
    std::shared_ptr<volume::VolumeSaver> volume_saver;
};

// The saved session alone (the queue, its current track into the engine); "off" is the caller's.
// A refused or unreadable session leaves the queue as it was and sends nothing.
std::expected<RestoredSession, domain::AppError> restore_session(
    const domain::Settings& settings, const store::Store& store,
    const zuno::audio::EngineHandle* engine, queue::PlayQueue& queue,
    playback::PlaybackContext& context);

// Settings to the engine, the saved volume, then the saved session unless `resumeOnStart` is
// "off". `engine` may be null (no engine was started).
RestoreOutcome restore_playback_session(const zuno::audio::EngineHandle* engine,
                                        queue::PlayQueue& queue, const SettingsService& settings,
                                        const store::Store& store,
                                        playback::PlaybackContext& context);

}  // namespace zuno::core::session
