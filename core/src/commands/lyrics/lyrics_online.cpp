// lyrics_online_fetch, lyrics_online_search, lyrics_online_apply and lyrics_online_remove. The
// first three check their arguments, then ask for the online client: without one, the fetch
// answers "off" and the search and the pick fail with ONLINE_DISABLED; with one they run the
// lookup, the search or the pick of the lyrics_online module on this blocking-pool thread. The
// remove needs no switch and no network.
#include "zuno/domain/lyrics_online.hpp"
#include "commands/lyrics/lyrics_bodies.hpp"
#include "zuno/core/catalog/lyrics_writes.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/lyrics_online/fetch_online_lyrics.hpp"
#include "zuno/core/lyrics_online/lyrics_online_client.hpp"
#include "zuno/core/lyrics_online/online_lyrics_pick.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {

namespace {

// Applies to the title and to the artist separately, not to their sum.
constexpr std::size_t kTypedSearchTextChars = 500;

// Wraps an outcome as a successful reply, so an outcome such as Off reaches the caller as data and
// not as an error.
JsonReply online_outcome_reply(domain::OnlineLyricsOutcome outcome) {
    return JsonReply{domain::wire::write_json(outcome)};
}

}  // namespace

// Passes the track id on to the lookup without looking the track up here. Its outcome goes back to
// the caller unchanged, and just a real error becomes a failed reply.
CommandResult lyrics_online_fetch(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_online_fetch::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const auto& app = **state;
    // Tested after the id, so a bad id is an error even while online access is off.
    if (!app.online) {
        return online_outcome_reply(domain::OnlineLyricsOutcome::Off);
    }
    auto outcome = lyrics_online::fetch_online_lyrics(*app.catalog, *app.online, *id);
    if (!outcome) {
        return std::unexpected(std::move(outcome.error()));
    }
    return online_outcome_reply(*outcome);
}

// Title and artist are optional search texts that the caller may supply. All three arguments are
// read before one of them is judged, so an unreadable artist is reported ahead of an invalid track
// id.
CommandResult lyrics_online_search(CommandCall& call,
                                   const std::function<void()>& in_candidate_job) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_online_search::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto title = call.arg(cmd::lyrics_online_search::title);
    if (!title) {
        return std::unexpected(std::move(title.error()));
    }
    auto artist = call.arg(cmd::lyrics_online_search::artist);
    if (!artist) {
        return std::unexpected(std::move(artist.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // The outer result has been tested above, and this tests the optional inside it. An absent
    // text needs no length check and is handed to the search as absent.
    if (*title) {
        if (auto checked = ensure_max_chars(**title, kTypedSearchTextChars, "title"); !checked) {
            return std::unexpected(std::move(checked.error()));
        }
    }
    if (*artist) {
        if (auto checked = ensure_max_chars(**artist, kTypedSearchTextChars, "artist"); !checked) {
            return std::unexpected(std::move(checked.error()));
        }
    }
    // This test also covers the online part of the state, which is dereferenced in the call below
    // without a check of its own. Keep it ahead of that call.
    auto client = lyrics_online::lyrics_online_client(**state);
    if (!client) {
        return std::unexpected(lyrics_online::lyrics_online_off_error());
    }
    // The client is moved in, so it must not be used here afterwards. The hook goes along by
    // reference and has to stay valid until the search returns.
    auto candidates = lyrics_online::search_online_lyrics(*(*state)->catalog, *(*state)->online,
                                                          std::move(client), *id, *title, *artist,
                                                          in_candidate_job);
    if (!candidates) {
        return std::unexpected(std::move(candidates.error()));
    }
    return JsonReply{domain::wire::write_json(*candidates)};
}

// Takes the candidate that the user picked, named by its lrclib_id, and has it applied to the
// track. The result of the pick is answered as a JSON value.
CommandResult lyrics_online_apply(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_online_apply::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto lrclib_id = call.arg(cmd::lyrics_online_apply::lrclib_id);
    if (!lrclib_id) {
        return std::unexpected(std::move(lrclib_id.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // The remote id goes through the same check as the local one. Its own name in the message
    // tells the caller which of the two was refused.
    if (auto checked = validate_id(*lrclib_id, "lrclib_id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // As in the search, no client means a failed reply, unlike the fetch with its Off outcome. The
    // same test guards the use of the online part below.
    auto client = lyrics_online::lyrics_online_client(**state);
    if (!client) {
        return std::unexpected(lyrics_online::lyrics_online_off_error());
    }
    auto applied = lyrics_online::apply_online_lyrics(*(*state)->catalog, *(*state)->online,
                                                      std::move(client), *id, *lrclib_id);
    if (!applied) {
        return std::unexpected(std::move(applied.error()));
    }
    return json_value(nlohmann::json(*applied));
}

// Deletes the Online text of the track and then marks the track to be skipped. It does not look at
// the online part of the state, so it also works while online access is off.
CommandResult lyrics_online_remove(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_online_remove::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const auto& catalog = *(*state)->catalog;
    // An unknown track ends the command here, so neither the delete nor the mark is attempted for
    // it.
    auto track = catalog::find_track_by_id(catalog, *id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    auto deleted =
        store::delete_lyrics_source(catalog.store, track->id, domain::LyricsSource::Online);
    if (!deleted) {
        return std::unexpected(store::store_error_to_app_error(std::move(deleted.error())));
    }
    // Set after a delete that worked, even when there was nothing to delete. A user can therefore
    // mark a track that has no online text yet.
    if (auto skipped = catalog::set_lyrics_online_skip(catalog, track->id, true); !skipped) {
        return std::unexpected(std::move(skipped.error()));
    }
    // Reports the result of the delete. The mark does not show in the answer, since a failure to
    // set it has already ended the command with an error.
    return json_value(nlohmann::json(*deleted));
}

}  // namespace zuno::core::ipc
