/*
 * Decides which window may make which IPC call. Each command in the command table gets an allow
 * and a deny permission id, and two capabilities grant such ids to the windows "main" and "mini".
 * PermissionTable::build() resolves these ids into call names and stores the grants per call, so
 * allows() needs a lookup by name and a match of origin and labels. A call without a matching
 * grant is refused. The text functions at the end word the rejections that go back to the caller.
 */
#include "zuno/core/ipc/permissions.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "zuno/core/ipc/command_table.hpp"

namespace zuno::core::ipc {
namespace {

constexpr std::string_view kEventListen = "plugin:event|listen";
constexpr std::string_view kEventUnlisten = "plugin:event|unlisten";
constexpr std::string_view kEventListenPermission = "core:event:allow-listen";
constexpr std::string_view kEventUnlistenPermission = "core:event:allow-unlisten";

// The calls the mini window may make besides the two event operations.
constexpr std::array<std::string_view, 17> kMiniCommands = {
    "app_ready",      "get_audio_state", "get_layout_state", "get_queue_state",     "get_settings",
    "load_themes",    "pause_track",     "play_next_track",  "play_previous_track", "resume_track",
    "seek_to",        "set_layout_mode", "set_volume",       "toggle_play",         "toggle_repeat",
    "toggle_shuffle", "user_css_get",
};

// "main" matches that label alone, while a pattern such as "main-*" would match "main-2". With
// flags 0, fnmatch gives `/` and a leading dot no special treatment, so `*` covers them too.
bool glob_matches(const std::string& pattern, std::string_view label) {
    // A pattern without glob characters matches the whole label only, without fnmatch's copy.
    if (pattern.find_first_of("*?[\\") == std::string::npos) {
        return pattern == label;
    }
    std::string subject(label);
    return ::fnmatch(pattern.c_str(), subject.c_str(), 0) == 0;
}

bool grant_matches(const Grant& grant, std::string_view window_label,
                   std::string_view webview_label, PageOrigin origin) {
    // The origin has to match whatever the labels are. After that one label is enough, the
    // window's or the webview's, and an empty pattern list matches nothing.
    if (grant.origin != origin) {
        return false;
    }
    auto matches = [](const std::vector<std::string>& patterns, std::string_view label) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const std::string& p) { return glob_matches(p, label); });
    };
    return matches(grant.window_patterns, window_label) ||
           matches(grant.webview_patterns, webview_label);
}

// The call names one granted permission id stands for.
std::vector<std::string> calls_of(std::string_view permission,
                                  const std::map<std::string, Permission, std::less<>>& acl) {
    // The two event operations are not in the command table, so the ACL map has no entry for their
    // ids and they are translated here.
    if (permission == kEventListenPermission) {
        return {std::string(kEventListen)};
    }
    if (permission == kEventUnlistenPermission) {
        return {std::string(kEventUnlisten)};
    }
    auto it = acl.find(permission);
    // An id without an entry grants nothing and raises no error, so a misspelt name in a
    // capability shows up as a refused call.
    return it == acl.end() ? std::vector<std::string>{} : it->second.allows;
}

}  // namespace

// Turns "seek_to" into "allow-seek-to". The capabilities and the ACL both build their ids here,
// which is what makes them meet in build().
std::string allow_permission_id(std::string_view command) {
    std::string id = "allow-";
    id += command;
    std::replace(id.begin(), id.end(), '_', '-');
    return id;
}

std::vector<Permission> app_acl_permissions() {
    std::vector<Permission> permissions;
    for (const auto& command : all_commands()) {
        std::string name(command.name);
        permissions.push_back({allow_permission_id(name), {name}, {}});
        auto deny = allow_permission_id(name);
        // Swaps the five letters of "allow" for "deny" and keeps the rest: "allow-seek-to" becomes
        // "deny-seek-to".
        deny.replace(0, 5, "deny");
        permissions.push_back({std::move(deny), {}, {name}});
    }
    std::sort(permissions.begin(), permissions.end(),
              [](const Permission& a, const Permission& b) { return a.id < b.id; });
    return permissions;
}

std::vector<Capability> app_capabilities() {
    Capability main{"main-window", {"main"}, {}};
    // The main window is granted the whole command table, so a new command is open to it at once.
    // The mini window works from a fixed list and gets a new command only when its name is added
    // there.
    for (const auto& command : all_commands()) {
        main.permissions.push_back(allow_permission_id(command.name));
    }
    main.permissions.emplace_back(kEventListenPermission);
    main.permissions.emplace_back(kEventUnlistenPermission);

    Capability mini{"mini-window", {"mini"}, {}};
    for (auto command : kMiniCommands) {
        mini.permissions.push_back(allow_permission_id(command));
    }
    mini.permissions.emplace_back(kEventListenPermission);
    mini.permissions.emplace_back(kEventUnlistenPermission);
    return {std::move(main), std::move(mini)};
}

PermissionTable PermissionTable::build() {
    std::map<std::string, Permission, std::less<>> acl;
    for (auto& permission : app_acl_permissions()) {
        // Copied first because the permission is moved into the map by the same call that needs
        // its id as the key.
        auto id = permission.id;
        acl.emplace(std::move(id), std::move(permission));
    }
    PermissionTable table;
    for (const auto& capability : app_capabilities()) {
        for (const auto& permission : capability.permissions) {
            for (const auto& call : calls_of(permission, acl)) {
                // Grants add up per call: "seek_to" gets one from the main capability if the
                // command table has it, and one from the mini capability on the same condition.
                // The webview patterns are left empty, so these grants match by window label
                // alone.
                table.resolved_[call].push_back(
                    Grant{PageOrigin::Local, capability.windows, {}, std::nullopt});
            }
        }
    }
    return table;
}

bool PermissionTable::allows(std::string_view call, std::string_view window_label,
                             std::string_view webview_label, PageOrigin origin) const {
    // Denials are looked at first, so a matching one wins over any grant. One that does not match
    // this caller has no effect, and the grants are then checked as usual.
    if (auto denied = denied_.find(call); denied != denied_.end()) {
        for (const auto& grant : denied->second) {
            if (grant_matches(grant, window_label, webview_label, origin)) {
                return false;
            }
        }
    }
    auto entry = resolved_.find(call);
    // Being refused is the default: a call name nobody was granted has no entry at all. A
    // "root_add" from "mini" fails either here or in the match below, as that name is not in the
    // mini list.
    if (entry == resolved_.end()) {
        return false;
    }
    return std::any_of(entry->second.begin(), entry->second.end(), [&](const Grant& grant) {
        return grant_matches(grant, window_label, webview_label, origin);
    });
}

std::string not_allowed_text(std::string_view call) {
    return fmt::format("Command {} not allowed by ACL", call);
}

std::string not_found_text(std::string_view call) {
    return fmt::format("Command {} not found", call);
}

std::string plugin_not_found_text(std::string_view plugin) {
    return fmt::format("plugin {} not found", plugin);
}

}  // namespace zuno::core::ipc
