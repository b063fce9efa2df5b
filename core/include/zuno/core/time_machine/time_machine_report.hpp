#pragma once
// The time machine's listening report for a period: the plays and the summary from the store,
// the rows of the top tracks and discoveries, and in memory the local days, the week heatmap and
// the listening streaks. Blocking on the reader pool: the command runs it on the blocking pool.
// Checks nothing: the caller has refused bounds out of range and an empty period.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/time_machine/local_day.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/time_machine.hpp"
#include "zuno/store/time_machine.hpp"

namespace zuno::core::time_machine {

// The report of plays that started in [from_ms, to_ms) (an absent side is open), with local
// days in `zone` and today from one read of `catalog.now_ms`. A failing statement is
// DB_HISTORY_READ_FAILED, a failing track-row load DB_FIND_TRACKS_FAILED; no report comes with
// either.
std::expected<domain::TimeMachineReportDto, domain::AppError> build_time_machine_report(
    const catalog::CatalogStore& catalog, const LocalZone& zone,
    std::optional<std::int64_t> from_ms, std::optional<std::int64_t> to_ms);

// The in-memory part, for the plays in start order: totals, `days` and the heatmap, then the
// streaks against `today` (a local day). The other fields are left as they are.
void fold_period_plays(std::span<const store::PeriodPlayRow> plays, LocalDayConverter& local_days,
                       std::int64_t today, domain::TimeMachineReportDto& report);

}  // namespace zuno::core::time_machine
