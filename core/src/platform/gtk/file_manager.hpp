#pragma once
// Showing a folder selected in the system file manager (org.freedesktop.FileManager1), and the
// web view library's version.
#include <expected>
#include <filesystem>
#include <string>

namespace zuno::core::platform::gtk {

std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& item);

// "major.minor.micro" of the WebKitGTK library in use.
std::string webkit_version();

}  // namespace zuno::core::platform::gtk
