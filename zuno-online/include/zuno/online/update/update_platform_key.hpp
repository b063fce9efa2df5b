#pragma once
// The one file of an update manifest meant for this installation, looked up by its exact
// platform key: "linux-x86_64-deb" for the Debian package kind, "windows-x86_64-nsis" for
// every other kind. A key in another letter case is a different key.
#include <optional>
#include <string_view>

namespace zuno::online {

inline constexpr std::string_view kDebianPlatformKey = "linux-x86_64-deb";
inline constexpr std::string_view kWindowsPlatformKey = "windows-x86_64-nsis";

constexpr std::string_view platform_key_for(bool debian_package) noexcept {
    return debian_package ? kDebianPlatformKey : kWindowsPlatformKey;
}

// `files` maps a platform key (text) to the manifest's file entry, which is answered whole.
template <class FileMap>
std::optional<typename FileMap::mapped_type> update_platform_key(const FileMap& files,
                                                                 bool debian_package) {
    const auto found = files.find(typename FileMap::key_type(platform_key_for(debian_package)));
    if (found == files.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace zuno::online
