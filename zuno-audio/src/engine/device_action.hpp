#pragma once
// What the engine does about its output after a device poll: a pure decision over the device
// the user chose, the device the output is open on and the devices the system has now.
#include <optional>
#include <string>
#include <vector>

#include "zuno/audio/track_spec.hpp"

namespace zuno::audio {

// The devices of one poll as the decision needs them: their names in poll order and the name
// of the first one marked default.
struct DeviceSituation {
    std::vector<std::string> names;
    std::optional<std::string> default_name;

    bool operator==(const DeviceSituation&) const = default;
};

DeviceSituation device_situation(const std::vector<DeviceInfo>& devices);

enum class DeviceAction { Keep, Lost, FollowDefault, SwitchToWanted };

// `configured`: none = follow the system default; `current`: none = no output open.
DeviceAction choose_device_action(const std::optional<std::string>& configured,
                                  const std::optional<std::string>& current,
                                  const DeviceSituation& situation);

// What to do when the open device disappears (the `onDeviceLost` setting). Values above 1
// have no meaning of their own and are taken as pause.
enum class DeviceLostPolicy { Pause, FollowDefault };
DeviceLostPolicy device_lost_policy(std::uint8_t on_device_lost);

}  // namespace zuno::audio
