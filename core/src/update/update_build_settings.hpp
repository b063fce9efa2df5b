#pragma once
// The update settings this build was configured with (core/CMakeLists.txt).
#include <string_view>

namespace zuno::core::update {

// Minisign public-key text; empty in a build without a key.
std::string_view build_update_public_key();
// The 20-character trusted comment every manifest signature carries.
std::string_view build_manifest_label();
// The package this build was made for ("deb" for the Debian package), empty when none.
std::string_view build_package_type();
// Where the Debian package installs the program: what the relaunch starts.
std::string_view build_installed_program();
// The download page, for a copy that cannot update itself.
std::string_view build_download_page();

}  // namespace zuno::core::update
