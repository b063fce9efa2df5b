/*
 * Supplies the online settings and the playback state to the enrich code, with safe mode laid over
 * the settings.
 */
#include "zuno/core/enrich/enrich_host.hpp"

#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::enrich {

EnrichHost::EnrichHost(std::shared_ptr<const SettingsService> settings,
                       std::shared_ptr<const std::atomic<bool>> safe_mode,
                       audio::IsPlayingProbe playing)
    : settings_(std::move(settings))
    , safe_mode_(std::move(safe_mode))
    , playing_(std::move(playing)) {}

domain::OnlineSettings EnrichHost::online_settings() const {
    // Read at each call, so a change of the flag shows at the next read. Without a flag, safe mode
    // counts as off.
    if (safe_mode_ && safe_mode_->load()) {
        // A fresh value, so the stored settings stay untouched; enrich_gate answers Off for it.
        domain::OnlineSettings off;
        off.enabled = false;
        off.lyrics = false;
        off.covers = false;
        off.artist_info = false;
        off.tag_matching = false;
        off.auto_accept_matches = false;
        off.background = false;
        off.background_idle_only = true;
        off.check_updates = false;
        off.updates_prompted = false;
        return off;
    }
    return settings_->snapshot()->online;
}

bool EnrichHost::is_playing() const {
    // Without a probe nothing counts as playing, so idle-only work is not held back.
    return playing_ && playing_();
}

}  // namespace zuno::core::enrich
