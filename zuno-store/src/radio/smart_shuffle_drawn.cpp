#include <algorithm>

#include "radio/smart_shuffle_rows.hpp"

namespace zuno::store::radio {

namespace {

constexpr std::string_view kCountedPlayFigures =
    "SELECT track_id, COUNT(*), MAX(started_at) FROM play_events WHERE counted = 1\n"
    " GROUP BY track_id ORDER BY track_id";

// The present tracks' ids, read from the smallest index that holds exactly the present rows
// rather than from the whole table, and sorted into id order after.
constexpr std::string_view kPresentTrackIds =
    "SELECT t.id FROM tracks t INDEXED BY idx_tracks_present_duration\n"
    " WHERE +t.missing_since IS NULL AND +t.root_offline = 0";

// One track's counted plays: how many and the start of the newest.
struct PlayFigures {
    std::int64_t track_id = 0;
    std::int64_t plays = 0;
    std::int64_t last_played = 0;
};

// Whether the mode draws a track with these figures (none: the track has no counted play).
bool drawn_by(domain::ShuffleMode mode, const PlayFigures* figures, std::int64_t cutoff) {
    switch (mode) {
        case domain::ShuffleMode::Favorites:
            return figures != nullptr && figures->plays > 0;
        case domain::ShuffleMode::TimeMachine:
            return figures != nullptr && figures->plays > 0 && figures->last_played < cutoff;
        case domain::ShuffleMode::Standard:
        case domain::ShuffleMode::DustOff:
            break;
    }
    return true;
}

// Adds the track when the mode draws it, with its weight (no figures: no counted play).
void add_if_drawn(DrawnTracks& drawn, domain::ShuffleMode mode, std::int64_t id,
                  const PlayFigures* own, std::int64_t cutoff, std::int64_t now_ms) {
    if (!drawn_by(mode, own, cutoff))
        return;
    drawn.ids.push_back(id);
    drawn.weights.push_back(smart_shuffle_weight(
        mode, own ? own->plays : 0,
        own ? std::optional<std::int64_t>(own->last_played) : std::nullopt, now_ms));
}

}  // namespace

std::expected<DrawnTracks, sqlite::Error> drawn_tracks(sqlite::Connection& db,
                                                       domain::ShuffleMode mode,
                                                       std::int64_t now_ms) {
    auto figures = sqlite::collect_rows(
        db, kCountedPlayFigures,
        [](const sqlite::Statement& s) -> std::expected<PlayFigures, sqlite::Error> {
            auto read = sqlite::columns<std::int64_t, std::int64_t, std::int64_t>()(s);
            if (!read)
                return std::unexpected(read.error());
            const auto& [track, plays, last] = *read;
            return PlayFigures{track, plays, last};
        });
    if (!figures)
        return std::unexpected(figures.error());
    auto ids = sqlite::collect_rows(db, kPresentTrackIds, sqlite::column<std::int64_t>(0));
    if (!ids)
        return std::unexpected(ids.error());
    std::sort(ids->begin(), ids->end());
    const std::int64_t cutoff = time_machine_cutoff(now_ms);
    DrawnTracks drawn;
    drawn.ids.reserve(ids->size());
    drawn.weights.reserve(ids->size());
    auto next = figures->begin();
    for (const auto id : *ids) {
        while (next != figures->end() && next->track_id < id)
            ++next;
        const PlayFigures* own = next != figures->end() && next->track_id == id ? &*next : nullptr;
        add_if_drawn(drawn, mode, id, own, cutoff, now_ms);
    }
    return drawn;
}

DrawnTracks drawn_tracks(const index::TrackKeys& keys, domain::ShuffleMode mode,
                         std::int64_t now_ms) {
    const std::int64_t cutoff = time_machine_cutoff(now_ms);
    DrawnTracks drawn;
    drawn.ids.reserve(keys.ids.size());
    drawn.weights.reserve(keys.ids.size());
    for (std::size_t place = 0; place < keys.ids.size(); ++place) {
        const auto id = keys.ids[place];
        if (keys.plays[place] > 0 && keys.last_played[place]) {
            const PlayFigures own{id, keys.plays[place], *keys.last_played[place]};
            add_if_drawn(drawn, mode, id, &own, cutoff, now_ms);
        } else {
            add_if_drawn(drawn, mode, id, nullptr, cutoff, now_ms);
        }
    }
    return drawn;
}

}  // namespace zuno::store::radio
