#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace zuno::core {

namespace assets {
struct AssetTable;
}
namespace ipc {
class IpcRouter;
struct CommandDescription;
struct RoutedCommand;
}
namespace dialogs {
class DialogService;
class RevealService;
}

// Hooks for the end-to-end build of the program; the product leaves them empty.
struct RunOptions {
    const assets::AssetTable* assets = nullptr;  // the embedded front end when null
    std::function<void()> hang_engine_stop;      // replaces the engine step's work
    // Registers commands of the test pages after the program's own.
    std::function<void(ipc::IpcRouter&)> extra_commands;
    // Answers the native dialogs in place of GTK's choosers (a scripted service).
    std::shared_ptr<dialogs::DialogService> dialogs;
    // Shows files and folders in place of the desktop's file manager (a recording service).
    std::shared_ptr<dialogs::RevealService> reveal;
    // Changes the command descriptions or the router's table before the start-up check reads
    // them (a fault that the check must stop the start for).
    std::function<void(std::vector<ipc::CommandDescription>&, std::vector<ipc::RoutedCommand>&)>
        alter_command_registry;
};

// The program: start-up, the event loop and the ordered shutdown. Never returns: the process
// ends with the event loop's exit status, or with 1 after the start-up failure dialog.
int run(int argc, char** argv);
int run(int argc, char** argv, RunOptions options);

}  // namespace zuno::core
