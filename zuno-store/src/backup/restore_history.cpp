// The listening history of a restore: each play added unless its track already has a play at
// the same start. For a long history the statistics insert trigger is dropped for the section,
// each track's statistics then take its added plays once, as the trigger would have left them
// play after play, and the trigger is made again from its own stored text. The plays go in
// several to a statement, in the document's order.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "history/stats_triggers.hpp"
#include "lib/sqlite/rows.hpp"
#include "restore_steps.hpp"
#include "row_batch.hpp"
#include "zuno/store/backup_checks.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::store::backup::restore {
namespace {

constexpr std::size_t kSourceKindMaxBytes = 32;

// Whether the library had a play of the track at the start before the section, asked apart
// from the insert: an insert that reads the table it writes has SQLite gather its one row in a
// temporary table first, made and dropped for every play. The plays the section adds are known
// without asking, so the inserts can wait for a batch.
constexpr std::string_view kPlayAtStart =
    "SELECT EXISTS (SELECT 1 FROM play_events WHERE track_id = ?1 AND started_at = ?2)";
constexpr std::string_view kInsertPlays =
    "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped,"
    " counted, source_kind)";
constexpr std::size_t kPlaysPerInsert = 64;

struct TrackStart {
    std::int64_t track = 0;
    std::int64_t started_at = 0;
    bool operator==(const TrackStart&) const = default;
};
struct TrackStartHash {
    std::size_t operator()(const TrackStart& key) const {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.track) *
                                              0x9E3779B97F4A7C15ULL ^
                                          static_cast<std::uint64_t>(key.started_at));
    }
};
// What the statistics insert trigger does for each added play of a track, done once for all of
// them: the flags' sums are added and the newest counted start, when there is one, is the last
// play unless the track's own is newer.
constexpr std::string_view kStatsAfterAdding =
    "INSERT INTO track_play_stats (track_id, play_count, skip_count, last_played_at)"
    " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (track_id) DO UPDATE SET"
    " play_count = play_count + excluded.play_count,"
    " skip_count = skip_count + excluded.skip_count,"
    " last_played_at = CASE WHEN excluded.last_played_at IS NOT NULL"
    " THEN MAX(COALESCE(last_played_at, 0), excluded.last_played_at) ELSE last_played_at END";

// The plays one track gained.
struct AddedPlays {
    std::int64_t counted = 0;
    std::int64_t skipped = 0;
    std::optional<std::int64_t> newest_counted;
};

StepResult follow_statistics(RestoreContext& context,
                             const std::map<std::int64_t, AddedPlays>& by_track) {
    for (const auto& [track, added] : by_track) {
        if (auto done = context.statements.run(kStatsAfterAdding, track, added.counted,
                                               added.skipped, added.newest_counted);
            !done)
            return std::unexpected(restore_write_failed(done.error()));
    }
    return {};
}

}  // namespace

StepResult restore_history(RestoreContext& context) {
    auto& connection = context.statements.connection();
    // Empty: the trigger stays and keeps the statistics itself.
    std::string trigger;
    if (context.doc.history.size() >= kStatsOncePerTrackFrom) {
        auto dropped = history::drop_stats_trigger(connection, history::kStatsInsertTrigger);
        if (!dropped)
            return std::unexpected(restore_write_failed(dropped.error()));
        trigger = std::move(*dropped);
    }
    std::map<std::int64_t, AddedPlays> by_track;
    std::unordered_set<TrackStart, TrackStartHash> added;
    RowBatch<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
             std::optional<std::string>>
        plays(context.statements, std::string(kInsertPlays), kPlaysPerInsert);
    for (const auto& event : context.doc.history) {
        const auto track = matched_track(context.matches, event.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        std::optional<std::string> source_kind;
        if (event.source_kind && event.source_kind->size() <= kSourceKindMaxBytes)
            source_kind = clean_text(*event.source_kind);
        const std::int64_t played_ms = std::clamp<std::int64_t>(event.played_ms, 0, kOneDayMs);
        const std::int64_t started_at = context.clamp(event.started_at);
        if (added.contains({*track, started_at}))
            continue;
        auto present = sqlite::one_value<std::int64_t>(context.statements, kPlayAtStart,
                                                       "play at start", *track, started_at);
        if (!present)
            return std::unexpected(restore_write_failed(present.error()));
        if (*present != 0)
            continue;
        added.insert({*track, started_at});
        if (auto inserted =
                plays.add(*track, started_at, played_ms, std::int64_t{event.completed ? 1 : 0},
                          std::int64_t{event.skipped ? 1 : 0}, std::int64_t{event.counted ? 1 : 0},
                          std::move(source_kind));
            !inserted)
            return std::unexpected(restore_write_failed(inserted.error()));
        ++context.report.history_added;
        if (trigger.empty())
            continue;
        auto& plays = by_track[*track];
        plays.skipped += event.skipped ? 1 : 0;
        if (event.counted) {
            ++plays.counted;
            plays.newest_counted = std::max(plays.newest_counted.value_or(started_at), started_at);
        }
    }
    if (auto inserted = plays.flush(); !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    if (trigger.empty())
        return {};
    if (auto followed = follow_statistics(context, by_track); !followed)
        return followed;
    if (auto made = history::make_stats_trigger(connection, trigger); !made)
        return std::unexpected(restore_write_failed(made.error()));
    return {};
}

}  // namespace zuno::store::backup::restore
