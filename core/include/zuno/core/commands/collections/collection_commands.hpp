#pragma once
// The commands of likes, ratings and labels: favorite_set, favorites_counts, rating_set,
// label_list, label_create, label_update and label_delete.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_favorite_commands(IpcRouter& router);
void register_rating_commands(IpcRouter& router);
void register_label_commands(IpcRouter& router);

inline void register_collection_commands(IpcRouter& router) {
    register_favorite_commands(router);
    register_rating_commands(router);
    register_label_commands(router);
}

}  // namespace zuno::core::ipc
