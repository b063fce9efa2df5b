/*
 * Reduces a poll to device names plus a default, then picks one action from the configured,
 * current and listed names without touching the output. Devices are compared by name alone, so two
 * with equal names count as one.
 */
#include "engine/device_action.hpp"

#include <algorithm>

namespace zuno::audio {
namespace {
bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

DeviceSituation device_situation(const std::vector<DeviceInfo>& devices) {
    DeviceSituation situation;
    situation.names.reserve(devices.size());
    for (const auto& device : devices) {
        situation.names.push_back(device.name);
        if (device.is_default != 0 && !situation.default_name) {
            situation.default_name = device.name;
        }
    }
    return situation;
}

DeviceAction choose_device_action(const std::optional<std::string>& configured,
                                  const std::optional<std::string>& current,
                                  const DeviceSituation& situation) {
    if (current) {
        // Loss is checked first, so a vanished output is reported as lost even when the configured
        // device is listed.
        if (situation.names.empty() || !contains(situation.names, *current)) {
            return DeviceAction::Lost;
        }
        if (!configured) {
            const bool moved = situation.default_name && *situation.default_name != *current;
            return moved ? DeviceAction::FollowDefault : DeviceAction::Keep;
        }
        if (*configured == *current) {
            return DeviceAction::Keep;
        }
        // An output on another device is kept until the wanted one appears: configured "USB" with
        // "HDMI" open gives Keep while only "HDMI" is listed, and SwitchToWanted once "USB" is
        // too.
        return contains(situation.names, *configured) ? DeviceAction::SwitchToWanted
                                                      : DeviceAction::Keep;
    }
    // With nothing open, a configured device that is not listed gives Keep; the default does not
    // stand in for it.
    const std::optional<std::string>& target = configured ? configured : situation.default_name;
    if (!target) {
        return DeviceAction::Keep;
    }
    return contains(situation.names, *target) ? DeviceAction::SwitchToWanted : DeviceAction::Keep;
}

DeviceLostPolicy device_lost_policy(std::uint8_t on_device_lost) {
    return on_device_lost == 1 ? DeviceLostPolicy::FollowDefault : DeviceLostPolicy::Pause;
}

}  // namespace zuno::audio
