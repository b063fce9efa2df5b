#pragma once
// The online commands: online_status and online_clear_cache (the Settings → Online screen's
// status line and its "Clear online cache"), and online_enable and online_enable_background,
// the only ways to switch online access and background lookups on, each after a native
// confirmation. The two confirmations share the one-dialog turn and the quiet period after a no
// (`online::ConfirmGate`, managed state) with the update checks' confirmation.
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::ipc {

struct OnlineCommandOptions {
    // The dialogs' text tables; the program's own when null (tests pass tables of their own).
    const locale::LocaleTable* english_texts = nullptr;
    const locale::LocaleTable* portuguese_texts = nullptr;
};

// The settings writes of the confirmations run on `blocking`, which must outlive the router.
void register_online_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                              OnlineCommandOptions options = {});

}  // namespace zuno::core::ipc
