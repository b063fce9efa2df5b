/*
 * Decides from the online settings and the playback state whether background lookups may run, and
 * whether a single feature is switched on. The functions keep no state, so an answer is only as
 * fresh as the settings passed in.
 */
#include "zuno/core/enrich/enrich_gate.hpp"

namespace zuno::core::enrich {

EnrichGate enrich_gate(const domain::OnlineSettings& settings, bool playing) noexcept {
    const bool any_feature =
        settings.lyrics || settings.covers || settings.artist_info || settings.tag_matching;
    // The first matching reason wins: with background off and music playing the answer is Paused,
    // not WaitingForPlayback.
    if (!settings.enabled || !any_feature) {
        return EnrichGate::Off;
    }
    if (!settings.background) {
        return EnrichGate::Paused;
    }
    if (settings.background_idle_only && playing) {
        return EnrichGate::WaitingForPlayback;
    }
    return EnrichGate::Open;
}

bool feature_switch(const domain::OnlineSettings& settings,
                    domain::EnrichFeature feature) noexcept {
    switch (feature) {
        case domain::EnrichFeature::Matching:
            return settings.tag_matching;
        case domain::EnrichFeature::ArtistInfo:
            return settings.artist_info;
        case domain::EnrichFeature::Covers:
            return settings.covers;
        case domain::EnrichFeature::Lyrics:
            return settings.lyrics;
    }
    // Reached only by a value outside the enumeration, which counts as off.
    return false;
}

bool feature_allowed(const domain::OnlineSettings& settings,
                     domain::EnrichFeature feature) noexcept {
    // The background switch plays no part, so a feature stays allowed while the worker is paused.
    return settings.enabled && feature_switch(settings, feature);
}

}  // namespace zuno::core::enrich
