// missing_forget and missing_unforget.
#include <cstdint>
#include <span>
#include <vector>

#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/health/library_health.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/library_health.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"

namespace zuno::core::ipc {

namespace {

// Tighter than the shared id-list rule, which runs first.
constexpr std::size_t kMaxForgetIds = 10'000;

using ForgetWork = std::expected<std::uint32_t, domain::AppError> (*)(
    const store::Store&, std::span<const std::int64_t>);

// The checks, then one statement; `library:changed` only when a row changed.
CommandResult change_forgotten(CommandCall& call, const std::vector<std::int64_t>& ids,
                               ForgetWork work) {
    // Shared body of both commands; `work` is the one difference, so the limits, the empty case
    // and the event rule can't drift apart.
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (auto valid = validate_collection_ids(ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // A list of exactly 10,000 ids passes; 10,001 are refused as a whole and nothing is changed.
    if (ids.size() > kMaxForgetIds) {
        return std::unexpected(invalid_argument("too many ids"));
    }
    // An empty list is a valid request that changes nothing, so it answers 0 without calling
    // `work`.
    if (ids.empty()) {
        return json_value(nlohmann::json(0));
    }
    auto changed = work(*(*state)->store, ids);
    if (!changed) {
        return std::unexpected(std::move(changed.error()));
    }
    // If one of three ids changes a row, the event is sent and the reply is 1. If none does, the
    // reply is 0 and listeners aren't made to reload.
    if (*changed > 0) {
        events::emit_library_changed(call.app());
    }
    return json_value(nlohmann::json(*changed));
}

CommandResult missing_forget(CommandCall& call) {
    auto ids = call.arg(cmd::missing_forget::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    return change_forgotten(call, *ids, &health::forget_missing);
}

// Same path as forgetting with the opposite store function, so its count also covers only the rows
// that changed.
CommandResult missing_unforget(CommandCall& call) {
    auto ids = call.arg(cmd::missing_unforget::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    return change_forgotten(call, *ids, &health::unforget_missing);
}

}  // namespace

// Registers four commands through one call: the report, forget, unforget and relink.
void register_health_commands(IpcRouter& router) {
    register_health_report_command(router);
    router.register_command(cmd::missing_forget::command_name, &missing_forget, BodyPool::Blocking);
    router.register_command(cmd::missing_unforget::command_name, &missing_unforget,
                            BodyPool::Blocking);
    register_missing_relink_command(router);
}

}  // namespace zuno::core::ipc
