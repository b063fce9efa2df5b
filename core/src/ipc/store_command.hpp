#pragma once
// How the collection commands reach the store. Their bodies are async commands that wait on a
// blocking store call, so they run on the blocking pool and never hold an async worker.
#include <string_view>
#include <utility>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

inline void register_store_command(IpcRouter& router, std::string_view name, CommandBody body) {
    router.register_command(name, std::move(body), BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
