#pragma once

#include <string_view>

// Log targets shared by several of the engine's files, defined once so that the files can be
// compiled together.
namespace zuno::audio::log_targets {
inline constexpr std::string_view kEngine = "zuno_audio::engine";
inline constexpr std::string_view kOutput = "zuno_audio::output";
}  // namespace zuno::audio::log_targets
