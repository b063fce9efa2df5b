#pragma once
// The page's calls into the IPC router. The caller is always the shell's one web view: its
// window's label, the same label for the web view, a page of the app's own origin, the top
// frame. The shell establishes all of that before a call gets here (view URI, per-load secret);
// nothing the page says about itself is used.
#include "zuno/core/app/page_link.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::app {

// The router must outlive the transport.
InvokeTransport router_transport(ipc::IpcRouter& router);

}  // namespace zuno::core::app
