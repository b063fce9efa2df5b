#pragma once
// Showing files and folders in the desktop's file manager. The program installs the platform's
// implementation as managed state; tests install a recording one. Both calls block (a bus call,
// a launch) and may run on any thread; no shell and no command line is ever made from a path.
#include <expected>
#include <filesystem>
#include <string>

namespace zuno::core::dialogs {

class RevealService {
  public:
    virtual ~RevealService() = default;
    // Opens the folder that holds `item` with the item selected. Fails, with a text of its own,
    // when the item does not exist or cannot be handed to the file manager.
    virtual std::expected<void, std::string> show_item(const std::filesystem::path& item) = 0;
    // Opens `path` with the desktop's default handler: for a folder, the file manager.
    virtual std::expected<void, std::string> open_with_default(
        const std::filesystem::path& path) = 0;
};

}  // namespace zuno::core::dialogs
