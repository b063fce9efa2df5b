#pragma once
// How this copy of the program was installed, worked out once at start: the contact draft, the
// diagnostics file and the updater all read it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/events/update_status.hpp"

namespace zuno::core::update {

// What the detection looks at: an environment variable by name, the running executable's own
// path (none when it cannot be read), and the package type the build was made for.
struct InstallProbe {
    std::function<std::optional<std::string>(std::string_view name)> env;
    std::function<std::optional<std::filesystem::path>()> executable_path;
    // "nsis" for the Windows installer, "deb" for the Debian package; empty or anything else
    // for a build made for no package.
    std::string package_type;
};

// The process's environment, /proc/self/exe and this build's package type (the ZUNO_PACKAGE_TYPE
// build setting).
InstallProbe system_install_probe();

// In order: `ZUNO_INSTALL` equal to "nix", or an executable under /nix/store, is a Nix install;
// then the package type: the Windows installer or the Debian package; anything else is other.
// `ZUNO_INSTALL` names no other kind.
InstallKind detect_install_kind(const InstallProbe& probe);

// The kind's wire name: "windows", "deb", "nix" or "other".
std::string install_kind_wire_name(InstallKind kind);

}  // namespace zuno::core::update
