// playlist_smart_presets, playlist_smart_create, playlist_smart_update, playlist_smart_refresh,
// playlist_smart_preview and playlist_smart_rules. Arguments are checked in order before any
// database work; a snapshot is matched before the write transaction, and everything a command
// writes is in that one transaction; `collections:changed` (playlists) goes out only after it
// committed, and never from a failing command.
#include "zuno/core/ipc/declarations/smart_playlists.hpp"

#include "commands/playlists/playlists_command_state.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/commands/playlists/smart_playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/playlists/smart_presets.hpp"
#include "zuno/core/playlists/smart_snapshot.hpp"
#include "zuno/domain/smart_preview.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/smart_playlist_writes.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::core::ipc {
namespace {

// Inclusive at both ends of the check: a limit of 1 or 500 is served, while 0 and 501 are refused
// as an invalid argument and not clamped into range.
constexpr std::int64_t kMaxPreviewRows = 500;

// Store calls fail with a `StoreError` while a command answers with an `AppError`. Errors of the
// validators, `normalize_description` and `find_playlist` skip this step, because they reach the
// answer as they are.
domain::AppError as_app_error(store::StoreError error) {
    return store::store_error_to_app_error(std::move(error));
}

// The stored pair of checked rules. The writer does not check, so the check runs here once
// more; it cannot fail after `validate_smart_rules` passed, and would be the store's rules error.
std::expected<store::StoredRulesTexts, domain::AppError> stored_texts_of(
    const domain::SmartRules& rules) {
    if (auto valid = domain::validate_rules(rules); !valid) {
        return std::unexpected(as_app_error(store::StoreError::rules(valid.error())));
    }
    auto texts = store::serialize_stored_rules(rules);
    if (!texts) {
        return std::unexpected(as_app_error(std::move(texts.error())));
    }
    // The value is moved into a new expected, since the serializer's own result carries the
    // store's error type and cannot be returned as it stands.
    return std::move(*texts);
}

// Checked rules in their stored form, and the tracks a snapshot of them holds now (none for
// live rules): the rules' own errors come before the snapshot's reads.
struct CheckedSmartRules {
    // Written by create and update exactly as serialized here. Refresh later compares the stored
    // texts as text, so they must not be rebuilt or reformatted on the way to the row.
    store::StoredRulesTexts texts;
    // Two kinds of "nothing" that must stay apart: `nullopt` means live rules, which store no
    // items, and an engaged but empty vector means a snapshot that matched no track just now.
    std::optional<std::vector<std::int64_t>> snapshot;
};

// Shared by create and update, and called before either opens its transaction, so a slow match
// does not hold the write. It goes from cheap to costly: rule checks, serialization, then the
// track reads. The clock for the match is made here, apart from the `now_ms` that the callers read
// afterwards for their writes.
std::expected<CheckedSmartRules, domain::AppError> check_and_match_rules(
    const playlists::PlaylistsState& state, const domain::SmartRules& rules) {
    if (auto valid = validate_smart_rules(rules); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto texts = stored_texts_of(rules);
    if (!texts) {
        return std::unexpected(std::move(texts.error()));
    }
    // For live rules this succeeds with `nullopt`, so a missing snapshot is no error and the
    // callers have to test the inner optional themselves.
    auto snapshot =
        playlists::collect_snapshot_track_ids(state.store, rules, pinned_smart_clock(state));
    if (!snapshot) {
        return std::unexpected(as_app_error(std::move(snapshot.error())));
    }
    return CheckedSmartRules{std::move(*texts), std::move(*snapshot)};
}

// Lends the ids without copying them. The span points into the caller's vector, so that vector has
// to outlive the call the span is given to.
std::optional<std::span<const std::int64_t>> ids_of(
    const std::optional<std::vector<std::int64_t>>& snapshot) {
    if (!snapshot) {
        return std::nullopt;
    }
    // An empty vector becomes an engaged span of length zero and not `nullopt`, which keeps
    // "snapshot with no matches" distinct from "live rules".
    return std::span<const std::int64_t>(*snapshot);
}

// Needs neither state nor arguments, so it has no failing path of its own and answers even where
// the playlists state would be missing.
CommandResult playlist_smart_presets(CommandCall&) {
    return JsonReply{domain::wire::write_json(playlists::smart_playlist_presets())};
}

// All three arguments are decoded before the first is validated, so undecodable rules are reported
// ahead of a bad name. Then come name, description and rules in that order. The transaction checks
// both caps, inserts the row and fills in a snapshot's items, and the finished playlist is read
// back for the answer.
CommandResult playlist_smart_create(CommandCall& call) {
    auto found_state = playlists_state_of(call);
    if (!found_state) {
        return std::unexpected(std::move(found_state.error()));
    }
    auto name = call.arg(cmd::playlist_smart_create::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    auto description = call.arg(cmd::playlist_smart_create::description);
    if (!description) {
        return std::unexpected(std::move(description.error()));
    }
    auto rules = call.arg(cmd::playlist_smart_create::rules);
    if (!rules) {
        return std::unexpected(std::move(rules.error()));
    }
    // The row gets the value returned here, not the raw argument; the same goes for the
    // description below.
    auto clean_name = validate_playlist_name("playlist name", *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    auto clean_description = playlists::normalize_description(*description);
    if (!clean_description) {
        return std::unexpected(std::move(clean_description.error()));
    }
    const auto& state = **found_state;
    auto checked = check_and_match_rules(state, *rules);
    if (!checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // Both names refer into `checked`, which therefore has to live until the transaction has run.
    const auto& texts = checked->texts;
    const auto& snapshot = checked->snapshot;
    // One reading of the time serves the new row, its items and the clock of the read-back, so the
    // three cannot disagree by the time the work took.
    const std::int64_t now_ms = state.now_ms();
    // Declared outside the lambda because the lambda's result has room only for an error or a
    // bool; the read-back below needs the id.
    std::int64_t id = 0;
    // The lambda has three outcomes: an error, `false` for a cap that is reached, and `true` for a
    // playlist to keep. Both `false` returns come before the insert, so nothing has been written
    // by then.
    auto created = store::in_playlist_transaction_if(
        state.store,
        [&](store::PlaylistTransaction& transaction) -> std::expected<bool, store::StoreError> {
            // Counted inside the transaction that inserts, not before it, so that the cap is
            // judged on the same state the new row goes into.
            auto all = store::count_playlists(transaction);
            if (!all) {
                return std::unexpected(std::move(all.error()));
            }
            // The count excludes the playlist about to be made, hence `>=`: with one place left
            // the insert goes ahead, and with exactly `kMaxPlaylists` stored it is refused.
            if (*all >= store::kMaxPlaylists) {
                return false;
            }
            // Smart playlists have a cap of their own besides the one for playlists of all kinds.
            // Hitting either gives the same answer, so the caller cannot tell which it was.
            auto smart = store::count_smart_playlists(transaction);
            if (!smart) {
                return std::unexpected(std::move(smart.error()));
            }
            if (*smart >= store::kMaxSmartPlaylists) {
                return false;
            }
            auto inserted = store::insert_smart_playlist(transaction, *clean_name,
                                                         *clean_description, texts, now_ms);
            if (!inserted) {
                return std::unexpected(std::move(inserted.error()));
            }
            id = *inserted;
            // Live rules skip this and leave the playlist without stored items. A failure to add
            // items fails the whole transaction, so a snapshot playlist is not kept without its
            // tracks.
            if (snapshot) {
                auto added = store::add_playlist_items(transaction, id, *snapshot, std::nullopt,
                                                       domain::OnDuplicateDto::Add, now_ms);
                if (!added) {
                    return std::unexpected(std::move(added.error()));
                }
            }
            return true;
        });
    if (!created) {
        return std::unexpected(as_app_error(std::move(created.error())));
    }
    // The outer test asked whether the transaction failed; this one asks what it decided. Dropping
    // the second dereference would let a reached cap pass for a created playlist with id 0.
    if (!*created) {
        return std::unexpected(playlists::playlist_limit_reached());
    }
    // A failing read-back leaves the playlist created; the answer is that read's error.
    auto found = playlists::find_playlist(state.store, id, [now_ms] { return now_ms; });
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    // Reached only when both the commit and the read-back succeeded.
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return JsonReply{domain::wire::write_json(*found)};
}

// Replaces the rules of an existing smart playlist and brings its items in line in the same
// transaction. The rules are checked and matched before the id is looked up, so bad rules for an
// unknown id are answered with the rules' error and not with "not found".
CommandResult playlist_smart_update(CommandCall& call) {
    auto found_state = playlists_state_of(call);
    if (!found_state) {
        return std::unexpected(std::move(found_state.error()));
    }
    auto id = call.arg(cmd::playlist_smart_update::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto rules = call.arg(cmd::playlist_smart_update::rules);
    if (!rules) {
        return std::unexpected(std::move(rules.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **found_state;
    auto checked = check_and_match_rules(state, *rules);
    if (!checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const auto& texts = checked->texts;
    const auto& snapshot = checked->snapshot;
    const std::int64_t now_ms = state.now_ms();
    auto updated = store::in_playlist_transaction_if(
        state.store,
        [&](store::PlaylistTransaction& transaction) -> std::expected<bool, store::StoreError> {
            // The rules go in first because the result also tells whether there is a row to work
            // on. An error and a `false` are both passed on unchanged, and the items are left
            // alone in either case.
            auto changed = store::set_smart_playlist_rules(transaction, *id, texts, now_ms);
            if (!changed || !*changed) {
                return changed;
            }
            // Live rules too: the items stored under the old rules go.
            if (auto replaced =
                    playlists::replace_snapshot_items(transaction, *id, ids_of(snapshot), now_ms);
                !replaced) {
                return std::unexpected(std::move(replaced.error()));
            }
            return true;
        });
    if (!updated) {
        return std::unexpected(as_app_error(std::move(updated.error())));
    }
    // A `false` from the rules write ends here: no row took the rules, so the command fails and
    // sends no event.
    if (!*updated) {
        return std::unexpected(playlists::playlist_not_found());
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

// Matches the stored rules again and swaps the items for the new result. Reading and matching
// happen outside the transaction, which is why the write has to check that the rules are still the
// ones it matched.
CommandResult playlist_smart_refresh(CommandCall& call) {
    auto found_state = playlists_state_of(call);
    if (!found_state) {
        return std::unexpected(std::move(found_state.error()));
    }
    auto id = call.arg(cmd::playlist_smart_refresh::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **found_state;
    auto source = store::load_playlist_source(state.store, *id);
    if (!source) {
        return std::unexpected(as_app_error(std::move(source.error())));
    }
    // Points into `source`, and the lambda below still reads the two texts through it, so `source`
    // must stay alive and unmoved until the end.
    const auto* smart = std::get_if<store::SmartPlaylistSource>(&*source);
    // A playlist of another kind answers "not found", the same as update and the rules command do
    // when there is no smart playlist to act on.
    if (smart == nullptr) {
        return std::unexpected(playlists::playlist_not_found());
    }
    auto snapshot =
        playlists::collect_snapshot_track_ids(state.store, smart->rules, pinned_smart_clock(state));
    if (!snapshot) {
        return std::unexpected(as_app_error(std::move(snapshot.error())));
    }
    // Tests the inner optional. Live rules have nothing stored to renew, so they skip the
    // transaction and go straight to the event.
    if (*snapshot) {
        const std::int64_t now_ms = state.now_ms();
        // Written only while the row still holds the very texts the rules were read from: an
        // update, delete or purge since then wins, and this refresh writes nothing. The texts
        // are compared as stored, so a pair in another form than the writer's (a restored backup,
        // an older writer) refreshes too.
        auto refreshed = store::in_playlist_transaction_if(
            state.store,
            [&](store::PlaylistTransaction& transaction) -> std::expected<bool, store::StoreError> {
                // Example: this refresh reads rules A and matches 40 tracks, then an update stores
                // rules B with 12 tracks. The texts differ now, so the 40 ids are dropped and the
                // playlist keeps the 12 that belong to B.
                auto same = store::smart_playlist_rules_unchanged(
                    transaction, *id, smart->rules_json, smart->sort_json);
                if (!same || !*same) {
                    return same;
                }
                if (auto replaced = playlists::replace_snapshot_items(transaction, *id,
                                                                      ids_of(*snapshot), now_ms);
                    !replaced) {
                    return std::unexpected(std::move(replaced.error()));
                }
                return true;
            });
        // Only an error counts here. A `false` means that a newer change won, which is a normal
        // end, so its value is not looked at and the command still succeeds.
        if (!refreshed) {
            return std::unexpected(as_app_error(std::move(refreshed.error())));
        }
    }
    // Sent on each successful path, including live rules and a refresh that gave way, so the event
    // does not prove that any item changed.
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

// Evaluates rules that need not be stored anywhere, and writes nothing. The rules are validated
// ahead of the limit, so a call with both wrong gets the rules' error.
CommandResult playlist_smart_preview(CommandCall& call) {
    auto found_state = playlists_state_of(call);
    if (!found_state) {
        return std::unexpected(std::move(found_state.error()));
    }
    auto rules = call.arg(cmd::playlist_smart_preview::rules);
    if (!rules) {
        return std::unexpected(std::move(rules.error()));
    }
    auto limit = call.arg(cmd::playlist_smart_preview::limit);
    if (!limit) {
        return std::unexpected(std::move(limit.error()));
    }
    if (auto valid = validate_smart_rules(*rules); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (*limit < 1 || *limit > kMaxPreviewRows) {
        return std::unexpected(invalid_argument("limit"));
    }
    const auto& state = **found_state;
    // Made once and given to both reads, so that a rule depending on the time is judged at the
    // same moment for the totals and for the rows.
    const auto clock = pinned_smart_clock(state);
    // Takes no limit, so the totals are not cut down to the rows shown: with 1200 matching tracks
    // and a limit of 50, the reply has 50 rows and a total of 1200.
    auto totals = store::smart_playlist_totals(state.store, *rules, clock);
    if (!totals) {
        return std::unexpected(as_app_error(std::move(totals.error())));
    }
    auto rows = store::smart_playlist_rows(state.store, *rules, 0, *limit, clock);
    if (!rows) {
        return std::unexpected(as_app_error(std::move(rows.error())));
    }
    domain::SmartPreviewDto preview{
        .rows = {}, .total = totals->tracks, .duration_ms = totals->duration_ms};
    preview.rows.reserve(rows->size());
    for (auto& row : *rows) {
        // Each row is moved out while it is converted, so `rows` is spent after the loop.
        preview.rows.push_back(catalog::to_track_row_dtos(std::move(row)));
    }
    return JsonReply{domain::wire::write_json(preview)};
}

// Answers with the rules as loaded from the store and does not match any tracks.
CommandResult playlist_smart_rules(CommandCall& call) {
    auto found_state = playlists_state_of(call);
    if (!found_state) {
        return std::unexpected(std::move(found_state.error()));
    }
    auto id = call.arg(cmd::playlist_smart_rules::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto source = store::load_playlist_source((*found_state)->store, *id);
    if (!source) {
        return std::unexpected(as_app_error(std::move(source.error())));
    }
    const auto* smart = std::get_if<store::SmartPlaylistSource>(&*source);
    if (smart == nullptr) {
        return std::unexpected(playlists::playlist_not_found());
    }
    return JsonReply{domain::wire::write_json(smart->rules)};
}

}  // namespace

// All six run on the blocking pool. The presets command is among them although it reads no store.
void register_smart_playlist_commands(IpcRouter& router) {
    router.register_command("playlist_smart_presets", &playlist_smart_presets, BodyPool::Blocking);
    router.register_command("playlist_smart_create", &playlist_smart_create, BodyPool::Blocking);
    router.register_command("playlist_smart_update", &playlist_smart_update, BodyPool::Blocking);
    router.register_command("playlist_smart_refresh", &playlist_smart_refresh, BodyPool::Blocking);
    router.register_command("playlist_smart_preview", &playlist_smart_preview, BodyPool::Blocking);
    router.register_command("playlist_smart_rules", &playlist_smart_rules, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
