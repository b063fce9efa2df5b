#pragma once
// The desktop's file manager: an item shown selected in its folder through the
// org.freedesktop.FileManager1 service on the session bus, or its folder opened with the default
// handler when no session bus can be reached or nobody serves that interface; and the web view
// library's version.
#include <expected>
#include <filesystem>
#include <string>

#include "zuno/core/dialogs/reveal_service.hpp"

namespace zuno::core::platform::gtk {

struct FileManagerRevealOptions {
    // How long ShowItems may take. A reply that does not come in time counts as asked: the file
    // manager may be slow to start, and a second window would be worse.
    int show_items_timeout_ms = 5000;
};

class FileManagerReveal final : public dialogs::RevealService {
  public:
    explicit FileManagerReveal(FileManagerRevealOptions options = {}) : options_(options) {}

    // The item must exist (its own entry, links not followed). URIs are made from the path's
    // bytes; the startup id is empty.
    std::expected<void, std::string> show_item(const std::filesystem::path& item) override;
    // g_app_info_launch_default_for_uri on the path's URI.
    std::expected<void, std::string> open_with_default(const std::filesystem::path& path) override;

  private:
    FileManagerRevealOptions options_;
};

// "major.minor.micro" of the WebKitGTK library in use.
std::string webkit_version();

}  // namespace zuno::core::platform::gtk
