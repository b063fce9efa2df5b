// lyrics_save_user, lyrics_set_offset and lyrics_delete_user: the user's own text and the timing
// corrections. Only lyrics_save_user looks the track up: a correction or a delete for a track
// without rows changes nothing and says so.
#include "commands/lyrics/lyrics_bodies.hpp"
#include "zuno/core/catalog/lyrics_writes.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/lyrics/user_lines_to_text.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {

namespace {

// Both ends are allowed: 30000 and -30000 pass, while 30001 and -30001 are refused before the
// store is touched.
constexpr std::int32_t kMaxLyricsOffsetMs = 30'000;

}  // namespace

// Stores the rows as one text under the User source, with the kind that the conversion worked out.
// Every check comes before the single write, so a refused call leaves the stored lyrics as they
// were. Success is answered with null.
CommandResult lyrics_save_user(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_save_user::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto lines = call.arg(cmd::lyrics_save_user::lines);
    if (!lines) {
        return std::unexpected(std::move(lines.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // The rows are judged before the track is looked up.
    auto converted = domain::run_contained([&] { return lyrics::user_lines_to_text(*lines); });
    // Two results are nested here. The outer one fails when the conversion itself broke off inside
    // its guard, and the caller then gets just the general "lyrics" argument error.
    if (!converted) {
        return std::unexpected(invalid_argument("lyrics"));
    }
    // The inner result fails when the conversion ran and refused the rows. Its reason goes into
    // the message, so the user can learn what to correct.
    if (!*converted) {
        return std::unexpected(
            invalid_argument(lyrics::user_lyrics_error_text(converted->error())));
    }
    const auto& catalog = *(*state)->catalog;
    auto track = catalog::find_track_by_id(catalog, *id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    store::LyricsRecord record;
    record.source = domain::LyricsSource::User;
    record.kind = (*converted)->kind;
    record.content = std::move((*converted)->text);
    // The catalog error is passed on without conversion, unlike the errors of the direct store
    // calls further down, which go through store_error_to_app_error first.
    if (auto saved = catalog::save_user_lyrics(catalog, record, track->id); !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return json_null();
}

// Changes the timing correction of one source of one track. The text itself is not passed along,
// so it plays no part in the change.
CommandResult lyrics_set_offset(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_set_offset::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto source = call.arg(cmd::lyrics_set_offset::source);
    if (!source) {
        return std::unexpected(std::move(source.error()));
    }
    auto offset = call.arg(cmd::lyrics_set_offset::offset_ms);
    if (!offset) {
        return std::unexpected(std::move(offset.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // The limit is tested on both sides because a correction may be negative: -1500 passes, -45000
    // does not.
    if (*offset < -kMaxLyricsOffsetMs || *offset > kMaxLyricsOffsetMs) {
        return std::unexpected(invalid_argument("lyrics offset"));
    }
    auto changed = store::set_lyrics_offset((*state)->catalog->store, *id, *source, *offset);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    // The store call worked but changed nothing, which means this track has no lyrics from that
    // source. It is reported as a wrong source argument, not as a store failure.
    if (!*changed) {
        return std::unexpected(invalid_argument("lyrics source"));
    }
    return json_null();
}

// Removes the User text and leaves other sources alone, because the source is fixed here and not
// taken from the call.
CommandResult lyrics_delete_user(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_delete_user::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto deleted =
        store::delete_lyrics_source((*state)->catalog->store, *id, domain::LyricsSource::User);
    if (!deleted) {
        return std::unexpected(store::store_error_to_app_error(std::move(deleted.error())));
    }
    // Unlike the offset command, a delete that found nothing is a success: the store's own result
    // is the answer, and the caller reads from it whether something went away.
    return json_value(nlohmann::json(*deleted));
}

}  // namespace zuno::core::ipc
