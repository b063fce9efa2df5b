// The Time Machine: what was heard in a period, from one report of the core. The period lives in
// the address (each change replaces the history entry); the report of the previous period stays
// on screen, marked busy, until the new one arrives.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { Hourglass } from "lucide-react";
import { useCallback, useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { QueryBoundary } from "../../ipc/query-boundary";
import { useSettings } from "../../ipc/settings-query";
import { useAddressState } from "../../ui/address-state";
import { EmptyState } from "../../ui/empty-state";
import { PrivateSessionNotice } from "../../ui/private-session-notice";
import { ScreenHeader } from "../../ui/screen-header";
import { Skeleton } from "../../ui/skeleton";
import { ActivitySection } from "./time-machine-activity";
import { ClockSection } from "./time-machine-clock";
import { Discoveries } from "./time-machine-discoveries";
import { PeriodPicker } from "./time-machine-period";
import { timeMachineReportOptions } from "./time-machine-query";
import { changedSearch, periodRange, reachesToday, type TimeMachinePeriod, type TimeMachineRange, type TimeMachineSearch } from "./time-machine-range";
import { SummaryCards } from "./time-machine-summary";
import { TopLists } from "./time-machine-top";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

const timeMachineRoute = getRouteApi("/time-machine");

function ReportSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} data-zuno-part="skeleton" className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-4">
        {Array.from({ length: 7 }, (_, i) => (
          <Skeleton key={i} height={72} />
        ))}
      </div>
      <Skeleton height={180} />
      <Skeleton height={220} />
    </div>
  );
}

/** A report with the range and period it was asked for (an older one while the next loads). */
function Report({ report, range, period, busy, now }: { report: TimeMachineReportDto; range: TimeMachineRange; period: TimeMachinePeriod; busy: boolean; now: number }) {
  const t = useTranslator("screens.time_machine");
  // The report keeps a layer of its own, so fading it while busy (and back) only composites it:
  // without one the fade's start and end each repainted the whole report.
  return (
    <div aria-busy={busy || undefined} data-busy={busy || undefined} className="flex flex-col gap-4 pb-6 transition-opacity will-change-[opacity] data-[busy]:opacity-60">
      <p role="status" className="sr-only">
        {t("showing", { period: t(`period.${period}`), plays: t("plays", { count: report.plays }) })}
      </p>
      <SummaryCards report={report} showCurrentStreak={reachesToday(range, now)} />
      <ActivitySection days={report.days} fromMs={range.fromMs} toMs={range.toMs} />
      <ClockSection heatmap={report.heatmap} />
      <TopLists report={report} />
      {period !== "all" && <Discoveries report={report} />}
    </div>
  );
}

export function TimeMachineScreen() {
  const t = useTranslator("screens.time_machine");
  const navigate = useNavigate();
  const writeSearch = useCallback((next: TimeMachineSearch) => void navigate({ to: "/time-machine", search: next, replace: true }), [navigate]);
  const [search, setSearch] = useAddressState<TimeMachineSearch>(timeMachineRoute.useSearch(), writeSearch);
  // Today is the day the screen opened on: the periods stay put while it is shown.
  const [now] = useState(Date.now);
  const range = periodRange(search, now);
  const report = useQuery(timeMachineReportOptions(range));
  // The range and period of the report on screen: while the next one loads, the older report is
  // drawn as it was asked for.
  const [shown, setShown] = useState({ range, period: search.period });
  const settled = report.data !== undefined && !report.isPlaceholderData;
  if (settled && (shown.range.fromMs !== range.fromMs || shown.range.toMs !== range.toMs || shown.period !== search.period)) setShown({ range, period: search.period });
  const privateSession = useSettings().data?.playback.privateSession === true;
  const change = (next: Partial<TimeMachineSearch>) => setSearch(changedSearch(search, next));

  const data = report.data;
  const empty = data !== undefined && data.plays === 0 && data.listenMs === 0;
  return (
    <div data-zuno="time-machine" className="flex h-full flex-col">
      <ScreenHeader title={t("title")} description={t("description")} />
      <div data-scroll-restoration-id="time-machine" className="min-h-0 flex-1 overflow-y-auto px-6">
        <div className="flex flex-col gap-4">
          {privateSession && <PrivateSessionNotice message={t("private_session")} linkLabel={t("private_session_settings")} />}
          <PeriodPicker search={search} onChange={change} />
          <QueryBoundary
            isLoading={report.isPending}
            loadingComponent={<ReportSkeleton label={t("loading")} />}
            isError={report.isError}
            error={report.error}
            onRetry={() => void report.refetch()}
            isRetrying={report.isFetching}
            isEmpty={empty}
            emptyComponent={<EmptyState icon={<Hourglass className="size-5" aria-hidden />} title={t("empty_title")} description={search.period === "all" ? t("empty_hint_all") : t("empty_hint")} />}
          >
            {data && <Report report={data} range={shown.range} period={shown.period} busy={report.isPlaceholderData} now={now} />}
          </QueryBoundary>
        </div>
      </div>
    </div>
  );
}
