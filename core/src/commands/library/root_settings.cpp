// root_set_enabled, root_rescan and excludes_set.
#include <string>
#include <utility>
#include <vector>

#include "zuno/core/commands/library/library_root_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/library_roots.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/library/library_roots.hpp"
#include "zuno/core/library/root_excludes.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

CommandFailure store_failure(store::StoreError error) {
    return store::store_error_to_app_error(std::move(error));
}

CommandResult root_set_enabled(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::root_set_enabled::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    auto enabled = call.arg(cmd::root_set_enabled::enabled);
    if (!enabled) {
        return std::unexpected(enabled.error());
    }
    const auto& store = *(*state)->store;
    const auto& syncer = *(*state)->library_sync;
    auto root = library::load_library_root(store, *id);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    if (auto set = store::set_root_enabled(store, *id, *enabled); !set) {
        return std::unexpected(store_failure(std::move(set.error())));
    }
    if (*enabled) {
        // An offline root's tracks stay hidden until its service finds the folder again.
        const bool offline = root->status == store::kRootStatusOffline;
        if (auto marked = store::set_root_offline(store, *id, offline); !marked) {
            return std::unexpected(store_failure(std::move(marked.error())));
        }
        if (auto started = librarysync::trigger_root_sync(syncer, *id, root->path); !started) {
            return std::unexpected(std::move(started.error()));
        }
    } else {
        librarysync::stop_root_sync(syncer, *id);
        if (auto marked = store::set_root_offline(store, *id, true); !marked) {
            return std::unexpected(store_failure(std::move(marked.error())));
        }
    }
    auto dto = library::reload_root_config(store, *id);
    if (!dto) {
        return std::unexpected(std::move(dto.error()));
    }
    events::emit_library_changed(call.app());
    return json_value(domain::wire::to_json(*dto));
}

CommandResult root_rescan(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::root_rescan::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    auto root = library::load_library_root(*(*state)->store, *id);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    if (root->enabled) {
        auto started = librarysync::trigger_root_sync(*(*state)->library_sync, *id, root->path);
        if (!started) {
            return std::unexpected(std::move(started.error()));
        }
    }
    return json_null();
}

CommandResult excludes_set(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::excludes_set::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    auto excludes = call.arg(cmd::excludes_set::excludes);
    if (!excludes) {
        return std::unexpected(excludes.error());
    }
    const auto& store = *(*state)->store;
    auto root = library::load_library_root(store, *id);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    auto accepted = library::normalize_root_excludes(*excludes);
    if (!accepted) {
        return std::unexpected(store::library_path_error_to_app_error(accepted.error()));
    }
    if (auto replaced = store::replace_root_excludes(store, *id, *accepted); !replaced) {
        return std::unexpected(store_failure(std::move(replaced.error())));
    }
    if (root->enabled) {
        // A failure here comes after the new list is stored; the running service keeps the
        // old one until it is next started.
        auto started = librarysync::trigger_root_sync(*(*state)->library_sync, *id, root->path);
        if (!started) {
            return std::unexpected(std::move(started.error()));
        }
    }
    auto dto = library::reload_root_config(store, *id);
    if (!dto) {
        return std::unexpected(std::move(dto.error()));
    }
    events::emit_library_changed(call.app());
    return json_value(domain::wire::to_json(*dto));
}

}  // namespace

void register_root_setting_commands(IpcRouter& router) {
    router.register_command("root_set_enabled", &root_set_enabled, BodyPool::Blocking);
    router.register_command("root_rescan", &root_rescan, BodyPool::Blocking);
    router.register_command("excludes_set", &excludes_set, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
