// track_reveal, folder_reveal and their shared reveal step.
#include <exception>
#include <string>
#include <utility>

#include "commands/folders/folder_command_bodies.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/dialogs/reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/library/reveal_paths.hpp"

namespace zuno::core::ipc {
namespace {

// Both kinds of reveal failure share this code and severity; only the message tells them apart,
// and the cause is attached as the source.
domain::AppError reveal_failed(std::string message, std::string cause) {
    return attach_error_source(
        domain::AppError("FOLDER_REVEAL_FAILED", domain::Severity::Warning, std::move(message)),
        std::move(cause));
}

// Adapts the command's hook to the path look-up. The hook takes a step name, "lookup" here and
// "reveal" in the later task, so one hook can tell the two apart.
library::LookupTasks lookup_tasks(const RevealContext& context) {
    library::LookupTasks tasks{context.pool, {}};
    // The wrapper is set only for a real hook, since calling an empty function object would throw.
    if (context.options.before_task) {
        tasks.before_task = [hook = context.options.before_task] { hook("lookup"); };
    }
    return tasks;
}

// Common end of both commands. `item` arrives as a result, so a failed look-up is passed on
// unchanged and the file manager is never asked.
CommandResult revealed(const CommandCall& call, const RevealContext& context,
                       std::expected<std::filesystem::path, domain::AppError> item) {
    if (!item) {
        return std::unexpected(std::move(item.error()));
    }
    if (auto shown = reveal_in_file_manager(call.app(), context, *item); !shown) {
        return std::unexpected(std::move(shown.error()));
    }
    return json_null();
}

}  // namespace

// Runs the service call as a pool task and waits for it, turning each way it can fail into an
// error the page can show.
std::expected<void, domain::AppError> reveal_in_file_manager(const AppHandle& app,
                                                             const RevealContext& context,
                                                             const std::filesystem::path& item) {
    constexpr std::string_view kShowFailed = "Could not show the item in the file manager";
    constexpr std::string_view kTaskFailed = "The file manager task failed";
    // Looked up on each call; the shared handle is copied into the task, which keeps the service
    // alive until the item has been shown.
    auto service = app.states().find<dialogs::RevealService>();
    if (!service) {
        return std::unexpected(reveal_failed(std::string(kShowFailed), "no file manager service"));
    }
    if (context.pool == nullptr) {
        return std::unexpected(reveal_failed(std::string(kTaskFailed), "no blocking pool"));
    }
    // Everything the task needs is captured by value, so it doesn't depend on this call's
    // references.
    auto task = context.pool->spawn([service, item, hook = context.options.before_task] {
        if (hook) {
            hook("reveal");
        }
        return service->show_item(item);
    });
    std::expected<void, std::string> shown;
    try {
        // Two kinds of failure arrive here. An exception, for instance one thrown by the hook,
        // surfaces from `join` and means the task didn't finish; a returned error text means the
        // service ran and refused.
        shown = task.join();
    } catch (const std::exception& failure) {
        return std::unexpected(reveal_failed(std::string(kTaskFailed), failure.what()));
    } catch (...) {
        // Something thrown that isn't a standard exception carries no text, so a fixed cause is
        // used.
        return std::unexpected(reveal_failed(std::string(kTaskFailed), "unknown failure"));
    }
    if (!shown) {
        return std::unexpected(reveal_failed(std::string(kShowFailed), std::move(shown.error())));
    }
    return {};
}

// The page sends only an id; the path comes from the catalog and is then resolved against the
// store, so the page can't name a file of its own.
CommandResult track_reveal(CommandCall& call, const RevealContext& context) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::track_reveal::track_id);
    if (!id) {
        return std::unexpected(id.error());
    }
    // Checked before the catalog is read, so a bad id is reported as an invalid argument and not
    // as a missing track.
    if (auto valid = validate_id(*id, "track id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto track = catalog::find_track_by_id(*(*state)->catalog, *id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    return revealed(
        call, context,
        library::resolve_track_file(*(*state)->store, track->path, lookup_tasks(context)));
}

// Here the page does send a relative path. It is validated after the root id, so when both are bad
// the error names the root id; nothing is read from the store until both pass.
CommandResult folder_reveal(CommandCall& call, const RevealContext& context) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto args = call.arg(cmd::folder_reveal::args);
    if (!args) {
        return std::unexpected(args.error());
    }
    if (auto valid = validate_id(args->root_id, "root id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_folder_path(args->rel_path); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    return revealed(call, context,
                    library::resolve_root_folder(*(*state)->store, args->root_id, args->rel_path,
                                                 lookup_tasks(context)));
}

}  // namespace zuno::core::ipc
