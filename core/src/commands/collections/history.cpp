// history_page, history_remove, history_clear and time_machine_report.
#include <cstdint>
#include <optional>
#include <vector>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/history/history_page.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/time_machine/local_day.hpp"
#include "zuno/core/time_machine/time_machine_report.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::core::ipc {
namespace {

// Four commands over the play history. The page and the report read through the catalog, while
// removing and clearing write through the store. Arguments are checked before any data is read or
// written, and the first failure becomes the reply. Both writers send the History event only when
// plays were really removed, so a call that removes nothing causes no refresh.
constexpr std::size_t kMaxRemovedPlays = 5'000;
// ±100,000,000 days around 1970-01-01, in milliseconds.
constexpr std::int64_t kFarthestPeriodBoundMs = 8'640'000'000'000'000;

CommandResult history_page(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto args = call.arg(cmd::history_page::args);
    if (!args) {
        return std::unexpected(args.error());
    }
    // Must come before the read: read_history_page gets the arguments exactly as the caller sent
    // them.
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
    // The limit is inclusive and counts repeats: 5,000 entries pass and 5,001 are refused.
    if (ids.size() > kMaxRemovedPlays) {
        return std::unexpected(invalid_argument("too many plays"));
    }
    for (const auto id : ids) {
        // Zero and negative ids are refused. With 4, 0, 9 the loop stops at 0, and since the store
        // call comes later, play 4 is not removed either.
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
    // An empty list passes check_play_ids and succeeds here without a store call or an event.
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
    // Takes no arguments and so needs no check: the whole history goes, and only the count comes
    // back.
    auto removed = store::clear_play_events(*(*state)->store);
    if (!removed) {
        return std::unexpected(store::store_error_to_app_error(std::move(removed.error())));
    }
    // Clearing a history that was already empty counts 0 and stays silent.
    if (*removed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::History);
    }
    return json_null();
}

// Each present bound within range, the lower first, then a non-empty period; every refusal
// is "date range".
std::expected<void, domain::AppError> check_period(const domain::TimeMachineArgs& args) {
    const auto in_range = [](std::optional<std::int64_t> bound) {
        // A missing bound counts as in range, and both limits are themselves allowed.
        return !bound || (*bound >= -kFarthestPeriodBoundMs && *bound <= kFarthestPeriodBoundMs);
    };
    // The range tests come first, then the order, which is compared only when both bounds are
    // present. From 1000 to 1000 is refused as empty, from 1000 to 1001 passes, and a lone bound
    // leaves the other side open.
    if (!in_range(args.from_ms) || !in_range(args.to_ms) ||
        (args.from_ms && args.to_ms && *args.from_ms >= *args.to_ms)) {
        return std::unexpected(invalid_argument("date range"));
    }
    return {};
}

CommandResult time_machine_report(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto args = call.arg(cmd::time_machine_report::args);
    if (!args) {
        return std::unexpected(args.error());
    }
    if (auto valid = check_period(*args); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // A zone set in the app state wins over the system's. Without one the system zone is asked for
    // on every call, so nothing here keeps an old zone between reports.
    const auto& pinned = (*state)->local_zone;
    const auto zone = pinned ? *pinned : time_machine::LocalZone::system();
    auto report = time_machine::build_time_machine_report(*(*state)->catalog, zone, args->from_ms,
                                                          args->to_ms);
    if (!report) {
        return std::unexpected(std::move(report.error()));
    }
    return JsonReply{domain::wire::write_json(*report)};
}

}  // namespace

// The handlers have internal linkage, so this function is the way other code gets them onto the
// router.
void register_history_commands(IpcRouter& router) {
    register_store_command(router, "history_page", &history_page);
    register_store_command(router, "history_remove", &history_remove);
    register_store_command(router, "history_clear", &history_clear);
    register_store_command(router, "time_machine_report", &time_machine_report);
}

}  // namespace zuno::core::ipc
