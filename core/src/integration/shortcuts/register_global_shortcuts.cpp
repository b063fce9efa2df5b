/*
 * Brings the system-wide bindings in line with the settings and records how each one fared. A
 * registration first clears the old bindings, then tries each configured action and replaces the
 * whole status list, which `global_shortcuts_state` later reads back. A refused shortcut does not
 * stop the others; its reason is kept in its entry. The session type decides first: under Wayland
 * nothing is bound.
 */
#include <cstdlib>

#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/shortcut_status_list.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

bool is_shortcut_action(std::string_view id) {
    for (std::string_view action : domain::GLOBAL_SHORTCUT_ACTIONS) {
        if (action == id) {
            return true;
        }
    }
    return false;
}

// The process's own environment, for a program that manages no services (tests of the
// command alone).
std::optional<std::string> process_variable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// The managed services' environment wins over the process's own, so both the registration and the
// state query judge the session from the same source.
bool wayland_session(const ShortcutServices* services) {
    if (services != nullptr && services->env) {
        return theme::is_wayland_session(services->env);
    }
    return theme::is_wayland_session(&process_variable);
}

}  // namespace

void register_global_shortcuts(const ipc::AppHandle& app, const domain::GeneralSettings& general) {
    namespace log = domain::log;
    const auto services = app.states().find<ShortcutServices>();
    const bool wayland = wayland_session(services.get());
    // Null both under Wayland and when no facility exists; the loop below tells the two apart by
    // testing `wayland` first.
    ShortcutFacility* facility = services && !wayland ? services->facility.get() : nullptr;
    if (facility != nullptr) {
        // Done before binding so that a combination moved from one action to another is free
        // again. A failure is logged and the registration goes on.
        if (auto cleared = facility->unbind_all(); !cleared) {
            log::debug(kShortcutsTarget, "Could not clear the system-wide shortcuts",
                       {{"error", cleared.error()}});
        }
    }
    // The map keeps its keys in byte order.
    std::vector<GlobalShortcutStatus> entries;
    for (const auto& [action, accelerator] : general.global_shortcuts) {
        // An id outside the known actions is skipped altogether and gets no entry in the status
        // list.
        if (!is_shortcut_action(action)) {
            continue;
        }
        GlobalShortcutStatus status{action, accelerator, std::nullopt};
        if (wayland) {
            status.failure = GlobalShortcutFailure::Unsupported;
        } else if (facility == nullptr) {
            log::debug(kShortcutsTarget, "System-wide shortcut refused",
                       {{"error", "no system-wide shortcut facility"}, {"action", action}});
            status.failure = GlobalShortcutFailure::Unavailable;
        } else if (!facility->parses(accelerator)) {
            status.failure = GlobalShortcutFailure::Invalid;
        } else {
            // The handler outlives this call, so it keeps its own copies of the application handle
            // and the action id.
            auto bound = facility->bind(accelerator, [app, action](ShortcutEdge edge) {
                on_global_shortcut(app, action, edge);
            });
            if (!bound) {
                log::debug(kShortcutsTarget, "System-wide shortcut refused",
                           {{"error", bound.error()}, {"action", action}});
                status.failure = GlobalShortcutFailure::Unavailable;
            }
        }
        entries.push_back(std::move(status));
    }
    if (auto list = app.states().find<ShortcutStatusList>()) {
        list->replace(std::move(entries));
    }
}

GlobalShortcutsDto global_shortcuts_state(const ipc::AppHandle& app) {
    GlobalShortcutsDto answer;
    if (auto list = app.states().find<ShortcutStatusList>()) {
        answer.entries = list->copy();
    }
    // Worked out from the session alone: it stays true when a shortcut was refused or no facility
    // exists outside Wayland.
    answer.supported = !wayland_session(app.states().find<ShortcutServices>().get());
    return answer;
}

}  // namespace zuno::core::integration::shortcuts
