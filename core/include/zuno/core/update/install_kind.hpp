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

// What the detection looks at: an environment variable by name, and the running executable's
// own path (none when it cannot be read).
struct InstallProbe {
    std::function<std::optional<std::string>(std::string_view name)> env;
    std::function<std::optional<std::filesystem::path>()> executable_path;
};

// The process's environment and /proc/self/exe.
InstallProbe system_install_probe();

// `ZUNO_INSTALL` equal to "nix", or an executable under /nix/store, is a Nix install; this build
// never carries the Windows installer's marker; anything else (a .deb package included) is other.
InstallKind detect_install_kind(const InstallProbe& probe);

// The kind's wire name: "windows", "deb", "nix" or "other".
std::string install_kind_wire_name(InstallKind kind);

}  // namespace zuno::core::update
