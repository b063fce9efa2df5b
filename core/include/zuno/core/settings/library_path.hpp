#pragma once
// The saved library folder, as the start-up and `get_library_path` read it.
#include <filesystem>
#include <optional>

#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core {

// The library group's `path` of the current snapshot exactly as stored; none when it is unset,
// empty or only Unicode white space. Takes the snapshot lock only to copy the reference.
std::optional<std::filesystem::path> current_library_path(const SettingsService& settings);

}  // namespace zuno::core
