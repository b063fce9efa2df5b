/*
 * Builds the listening report for a period from its plays and a summary read from the store. The
 * plays are folded into local days, a heatmap by weekday and hour, totals and streaks. The summary
 * supplies the unique counts and top lists, whose track ids are resolved to loaded rows. Failures
 * of the store or of the row loading end the build before a report exists.
 */
#include "zuno/core/time_machine/time_machine_report.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::time_machine {
namespace {

constexpr std::size_t kReportNameBudget = 160;

// Compares before adding, since signed overflow is undefined. `heard` must not be negative, or the
// subtraction itself would overflow; fold_period_plays clamps it first.
std::int64_t add_heard_saturating(std::int64_t total, std::int64_t heard) {
    return total > std::numeric_limits<std::int64_t>::max() - heard
               ? std::numeric_limits<std::int64_t>::max()
               : total + heard;
}

struct ReportDayTotals {
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
};

// Runs over the active days (a counted play at least) in ascending order.
void walk_listening_streaks(const std::map<std::int64_t, ReportDayTotals>& days, std::int64_t today,
                            domain::TimeMachineReportDto& report) {
    std::optional<std::int64_t> previous;
    std::int64_t run = 0;
    for (const auto& [day, totals] : days) {
        // A day with listening time but no counted play breaks a streak. Active days 10, 11 and 13
        // give runs of 1, 2 and 1, so the longest is 2.
        if (totals.plays == 0) {
            continue;
        }
        ++report.active_days;
        run = (previous && day == *previous + 1) ? run + 1 : 1;
        report.longest_streak = std::max(report.longest_streak, run);
        // Overwritten at every active day, so the last one decides. Yesterday still counts: with
        // days 10 and 11 active and today 12, the current streak is 2; with today 13 it is 0.
        report.current_streak = (day == today || day == today - 1) ? run : 0;
        previous = day;
    }
}

// The ids of the rows to load: the top tracks', then the discoveries', sorted, each once.
std::vector<std::int64_t> report_track_ids(const store::PeriodSummary& summary) {
    std::vector<std::int64_t> ids;
    ids.reserve(summary.top_tracks.size() + summary.discoveries.size());
    for (const auto& row : summary.top_tracks) {
        ids.push_back(row.track_id);
    }
    for (const auto& row : summary.discoveries) {
        ids.push_back(row.track_id);
    }
    // unique removes only neighbouring repeats, so the ids must be sorted first.
    std::ranges::sort(ids);
    const auto repeats = std::ranges::unique(ids);
    ids.erase(repeats.begin(), repeats.end());
    return ids;
}

// The pointer leads into `rows` and holds only while that vector is unchanged; null means the id
// was not loaded.
const domain::TrackRowDto* loaded_report_row(const std::vector<domain::TrackRowDto>& rows,
                                             std::int64_t id) {
    const auto found = std::ranges::find(rows, id, &domain::TrackRowDto::id);
    return found == rows.end() ? nullptr : &*found;
}

std::string report_list_name(std::string text) {
    return domain::clean_display_text(std::move(text), kReportNameBudget);
}

void fill_report_lists(store::PeriodSummary& summary, const std::vector<domain::TrackRowDto>& rows,
                       domain::TimeMachineReportDto& report) {
    for (const auto& top : summary.top_tracks) {
        // A track whose row was not loaded is left out of the list; the others keep the summary's
        // order.
        if (const auto* row = loaded_report_row(rows, top.track_id)) {
            report.top_tracks.push_back({*row, top.plays, top.listen_ms});
        }
    }
    for (const auto& found : summary.discoveries) {
        if (const auto* row = loaded_report_row(rows, found.track_id)) {
            report.discoveries.push_back({*row, found.first_played_at});
        }
    }
    // The names are moved out of the summary from here on, which is why it is passed as non-const
    // and must not be read for them afterwards.
    for (auto& artist : summary.top_artists) {
        report.top_artists.push_back({artist.artist_id, report_list_name(std::move(artist.name)),
                                      artist.plays, artist.listen_ms});
    }
    for (auto& album : summary.top_albums) {
        report.top_albums.push_back({album.album_id, report_list_name(std::move(album.title)),
                                     report_list_name(std::move(album.album_artist)),
                                     std::move(album.cover_hash), album.plays, album.listen_ms});
    }
    for (auto& genre : summary.top_genres) {
        report.top_genres.push_back({genre.genre_id, report_list_name(std::move(genre.name)),
                                     genre.plays, genre.listen_ms});
    }
}

}  // namespace

// The heatmap and the days are reset here, but totals and streak counts add to what the report
// holds, so it has to come in fresh.
void fold_period_plays(std::span<const store::PeriodPlayRow> plays, LocalDayConverter& local_days,
                       std::int64_t today, domain::TimeMachineReportDto& report) {
    report.heatmap.assign(domain::kHeatmapCells, 0);
    std::map<std::int64_t, ReportDayTotals> days;
    // The end iterator stands for "no day yet". Inserting into a map leaves its iterators valid,
    // so the last day can be kept across plays.
    auto last = days.end();
    for (const auto& play : plays) {
        const auto local = local_days(play.started_at);
        // A negative played time counts as zero, which also meets the precondition of
        // add_heard_saturating.
        const std::int64_t heard = std::max<std::int64_t>(play.played_ms, 0);
        report.listen_ms = add_heard_saturating(report.listen_ms, heard);
        // Plays come in start order: most land on the day of the one before.
        if (last == days.end() || last->first != local.day) {
            // try_emplace returns the existing entry if the day is already there, so a play out of
            // order still adds to the right totals.
            last = days.try_emplace(local.day).first;
        }
        last->second.listen_ms = add_heard_saturating(last->second.listen_ms, heard);
        // An uncounted play has already added its listening time, but it raises neither the play
        // counts nor the heatmap.
        if (play.counted) {
            ++last->second.plays;
            ++report.plays;
            // One row of 24 hours per weekday, Monday first: Wednesday at 15 h is 2 * 24 + 15 =
            // 63, and Sunday at 23 h is 167, the highest index.
            auto& cell = report.heatmap[static_cast<std::size_t>(local.weekday * 24 + local.hour)];
            // The cell stays at its maximum instead of wrapping to zero.
            if (cell < std::numeric_limits<std::uint32_t>::max()) {
                ++cell;
            }
        }
    }
    report.days.clear();
    report.days.reserve(days.size());
    // The map is sorted by day, so the report's days come out ascending, without entries for days
    // that had no plays.
    for (const auto& [day, totals] : days) {
        report.days.push_back({day, totals.plays, totals.listen_ms});
    }
    walk_listening_streaks(days, today, report);
}

std::expected<domain::TimeMachineReportDto, domain::AppError> build_time_machine_report(
    const catalog::CatalogStore& catalog, const LocalZone& zone,
    std::optional<std::int64_t> from_ms, std::optional<std::int64_t> to_ms) {
    const store::PeriodBounds bounds{from_ms, to_ms};
    auto period = store::read_period(catalog.store, bounds);
    if (!period) {
        return std::unexpected(store::store_error_to_app_error(std::move(period.error())));
    }
    // Both are references into `period`, which therefore has to live until the report is filled.
    const auto& plays = period->plays;
    auto& summary = period->summary;
    auto rows = catalog::load_track_rows(catalog, report_track_ids(summary));
    if (!rows) {
        return std::unexpected(std::move(rows.error()));
    }
    // Today is taken in the same zone as the plays, so that the day numbers can be compared for
    // the current streak.
    const std::int64_t today = local_day_parts(zone, catalog.now_ms()).day;

    domain::TimeMachineReportDto report;
    LocalDayConverter local_days(zone);
    fold_period_plays(plays, local_days, today, report);
    report.unique_tracks = summary.unique_tracks;
    report.unique_artists = summary.unique_artists;
    report.unique_albums = summary.unique_albums;
    report.discovered = summary.discovered;
    // Consumes the names held in the summary, so nothing after this call may rely on them.
    fill_report_lists(summary, *rows, report);
    return report;
}

}  // namespace zuno::core::time_machine
