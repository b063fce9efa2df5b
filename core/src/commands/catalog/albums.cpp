// albums_page, album_page and home_sections: their arguments decoded, the reads on the blocking
// pool, the answer in its wire form.
#include "zuno/core/catalog/album_pages.hpp"
#include "zuno/core/catalog/home_sections.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"

namespace zuno::core::catalog {
namespace {

// Common ending of the three commands: an error becomes a CommandFailure, a value is written as
// JSON. It is a template because the reads return different types, each of which needs a
// write_json overload.
template <class T>
ipc::CommandResult album_reply(std::expected<T, domain::AppError> answer) {
    if (!answer) {
        return std::unexpected(ipc::CommandFailure(std::move(answer.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(*answer)};
}

// The order is state, arguments, read; the first failure ends the call, so a request that does not
// decode never reaches the catalogue.
ipc::CommandResult albums_page_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto args = call.arg(ipc::cmd::albums_page::args);
    if (!args) {
        return std::unexpected(std::move(args.error()));
    }
    return album_reply(albums_page(*(*state)->catalog, *args));
}

// Takes a single id rather than an argument object. What happens for an id without an album is up
// to album_page, whose error is passed on as it stands.
ipc::CommandResult album_page_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(ipc::cmd::album_page::album_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    return album_reply(album_page(*(*state)->catalog, *id));
}

// Declares no arguments, so a missing state is the one failure possible before the read.
ipc::CommandResult home_sections_command(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    return album_reply(home_sections(*(*state)->catalog));
}

}  // namespace

// The bodies read the store and return their answer directly, without deferring, so they need
// BodyPool::Blocking to keep the wait off the router's other threads.
void register_album_commands(ipc::IpcRouter& router) {
    router.register_command("albums_page", &albums_page_command, ipc::BodyPool::Blocking);
    router.register_command("album_page", &album_page_command, ipc::BodyPool::Blocking);
    router.register_command("home_sections", &home_sections_command, ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::catalog
