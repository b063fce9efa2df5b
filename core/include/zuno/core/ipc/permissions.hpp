#pragma once
// The command permission table: which window may make which call. Built once from the two
// capabilities (the main window's and the mini window's) over the program's own permission
// manifest; every call a page makes is decided here before its arguments are read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::ipc {

// A page served by the program from its embedded assets is local; any other page is remote.
enum class PageOrigin { Local, Remote };

struct Grant {
    PageOrigin origin = PageOrigin::Local;
    std::vector<std::string> window_patterns;   // glob patterns over window labels
    std::vector<std::string> webview_patterns;  // glob patterns over web-view labels
    std::optional<std::uint64_t> scope_id;
};

struct Permission {
    std::string id;
    std::vector<std::string> allows;  // call names
    std::vector<std::string> denies;
};

struct Capability {
    std::string id;
    std::vector<std::string> windows;
    std::vector<std::string> permissions;  // "manifest:permission" or a plain app permission id
};

// The program's own manifest: `allow-` and `deny-` for every command ("_" becomes "-").
std::vector<Permission> app_acl_permissions();
// The two capabilities the table is built from.
std::vector<Capability> app_capabilities();

// The permission id of a command: "allow-" + the name with "_" replaced by "-".
std::string allow_permission_id(std::string_view command);

class PermissionTable {
  public:
    // Builds the resolved table from the app manifest and the two capabilities.
    static PermissionTable build();

    // Whether the call is granted to a page in `window_label` / `webview_label` of `origin`:
    // the first grant whose origin matches and one of whose patterns matches decides.
    bool allows(std::string_view call, std::string_view window_label,
                std::string_view webview_label, PageOrigin origin) const;

    // Call name to its grants, in byte order of the names.
    const std::map<std::string, std::vector<Grant>, std::less<>>& resolved() const {
        return resolved_;
    }

  private:
    std::map<std::string, std::vector<Grant>, std::less<>> resolved_;
    std::map<std::string, std::vector<Grant>, std::less<>> denied_;
};

// The refusal texts the page receives.
std::string not_allowed_text(std::string_view call);
std::string not_found_text(std::string_view call);
std::string plugin_not_found_text(std::string_view plugin);

}  // namespace zuno::core::ipc
