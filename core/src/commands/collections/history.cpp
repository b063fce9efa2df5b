// history_page, history_remove and history_clear.
#include <vector>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/history/history_page.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::core::ipc {
namespace {

constexpr std::size_t kMaxRemovedPlays = 5'000;

CommandResult history_page(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto args = call.arg(cmd::history_page::args);
    if (!args) {
        return std::unexpected(args.error());
    }
    if (auto valid = history::check_history_page_args(*args); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto page = history::read_history_page(*(*state)->catalog, *args);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return JsonReply{domain::wire::write_json(*page)};
}

// The count is checked before any id, then the ids in order.
std::expected<void, domain::AppError> check_play_ids(const std::vector<std::int64_t>& ids) {
    if (ids.size() > kMaxRemovedPlays) {
        return std::unexpected(invalid_argument("too many plays"));
    }
    for (const auto id : ids) {
        if (id < 1) {
            return std::unexpected(invalid_argument("play id"));
        }
    }
    return {};
}

CommandResult history_remove(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto ids = call.arg(cmd::history_remove::event_ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    if (auto valid = check_play_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (ids->empty()) {
        return json_null();
    }
    auto removed = store::remove_play_events(*(*state)->store, *ids);
    if (!removed) {
        return std::unexpected(store::store_error_to_app_error(std::move(removed.error())));
    }
    if (*removed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::History);
    }
    return json_null();
}

CommandResult history_clear(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto removed = store::clear_play_events(*(*state)->store);
    if (!removed) {
        return std::unexpected(store::store_error_to_app_error(std::move(removed.error())));
    }
    if (*removed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::History);
    }
    return json_null();
}

}  // namespace

void register_history_commands(IpcRouter& router) {
    register_store_command(router, "history_page", &history_page);
    register_store_command(router, "history_remove", &history_remove);
    register_store_command(router, "history_clear", &history_clear);
}

}  // namespace zuno::core::ipc
