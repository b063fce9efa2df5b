// artist_info_get, artist_info_fetch and artist_info_set_hidden.
#include <utility>

#include "zuno/core/artist_info/artist_info_lookup.hpp"
#include "zuno/core/commands/online/artist_info_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/artist_info.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/artist_info.hpp"
#include "zuno/store/artist_info.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

// The name that a refused id carries in its error, the same for the three commands.
constexpr std::string_view kArtistIdName = "artist_id";

// Shared by the three registered closures. The pool is held by reference and must outlive the
// registrations.
struct ArtistInfoCommandContext {
    runtime::BlockingPool& blocking;
    ArtistInfoCommandOptions options;
};

// Gathers what the artist info functions need from the application state, the pool and the
// options. Each command calls it after its argument checks, so a bad argument is reported even
// when the online part is missing.
std::expected<artist_info::ArtistInfoServices, CommandFailure> services_of(
    CommandCall& call, const ArtistInfoCommandContext& context) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Without the online part the call is rejected with a text that names the missing state and
    // the command. This also holds for reading and hiding, since both reach the store through the
    // same services.
    if (!(*state)->online) {
        return std::unexpected(PlainRejection{missing_state_text("online", call.command())});
    }
    // The pointers are borrowed. The local handle on the state ends with this function, so they
    // rely on the application keeping its state alive while the command runs. The covers pointer
    // is passed on without a test.
    return artist_info::ArtistInfoServices{.online = (*state)->online.get(),
                                           .covers = (*state)->covers.get(),
                                           .blocking = &context.blocking,
                                           .clock = context.options.clock};
}

JsonReply info_reply(const domain::ArtistInfoDto& info) {
    return JsonReply{domain::wire::write_json(info)};
}

// One body for three commands, each of which declares its own artist_id argument. It reads the
// value and does not check its range. The callers do that after reading their other arguments, so
// an unreadable second argument is reported before an invalid id.
template <class Command>
std::expected<std::int64_t, CommandFailure> artist_id_of(CommandCall& call) {
    auto id = call.arg(Command::artist_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    return *id;
}

// Loads the info and answers it. It sends no library event, because nothing is changed here.
CommandResult artist_info_get(CommandCall& call, const ArtistInfoCommandContext& context) {
    auto id = artist_id_of<cmd::artist_info_get>(call);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto checked = validate_id(*id, kArtistIdName); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto services = services_of(call, context);
    if (!services) {
        return std::unexpected(std::move(services.error()));
    }
    auto info = artist_info::load_artist_info(*services, *id);
    if (!info) {
        return std::unexpected(std::move(info.error()));
    }
    return info_reply(*info);
}

// Refreshes the info, with the force flag handed through to the lookup, and answers the info that
// comes back whether or not something was stored.
CommandResult artist_info_fetch(CommandCall& call, const ArtistInfoCommandContext& context) {
    auto id = artist_id_of<cmd::artist_info_fetch>(call);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto force = call.arg(cmd::artist_info_fetch::force);
    if (!force) {
        return std::unexpected(std::move(force.error()));
    }
    if (auto checked = validate_id(*id, kArtistIdName); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto services = services_of(call, context);
    if (!services) {
        return std::unexpected(std::move(services.error()));
    }
    auto refreshed = artist_info::refresh_artist_info(*services, *id, *force);
    if (!refreshed) {
        return std::unexpected(std::move(refreshed.error()));
    }
    // The event goes out just when the refresh stored something. Without this test each call would
    // tell the listeners of a change that did not happen.
    if (refreshed->stored) {
        events::emit_library_changed(call.app());
    }
    return info_reply(refreshed->info);
}

// Writes the hidden flag and answers the info as it reads afterwards. The steps build on each
// other: the artist must exist, then comes the write, then the reload, then the event.
CommandResult artist_info_set_hidden(CommandCall& call, const ArtistInfoCommandContext& context) {
    auto id = artist_id_of<cmd::artist_info_set_hidden>(call);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto hidden = call.arg(cmd::artist_info_set_hidden::hidden);
    if (!hidden) {
        return std::unexpected(std::move(hidden.error()));
    }
    if (auto checked = validate_id(*id, kArtistIdName); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto services = services_of(call, context);
    if (!services) {
        return std::unexpected(std::move(services.error()));
    }
    const store::Store store = services->online->store();
    // Asked before the write, so an unknown id ends with its own error and no flag is written for
    // it. The outer result is a store failure, the inner one the answer itself.
    auto exists = store::artist_info::artist_exists(store, *id);
    if (!exists) {
        return std::unexpected(store::store_error_to_app_error(std::move(exists.error())));
    }
    if (!*exists) {
        return std::unexpected(artist_info::unknown_artist_error());
    }
    // The time comes from the services, which carry the clock of the command options, and not from
    // a direct call to the system clock.
    auto written = store::artist_info::set_artist_info_hidden(
        store, *id, *hidden, artist_info::artist_info_now_ms(*services));
    if (!written) {
        return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
    }
    // Loaded again after the write, so the answer already shows the new flag.
    auto info = artist_info::load_artist_info(*services, *id);
    if (!info) {
        return std::unexpected(std::move(info.error()));
    }
    // Sent after every write that went through, even if the flag already had this value, because
    // the old value is not compared.
    events::emit_library_changed(call.app());
    return info_reply(*info);
}

}  // namespace

void register_artist_info_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                   ArtistInfoCommandOptions options) {
    // The context is shared because each closure keeps its own handle on it. The bodies finish
    // their work before they return, so a plain reference is enough for them.
    auto context = std::make_shared<ArtistInfoCommandContext>(
        ArtistInfoCommandContext{blocking, std::move(options)});
    router.register_command(
        cmd::artist_info_get::command_name,
        [context](CommandCall& call) { return artist_info_get(call, *context); },
        BodyPool::Blocking);
    router.register_command(
        cmd::artist_info_fetch::command_name,
        [context](CommandCall& call) { return artist_info_fetch(call, *context); },
        BodyPool::Blocking);
    router.register_command(
        cmd::artist_info_set_hidden::command_name,
        [context](CommandCall& call) { return artist_info_set_hidden(call, *context); },
        BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
