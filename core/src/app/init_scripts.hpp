#pragma once
// The scripts the top frame of the app's page runs at document start on every load, in order:
// the IPC bridge (holding this load's secret), the freeze of Object.prototype, then the
// bootstrap object when there is one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::app {

// The name under which the page posts to the core.
inline constexpr std::string_view message_handler_name = "zuno";

std::string ipc_bridge_script(std::string_view secret);
inline constexpr std::string_view freeze_prototype_script = "Object.freeze(Object.prototype);";

std::vector<std::string> init_scripts(std::string_view secret, std::string_view bootstrap_script);

// The scripts the core evaluates to reach the page's listeners and channels.
std::string event_dispatch_script(std::string_view event, const std::string& payload_json);
std::string frames_dispatch_script(std::uint32_t channel_id,
                                   const std::vector<std::string>& base64_frames);

}  // namespace zuno::core::app
