#pragma once
// The updater's commands: update_status, update_check, update_enable (the one way to switch
// update checks on, after a native confirmation), update_download, update_install and
// update_open_page. The confirmation shares the one-dialog turn and the quiet period after a no
// with the online confirmations.
#include <expected>
#include <functional>
#include <string>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::ipc {

struct UpdateCommandOptions {
    // Hands a web address to the desktop's default handler; an error text on failure.
    std::function<std::expected<void, std::string>(const std::string& uri)> open_link;
    // The download page; this build's when empty.
    std::string download_page;
    // The dialog's text tables; the program's own when null (tests pass tables of their own).
    const locale::LocaleTable* english_texts = nullptr;
    const locale::LocaleTable* portuguese_texts = nullptr;
};

// Checks, downloads, installs and the confirmation's settings write run on `blocking`, which
// must outlive the router.
void register_update_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                              UpdateCommandOptions options = {});

}  // namespace zuno::core::ipc
