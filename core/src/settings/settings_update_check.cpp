/*
 * Decides whether one settings update may be applied to the current settings. The update holds one
 * settings group: a library update is refused when it changes the folder path, an online update
 * when it turns on a switch that is off now. Other groups pass unchecked, and nothing is modified
 * here. A refusal is a warning whose context names the group and field, so the caller can tell
 * which setting was meant.
 */
#include "zuno/core/settings/settings_update_check.hpp"

#include <string>
#include <variant>

namespace zuno::core {
namespace {

domain::AppError refusal(const char* group, const char* field, std::string message) {
    return domain::AppError("SETTINGS_INVALID_VALUE", domain::Severity::Warning, std::move(message))
        .with_context({{"group", group}, {"field", field}});
}

// True just for the step from off to on; switching off, or sending a switch that is already on,
// passes.
bool switched_on(bool now, bool wanted) {
    return wanted && !now;
}

}  // namespace

std::expected<void, domain::AppError> check_settings_update_allowed(
    const domain::Settings& current, const domain::SettingsUpdate& update) {
    // get_if deduces its alternatives from the variant type itself, so the update is viewed as
    // that type first.
    const auto& group = static_cast<const domain::SettingsUpdate::variant&>(update);
    if (const auto* library = std::get_if<domain::LibrarySettings>(&group)) {
        if (library->path != current.library.path) {
            return std::unexpected(
                refusal("library", "path",
                        "The library folder can only be changed by choosing it in the folder "
                        "dialog"));
        }
        return {};
    }
    if (const auto* online = std::get_if<domain::OnlineSettings>(&group)) {
        const auto& now = current.online;
        // The first refused switch ends the check, so an update turning on both enabled and
        // background reports enabled.
        if (switched_on(now.enabled, online->enabled)) {
            return std::unexpected(refusal(
                "online", "enabled",
                "Online features can only be switched on by confirming in the native dialog"));
        }
        if (switched_on(now.background, online->background)) {
            return std::unexpected(refusal(
                "online", "background",
                "Background lookups can only be switched on by confirming in the native dialog"));
        }
        if (switched_on(now.check_updates, online->check_updates)) {
            return std::unexpected(refusal(
                "online", "checkUpdates",
                "Update checks can only be switched on by confirming in the native dialog"));
        }
    }
    return {};
}

}  // namespace zuno::core
