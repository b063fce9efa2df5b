// playlist_items, playlist_track_ids, playlist_existing, playlist_add_tracks,
// playlist_remove_items and playlist_move_items. Each checks its arguments in order before any
// database work; the three edits run in one transaction each and emit `collections:changed`
// (playlists) after the commit, only when they answer a count of at least 1.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "commands/playlists/playlists_command_state.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playlists.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::core::ipc {
namespace {

// Serves the commands that read and edit the entries of one playlist, from parsed arguments to a
// JSON reply. A handler takes the playlists state, parses and validates its arguments, calls the
// store and turns the outcome into a reply or a rejection. playlist_items loads the playlist's
// source first and picks one of two page builders: a smart playlist with live sorting is matched
// afresh, any other is read from its stored entries. Removing and moving share check_edit before
// the store call and edited after it; adding shares only check_edit, because its reply carries two
// counts. Store errors pass through playlist_store_failure, so callers see application errors.
CommandFailure playlist_store_failure(store::StoreError error) {
    return store::store_error_to_app_error(std::move(error));
}

// The stored entries of a window, each with its track's row.
std::expected<domain::PlaylistItemsPageDto, CommandFailure> stored_items_page(
    const store::Store& store, std::int64_t id, std::int64_t offset, std::int64_t limit) {
    // The window, the total and the track rows come from separate store calls, so a change between
    // them can leave the total out of step with the rows.
    auto items = store::playlist_item_window(store, id, offset, limit);
    if (!items) {
        return std::unexpected(playlist_store_failure(std::move(items.error())));
    }
    auto total = store::count_playlist_items(store, id);
    if (!total) {
        return std::unexpected(playlist_store_failure(std::move(total.error())));
    }
    domain::PlaylistItemsPageDto page;
    page.total = *total;
    // A window past the last entry still answers the true total, with no rows, and the track
    // lookup is skipped.
    if (items->empty()) {
        return page;
    }
    // May hold the same id more than once, since a playlist can list a track twice; the map below
    // folds the rows back to one per track.
    std::vector<std::int64_t> track_ids;
    track_ids.reserve(items->size());
    for (const auto& item : *items) {
        track_ids.push_back(item.track_id);
    }
    auto rows = store::track_rows_by_ids(store, track_ids);
    if (!rows) {
        return std::unexpected(playlist_store_failure(std::move(rows.error())));
    }
    // Each entry takes the row of its own track: a track twice in the window shares one row.
    std::unordered_map<std::int64_t, const store::TrackListRow*> by_track;
    by_track.reserve(rows->size());
    for (const auto& row : *rows) {
        // The map points into `rows`, so that vector must stay alive and unchanged until the page
        // is built.
        by_track.emplace(row.id, &row);
    }
    page.rows.reserve(items->size());
    // Walking the entries and not the fetched rows keeps playlist order and repeats. If track 7
    // sits in entries 31 and 35, the page gets two rows, with item ids 31 and 35 and the same
    // track data.
    for (const auto& item : *items) {
        const auto found = by_track.find(item.track_id);
        if (found == by_track.end()) {
            continue;  // the track row went between the two reads
        }
        // The row is copied, not moved, because a later entry of the same track may still need it.
        page.rows.push_back(domain::PlaylistItemDto{item.item_id, item.added_at,
                                                    catalog::to_track_row_dtos(*found->second)});
    }
    return page;
}

// The current matches of a live smart playlist; the matches are counted only when the window
// does not show where the list ends.
std::expected<domain::PlaylistItemsPageDto, CommandFailure> live_items_page(
    const playlists::PlaylistsState& state, const domain::SmartRules& rules, std::int64_t offset,
    std::int64_t limit) {
    // Rules are checked before they reach a query. The failure is wrapped as a store error so that
    // it is mapped the same way as a failing read.
    if (auto valid = domain::validate_rules(rules); !valid) {
        return std::unexpected(playlist_store_failure(store::StoreError::rules(valid.error())));
    }
    // One reading serves both the rows and the count. With two readings, a rule that depends on
    // time could match different tracks in each, and the total would not fit the page.
    const std::int64_t now_ms = state.now_ms();
    const store::SmartClock clock = [now_ms] { return now_ms; };
    auto rows = store::smart_playlist_rows(state.store, rules, offset, limit, clock);
    if (!rows) {
        return std::unexpected(playlist_store_failure(std::move(rows.error())));
    }
    // The most rows this window could hold. The caller's limit is capped at the store's window
    // maximum, so that a page cut by that maximum counts as full and is not mistaken for the end
    // of the list.
    std::int64_t page_size = std::min(limit, store::kSmartRowsWindowMax);
    // A limit in the rules shortens the list itself. With a rule limit of 250, an offset of 200
    // and a page limit of 100, only 50 rows can remain; at offset 300 the difference is -50 and is
    // raised to 0.
    if (rules.sort.limit) {
        page_size = std::min(
            page_size,
            std::max<std::int64_t>(static_cast<std::int64_t>(*rules.sort.limit) - offset, 0));
    }
    const auto shown = static_cast<std::int64_t>(rows->size());
    domain::PlaylistItemsPageDto page;
    // A page that is partly filled ends the list, so the total follows without a count: 30 rows at
    // offset 200, where 50 would fit, give 230. The test for at least one row matters, as an empty
    // page at offset 500 would otherwise claim a total of 500.
    if (shown > 0 && shown < page_size) {
        page.total = offset + shown;
    } else if (shown == 0 && offset == 0) {
        page.total = 0;
    } else {
        // Reached by a full page, which may have more matches behind it, and by an empty page at
        // an offset above zero, which shows only that the list ends somewhere before it.
        auto count = store::smart_playlist_count(state.store, rules, clock);
        if (!count) {
            return std::unexpected(playlist_store_failure(std::move(count.error())));
        }
        page.total = *count;
    }
    page.rows.reserve(rows->size());
    for (auto& row : *rows) {
        // Both values are read before the row is moved into the converter, so the entry does not
        // depend on what the move leaves behind.
        const std::int64_t track_id = row.id;
        const std::int64_t added_at = row.added_at_ms;
        // A live match has no stored entry, so the track id fills the place where a stored page
        // puts the item id.
        page.rows.push_back(domain::PlaylistItemDto{track_id, added_at,
                                                    catalog::to_track_row_dtos(std::move(row))});
    }
    return page;
}

CommandResult playlist_items(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_items::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto offset = call.arg(cmd::playlist_items::offset);
    if (!offset) {
        return std::unexpected(std::move(offset.error()));
    }
    auto limit = call.arg(cmd::playlist_items::limit);
    if (!limit) {
        return std::unexpected(std::move(limit.error()));
    }
    // Validation starts only after all three arguments have parsed, so a malformed limit is
    // reported ahead of an invalid playlist id.
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_window(*offset, *limit, kMaxPageLimit); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // A reference into the state held by the local `playlists`, which has to outlive every use of
    // it.
    const auto& state = **playlists;
    auto source = store::load_playlist_source(state.store, *id);
    if (!source) {
        return std::unexpected(playlist_store_failure(std::move(source.error())));
    }
    // Must come before the choice of page: a missing playlist is not a smart source either, and
    // would fall through to the stored page instead of being answered as not found.
    if (std::holds_alternative<store::MissingPlaylist>(*source)) {
        return std::unexpected(playlists::playlist_not_found());
    }
    // Null for any source that is not smart. The pointer refers into `source`, which therefore
    // stays in scope while the page is built.
    const auto* smart = std::get_if<store::SmartPlaylistSource>(&*source);
    // Being smart is not enough: a smart playlist whose sorting is not live is paged from its
    // stored entries, like a manual one.
    auto page = smart != nullptr && smart->rules.sort.live
                    ? live_items_page(state, smart->rules, *offset, *limit)
                    : stored_items_page(state.store, *id, *offset, *limit);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return JsonReply{domain::wire::write_json(*page)};
}

CommandResult playlist_track_ids(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_track_ids::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto offset = call.arg(cmd::playlist_track_ids::offset);
    if (!offset) {
        return std::unexpected(std::move(offset.error()));
    }
    auto limit = call.arg(cmd::playlist_track_ids::limit);
    if (!limit) {
        return std::unexpected(std::move(limit.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Same window check as playlist_items, but against the limit for bare ids instead of the one
    // for full rows.
    if (auto valid = validate_window(*offset, *limit, kMaxIdsLimit); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    const std::int64_t now_ms = state.now_ms();
    // No branch on the kind of playlist here: the store call gets the clock and handles the choice
    // itself.
    auto ids = store::load_playlist_track_ids(state.store, *id, *offset, *limit,
                                              [now_ms] { return now_ms; });
    if (!ids) {
        return std::unexpected(playlist_store_failure(std::move(ids.error())));
    }
    // The result has two layers: the outer one reports a failed read, the inner one is empty when
    // there is no such playlist. An existing playlist with no ids to show passes both tests.
    if (!*ids) {
        return std::unexpected(playlists::playlist_not_found());
    }
    return JsonReply{domain::wire::write_json(**ids)};
}

CommandResult playlist_existing(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_existing::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto track_ids = call.arg(cmd::playlist_existing::track_ids);
    if (!track_ids) {
        return std::unexpected(std::move(track_ids.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_collection_ids(*track_ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto held = store::playlist_existing_tracks((*playlists)->store, *id, *track_ids);
    if (!held) {
        return std::unexpected(playlist_store_failure(std::move(held.error())));
    }
    // An empty optional means the playlist was not found, which is different from a playlist that
    // holds none of the given tracks.
    if (!*held) {
        return std::unexpected(playlists::playlist_not_found());
    }
    return JsonReply{domain::wire::write_json(**held)};
}

// The id list of an edit, after the playlist id: "too many ids", then "id".
std::expected<void, domain::AppError> check_edit(std::int64_t id,
                                                 std::span<const std::int64_t> ids) {
    // The playlist id goes first, so a call with both a bad id and a bad list is answered for the
    // id.
    if (auto valid = validate_id(id, "playlist id"); !valid) {
        return valid;
    }
    return validate_collection_ids(ids);
}

// The answer of an edit that changed `count` entries of a live manual playlist (none: there is
// no such playlist); the event follows the commit, and only a change sends it.
CommandResult edited(CommandCall& call,
                     std::expected<std::optional<std::int64_t>, store::StoreError> outcome) {
    // Three outcomes are told apart in order: a store error, no such playlist, and a count. The
    // count may only be read after the first two are ruled out.
    if (!outcome) {
        return std::unexpected(playlist_store_failure(std::move(outcome.error())));
    }
    if (!*outcome) {
        return std::unexpected(playlists::playlist_not_found());
    }
    // A count of 0 is still a success: the caller gets 0 and listeners hear nothing.
    if (**outcome > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    }
    return JsonReply{domain::wire::write_json(**outcome)};
}

CommandResult playlist_add_tracks(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_add_tracks::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto track_ids = call.arg(cmd::playlist_add_tracks::track_ids);
    if (!track_ids) {
        return std::unexpected(std::move(track_ids.error()));
    }
    auto at = call.arg(cmd::playlist_add_tracks::at);
    if (!at) {
        return std::unexpected(std::move(at.error()));
    }
    auto policy = call.arg(cmd::playlist_add_tracks::on_duplicate);
    if (!policy) {
        return std::unexpected(std::move(policy.error()));
    }
    if (auto valid = check_edit(*id, *track_ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    const std::int64_t now_ms = state.now_ms();
    std::optional<std::uint64_t> insert_at;
    // Tests whether a position was given, not its value: position 0 is passed on as 0, while an
    // absent one leaves `insert_at` empty.
    if (*at) {
        insert_at = **at;
    }
    auto added =
        store::add_tracks_to_playlist(state.store, *id, *track_ids, insert_at, *policy, now_ms);
    if (!added) {
        return std::unexpected(playlist_store_failure(std::move(added.error())));
    }
    if (!*added) {
        return std::unexpected(playlists::playlist_not_found());
    }
    // Skipped tracks alone are not a change: a result of 0 added and 3 skipped is answered without
    // an event.
    if ((*added)->added > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    }
    return JsonReply{
        domain::wire::write_json(domain::AddResultDto{(*added)->added, (*added)->skipped})};
}

CommandResult playlist_remove_items(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_remove_items::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto item_ids = call.arg(cmd::playlist_remove_items::item_ids);
    if (!item_ids) {
        return std::unexpected(std::move(item_ids.error()));
    }
    if (auto valid = check_edit(*id, *item_ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    // The store call is an argument of edited, so it has finished before edited can send the
    // event.
    return edited(call, store::remove_playlist_items(state.store, *id, *item_ids, state.now_ms()));
}

CommandResult playlist_move_items(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_move_items::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto item_ids = call.arg(cmd::playlist_move_items::item_ids);
    if (!item_ids) {
        return std::unexpected(std::move(item_ids.error()));
    }
    // Parsed last but before any validation; the store call receives the index as parsed, since
    // check_edit looks only at the playlist id and the item ids.
    auto to_index = call.arg(cmd::playlist_move_items::to_index);
    if (!to_index) {
        return std::unexpected(std::move(to_index.error()));
    }
    if (auto valid = check_edit(*id, *item_ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    return edited(
        call, store::move_playlist_items(state.store, *id, *item_ids, *to_index, state.now_ms()));
}

}  // namespace

// The handlers are local to this file and reach the router only here. They wait for the store
// inside their bodies, so they are registered on the blocking pool.
void register_playlist_item_commands(IpcRouter& router) {
    router.register_command("playlist_items", &playlist_items, BodyPool::Blocking);
    router.register_command("playlist_track_ids", &playlist_track_ids, BodyPool::Blocking);
    router.register_command("playlist_existing", &playlist_existing, BodyPool::Blocking);
    router.register_command("playlist_add_tracks", &playlist_add_tracks, BodyPool::Blocking);
    router.register_command("playlist_remove_items", &playlist_remove_items, BodyPool::Blocking);
    router.register_command("playlist_move_items", &playlist_move_items, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
