#pragma once
// The commands of likes, ratings, labels, the listening history and metadata edits:
// favorite_set, favorites_counts, rating_set, label_list, label_create, label_update,
// label_delete, label_assign, label_usage, history_page, history_remove, history_clear,
// metadata_override_state, metadata_override_set and metadata_override_clear.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_favorite_commands(IpcRouter& router);
void register_rating_commands(IpcRouter& router);
void register_label_commands(IpcRouter& router);
void register_history_commands(IpcRouter& router);
void register_metadata_commands(IpcRouter& router);

inline void register_collection_commands(IpcRouter& router) {
    register_favorite_commands(router);
    register_rating_commands(router);
    register_label_commands(router);
    register_history_commands(router);
    register_metadata_commands(router);
}

}  // namespace zuno::core::ipc
