/*
 * Works out how this copy was installed, which decides whether it can update itself. The system
 * lookups are gathered in an InstallProbe, so detect_install_kind depends only on the probe it is
 * given. Signs of Nix are tried first, and the package type set at build time decides the rest.
 */
#include "zuno/core/update/install_kind.hpp"

#include <cstdlib>
#include <system_error>

#include "update/update_build_settings.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::update {
namespace {

// Whether the path's first components are "/" "nix" "store" (so /nix/storehouse is not).
bool under_nix_store(const std::filesystem::path& path) {
    auto it = path.begin();
    for (const char* expected : {"/", "nix", "store"}) {
        // A short path such as /nix reaches its end here and fails before the iterator is read.
        if (it == path.end() || it->native() != expected) {
            return false;
        }
        ++it;
    }
    return true;
}

}  // namespace

InstallProbe system_install_probe() {
    return {[](std::string_view name) -> std::optional<std::string> {
                // getenv needs a null-terminated name, which a string_view does not promise, hence
                // the temporary string.
                const char* value = std::getenv(std::string(name).c_str());
                if (value == nullptr) {
                    return std::nullopt;
                }
                return std::string(value);
            },
            []() -> std::optional<std::filesystem::path> {
                std::error_code ec;
                // The error_code overload reports a failed read without throwing; the result is
                // then nullopt and detection moves on to the package type.
                auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
                if (ec) {
                    return std::nullopt;
                }
                return path;
            },
            std::string(build_package_type())};
}

// The order matters: a build whose package type is "deb" but which runs from /nix/store is
// reported as Nix. Empty probe functions are skipped, and a ZUNO_INSTALL value other than "nix"
// has no effect.
InstallKind detect_install_kind(const InstallProbe& probe) {
    if (probe.env) {
        if (auto value = probe.env("ZUNO_INSTALL"); value && *value == "nix") {
            return InstallKind::Nix;
        }
    }
    if (probe.executable_path) {
        if (auto path = probe.executable_path(); path && under_nix_store(*path)) {
            return InstallKind::Nix;
        }
    }
    if (probe.package_type == "nsis") {
        return InstallKind::Windows;
    }
    if (probe.package_type == "deb") {
        return InstallKind::Deb;
    }
    return InstallKind::Other;
}

std::string install_kind_wire_name(InstallKind kind) {
    return domain::wire::to_json(kind).get<std::string>();
}

}  // namespace zuno::core::update
