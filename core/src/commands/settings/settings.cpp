// update_settings and get_library_path.
#include <memory>
#include <utility>

#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/ipc/declarations/settings.hpp"
#include "zuno/core/settings/library_path.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/core/settings/settings_update_check.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::ipc {
namespace {

// Works in two stages: the change is saved, then the stored result is applied to the running
// program. A failure to get the state, decode the argument or save returns before the appliers are
// built, so no step runs for a refused change.
CommandResult update_settings(CommandCall& call, const SettingsCommandOptions& options) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto update = call.arg(cmd::update_settings::update);
    if (!update) {
        return std::unexpected(update.error());
    }
    auto saved = save_settings_change(*(*state)->settings, std::move(*update),
                                      &check_settings_update_allowed);
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    // Applied after the write lock is released, in the order the changes were stored.
    const auto appliers = options.appliers
                              ? options.appliers(**state)
                              : program_settings_appliers(**state, window_apply_parts(call.app()));
    // Just the turn is moved out of the result; saved->settings stays valid for this call and for
    // the reply below.
    apply_settings_in_turn(std::move(saved->turn), appliers, *saved->settings);
    // The reply is serialized from the saved settings, not from the update that came in.
    return JsonReply{serialize_settings(current_settings(*saved->settings))};
}

CommandResult get_library_path(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    const auto path = current_library_path(*(*state)->settings);
    // Having no library path is a normal answer, null, and not an error.
    if (!path) {
        return json_null();
    }
    // A native path need not be valid UTF-8, which the JSON library requires when it writes a
    // string. The conversion is lossy, so for such a path the reply can differ from the real name
    // on disk.
    return json_value(nlohmann::json(domain::text::utf8_lossy(path->native())));
}

}  // namespace

void register_settings_commands(IpcRouter& router, SettingsCommandOptions options) {
    // The options move into one shared constant object because the handler runs long after this
    // function has returned.
    auto shared = std::make_shared<const SettingsCommandOptions>(std::move(options));
    // Writes a row and may wait for its apply turn: never on an async worker.
    router.register_command(
        "update_settings", [shared](CommandCall& call) { return update_settings(call, *shared); },
        BodyPool::Blocking);
    router.register_command("get_library_path", &get_library_path);
}

}  // namespace zuno::core::ipc
