/*
 * Returns build constants through small functions. The include stands inside the unnamed
 * namespace, so what it declares stays local and callers depend on the header alone.
 */
#include "update/update_build_settings.hpp"

namespace zuno::core::update {
namespace {

#include "zuno/core/update/update_build_settings.inc"

}  // namespace

std::string_view build_update_public_key() {
    return kBuildUpdatePublicKey;
}

std::string_view build_manifest_label() {
    return kBuildManifestLabel;
}

std::string_view build_package_type() {
    return kBuildPackageType;
}

std::string_view build_installed_program() {
    return kBuildInstalledProgram;
}

std::string_view build_download_page() {
    return kBuildDownloadPage;
}

}  // namespace zuno::core::update
