// The listening history of a restore: each play added unless its track already has a play at
// the same start. For a long history the statistics insert trigger is dropped for the section,
// each track's statistics then take its added plays once, as the trigger would have left them
// play after play, and the trigger is made again from its own stored text.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "history/stats_triggers.hpp"
#include "lib/sqlite/rows.hpp"
#include "restore_steps.hpp"
#include "zuno/store/backup_checks.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::store::backup::restore {
namespace {

constexpr std::size_t kSourceKindMaxBytes = 32;

// Whether the track has a play at the start already, asked apart from the insert: an insert
// that reads the table it writes has SQLite gather its one row in a temporary table first, made
// and dropped for every play.
constexpr std::string_view kPlayAtStart =
    "SELECT EXISTS (SELECT 1 FROM play_events WHERE track_id = ?1 AND started_at = ?2)";
constexpr std::string_view kInsertPlay =
    "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped,"
    " counted, source_kind) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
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
        auto present = sqlite::one_value<std::int64_t>(context.statements, kPlayAtStart,
                                                       "play at start", *track, started_at);
        if (!present)
            return std::unexpected(restore_write_failed(present.error()));
        if (*present != 0)
            continue;
        if (auto inserted = context.statements.run(
                kInsertPlay, *track, started_at, played_ms, std::int64_t{event.completed ? 1 : 0},
                std::int64_t{event.skipped ? 1 : 0}, std::int64_t{event.counted ? 1 : 0},
                source_kind);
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
    if (trigger.empty())
        return {};
    if (auto followed = follow_statistics(context, by_track); !followed)
        return followed;
    if (auto made = history::make_stats_trigger(connection, trigger); !made)
        return std::unexpected(restore_write_failed(made.error()));
    return {};
}

}  // namespace zuno::store::backup::restore
