#pragma once
// What the background enrichment worker asks of the rest of the program, through one shared
// host: the online switches before each pass (every feature off in safe mode) and whether music
// is playing. Neither call takes a lock or blocks a settings update.
#include <atomic>
#include <memory>

#include "zuno/core/audio/is_playing_probe.hpp"
#include "zuno/domain/settings/online.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::enrich {

class EnrichHost {
  public:
    EnrichHost(std::shared_ptr<const SettingsService> settings,
               std::shared_ptr<const std::atomic<bool>> safe_mode, audio::IsPlayingProbe playing);

    // A copy of the live online group; in safe mode the fixed value with every switch off but
    // `backgroundIdleOnly`, whatever is stored.
    domain::OnlineSettings online_settings() const;
    bool is_playing() const;

  private:
    std::shared_ptr<const SettingsService> settings_;
    std::shared_ptr<const std::atomic<bool>> safe_mode_;
    audio::IsPlayingProbe playing_;
};

}  // namespace zuno::core::enrich
