// artists_page, artist_page and get_artist_detail: their arguments decoded, the read on the
// blocking pool, the answer in its wire form.
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"

namespace zuno::core::catalog {
namespace {

// Ends the two page commands: the error is wrapped as a CommandFailure, the value serialised.
// get_artist_detail does not use it, because its answer is already JSON.
template <class T>
ipc::CommandResult artist_reply(std::expected<T, domain::AppError> answer) {
    if (!answer) {
        return std::unexpected(ipc::CommandFailure(std::move(answer.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(*answer)};
}

// `args` goes to artists_page as decoded; any limits on it are applied there, not in this body.
ipc::CommandResult artists_page_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto args = call.arg(ipc::cmd::artists_page::args);
    if (!args) {
        return std::unexpected(std::move(args.error()));
    }
    return artist_reply(artists_page(*(*state)->catalog, *args));
}

// Looks the artist up by id, whereas get_artist_detail below goes by name.
ipc::CommandResult artist_page_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(ipc::cmd::artist_page::artist_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    return artist_reply(artist_page(*(*state)->catalog, *id));
}

ipc::CommandResult get_artist_detail_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto name = call.arg(ipc::cmd::get_artist_detail::artist);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    // Returns finished JSON text, not a DTO. Passing it through artist_reply would serialise it a
    // second time and send a quoted string in place of an object.
    auto answer = artist_detail_json(*(*state)->catalog, *name);
    if (!answer) {
        return std::unexpected(ipc::CommandFailure(std::move(answer.error())));
    }
    // Moved into the reply unchanged, so the shape the page receives is decided entirely in
    // artist_detail_json.
    return ipc::JsonReply{std::move(*answer)};
}

}  // namespace

// All three need the blocking pool, since each body waits for its catalogue read and returns the
// answer itself. The names are what the page calls, so renaming one here breaks its callers.
void register_artist_commands(ipc::IpcRouter& router) {
    router.register_command("artists_page", &artists_page_command, ipc::BodyPool::Blocking);
    router.register_command("artist_page", &artist_page_command, ipc::BodyPool::Blocking);
    router.register_command("get_artist_detail", &get_artist_detail_command,
                            ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::catalog
