#pragma once
// How the collection commands reach the store. Their bodies are async commands that wait on a
// blocking store call; until the router can place a body on the blocking pool itself, they
// register through this one helper, so the switch is made here alone.
#include <string_view>
#include <utility>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

inline void register_store_command(IpcRouter& router, std::string_view name, CommandBody body) {
    router.register_command(name, std::move(body));
}

}  // namespace zuno::core::ipc
