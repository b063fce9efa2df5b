// lyrics_get.
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "commands/lyrics/lyrics_bodies.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/lyrics/track_lyrics.hpp"

namespace zuno::core::ipc {

// Runs start to end without deferring: both arguments are read first, then the id is checked, then
// the lyrics are loaded. The first failure ends the call with its own error.
CommandResult lyrics_get(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_get::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto source = call.arg(cmd::lyrics_get::source);
    if (!source) {
        return std::unexpected(std::move(source.error()));
    }
    // A malformed id is refused here, before the catalog is asked.
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto shown = lyrics::load_track_lyrics(*(*state)->catalog, *id, *source);
    if (!shown) {
        return std::unexpected(std::move(shown.error()));
    }
    // The lyrics are written straight to JSON and wrapped as the reply.
    return JsonReply{domain::wire::write_json(*shown)};
}

}  // namespace zuno::core::ipc
