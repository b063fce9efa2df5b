#pragma once
// The folder a track's path names, as std::filesystem::path::parent_path() gives it, worked out
// on the text for the usual path ("/" then names between single slashes, no trailing slash) and
// left to the path type for any other.
#include <filesystem>
#include <string>
#include <string_view>

namespace zuno::core::m3u {

// A view into `file`, or into `scratch` when the path type had to make it.
inline std::string_view track_folder_key(std::string_view file, std::string& scratch) {
    const std::size_t last = file.rfind('/');
    if (file.starts_with('/') && last + 1 < file.size() &&
        file.find("//") == std::string_view::npos) {
        return last == 0 ? file.substr(0, 1) : file.substr(0, last);
    }
    scratch = std::filesystem::path(file).parent_path().native();
    return scratch;
}

}  // namespace zuno::core::m3u
