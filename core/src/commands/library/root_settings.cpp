// root_set_enabled, root_rescan and excludes_set.
#include <filesystem>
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

// Takes the error by value so that callers can move it in; both commands that write to the store
// answer its failures through here.
CommandFailure store_failure(store::StoreError error) {
    return store::store_error_to_app_error(std::move(error));
}

// The root's service started with the excludes just read back with it.
std::expected<void, domain::AppError> start_with(const librarysync::LibrarySyncer& syncer,
                                                 const store::RootConfigRows& root) {
    return librarysync::start_root_sync(
        syncer, librarysync::RootSyncConfig{std::filesystem::path(root.row.path), root.excludes,
                                            root.row.id});
}

// For a write that finds no root, as when the root was removed after the command loaded it.
CommandResult root_not_found() {
    return std::unexpected(
        store::library_path_error_to_app_error(store::LibraryPathError::root_not_found()));
}

// The store is switched first, then the service follows, then listeners are told. The event and
// the answer are reached only when the steps before them succeeded.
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
    // Loaded only for its error: an id that fails to load is answered here, before the write.
    if (auto root = library::load_library_root(store, *id); !root) {
        return std::unexpected(std::move(root.error()));
    }
    // The flag, the tracks' mark (an offline root's tracks stay hidden until its service finds
    // the folder again) and the answer in one transaction: a failure leaves all as it was, the
    // running service included.
    auto switched = store::switch_library_root(store, *id, *enabled);
    if (!switched) {
        return std::unexpected(store_failure(std::move(switched.error())));
    }
    // Two layers are checked: the outer one holds a store failure, the inner one is empty when
    // there was no root to switch.
    if (!*switched) {
        return root_not_found();
    }
    // `start_with` reads the path and excludes out of `switched`, so it has to run before the
    // moves below empty them.
    if (*enabled) {
        if (auto started = start_with(syncer, **switched); !started) {
            return std::unexpected(std::move(started.error()));
        }
    } else {
        librarysync::stop_root_sync(syncer, *id);
    }
    // These names refer into `switched` and are no copies, so the moves on the next line take its
    // contents. Nothing may read `switched` after that.
    auto& [row, root_excludes] = **switched;
    const auto dto = library::root_dto_of(std::move(row), std::move(root_excludes));
    events::emit_library_changed(call.app());
    return json_value(domain::wire::to_json(dto));
}

// Changes no row, so unlike the other two commands it emits no change event and answers null.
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
    // A disabled root is not an error: no sync is triggered and the call still answers null.
    if (root->enabled) {
        auto started = librarysync::trigger_root_sync(*(*state)->library_sync, *id, root->path);
        if (!started) {
            return std::unexpected(std::move(started.error()));
        }
    }
    return json_null();
}

// The root is loaded before the list is checked, so a call with both an unknown id and a bad list
// is answered with the root's error.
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
    // The store is given the normalized list, not the argument as sent. A refused list returns
    // here, before anything is written.
    auto accepted = library::normalize_root_excludes(*excludes);
    if (!accepted) {
        return std::unexpected(store::library_path_error_to_app_error(accepted.error()));
    }
    // The new list and the answer read back with it in one transaction: a failure leaves the
    // earlier list, and the running service keeps it.
    auto replaced = store::replace_root_excludes_and_read(store, *id, *accepted);
    if (!replaced) {
        return std::unexpected(store_failure(std::move(replaced.error())));
    }
    if (!*replaced) {
        return root_not_found();
    }
    // An enabled root's service is started with the excludes just stored. A disabled root only has
    // them saved; they reach its service when `root_set_enabled` starts it with the excludes read
    // back.
    if (root->enabled) {
        if (auto started = start_with(*(*state)->library_sync, **replaced); !started) {
            return std::unexpected(std::move(started.error()));
        }
    }
    // Taken apart only after the start above, which still needs the path and the list in
    // `replaced`.
    auto& [row, root_excludes] = **replaced;
    const auto dto = library::root_dto_of(std::move(row), std::move(root_excludes));
    events::emit_library_changed(call.app());
    return json_value(domain::wire::to_json(dto));
}

}  // namespace

// Each of the three bodies calls the store directly and answers without deferring, so all of them
// are registered for the blocking pool.
void register_root_setting_commands(IpcRouter& router) {
    router.register_command("root_set_enabled", &root_set_enabled, BodyPool::Blocking);
    router.register_command("root_rescan", &root_rescan, BodyPool::Blocking);
    router.register_command("excludes_set", &excludes_set, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
