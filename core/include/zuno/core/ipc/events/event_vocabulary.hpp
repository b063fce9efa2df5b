#pragma once
// Shared values that event payloads carry, with the wire names the payloads write: the domain's
// scan phases, settings groups and playback status.
#include <string_view>

#include "zuno/domain/events.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/settings/group.hpp"

namespace zuno::core::ipc::events {

using domain::PlaybackStatus;
using domain::ScanPhase;
using domain::SettingsGroup;

std::string_view scan_phase_wire_name(ScanPhase phase);
std::string_view settings_group_wire_name(SettingsGroup group);
std::string_view playback_status_wire_name(PlaybackStatus status);

}  // namespace zuno::core::ipc::events
