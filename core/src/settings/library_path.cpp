/*
 * Reads the library folder from the current settings snapshot; an unset or blank path gives no
 * path, and other text is used untrimmed.
 */
#include "zuno/core/settings/library_path.hpp"

#include "zuno/domain/settings/text_rules.hpp"

namespace zuno::core {

std::optional<std::filesystem::path> current_library_path(const SettingsService& settings) {
    const auto snapshot = settings.snapshot();
    const auto& path = snapshot->library.path;
    if (!path || domain::settings_text::is_blank(*path)) {
        return std::nullopt;
    }
    return std::filesystem::path(*path);
}

}  // namespace zuno::core
