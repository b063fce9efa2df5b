#pragma once
// Whether the background worker may look anything up now, from the online switches and the
// playback state; the worker's loop and `enrich_status` share the one rule.
#include <cstdint>

#include "zuno/domain/enrich.hpp"
#include "zuno/domain/settings/online.hpp"

namespace zuno::core::enrich {

enum class EnrichGate : std::uint8_t { Off, Paused, WaitingForPlayback, Open };

// Tested in this order: the master switch off or every feature switch off; `background` off;
// `backgroundIdleOnly` on while playing; otherwise open.
EnrichGate enrich_gate(const domain::OnlineSettings& settings, bool playing) noexcept;

// The feature's own switch (the master switch not included).
bool feature_switch(const domain::OnlineSettings& settings, domain::EnrichFeature feature) noexcept;

// The master switch and the feature's own switch are both on.
bool feature_allowed(const domain::OnlineSettings& settings,
                     domain::EnrichFeature feature) noexcept;

}  // namespace zuno::core::enrich
