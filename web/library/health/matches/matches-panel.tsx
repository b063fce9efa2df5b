// The Matches tab: the run against the online music database (its state, Start or Stop, the
// privacy note), the background lookups, the switch between the three kinds of matches and the
// review list of the chosen kind in pages. The kind is held by the health screen. Every poll
// belongs to this panel, so leaving the tab stops them.
import { useInfiniteQuery, useQuery, useQueryClient, type UseQueryResult } from "@tanstack/react-query";
import { FingerprintPattern } from "lucide-react";
import { memo, useCallback, useEffect, useId, useMemo, useRef } from "react";

import { formatNumber } from "../../../i18n/formatters";
import { useTranslator } from "../../../i18n/translate";
import { QueryBoundary } from "../../../ipc/query-boundary";
import { queryKeys } from "../../../ipc/query-keys";
import { useSettings } from "../../../ipc/settings-query";
import { Button } from "../../../ui/button";
import { EmptyState } from "../../../ui/empty-state";
import { Skeleton } from "../../../ui/skeleton";
import { HealthPanel } from "../health-row";
import { BackgroundLookupsPanel } from "./background-lookups-panel";
import { useMatchRun } from "./match-actions";
import { matchReviewOptions, matchStatusOptions } from "./match-queries";
import { MatchRow, useRowTexts } from "./match-row";
import { confirmedCount, reviewRows, runLine } from "./match-rules";
import { StatusFailed } from "./status-failed";
import type { MatchReviewKind, MatchStatusDto } from "../../../ipc/generated/wire-types";

const prefix = "screens.library_health.matches";

const matchKinds: readonly MatchReviewKind[] = ["pending", "auto", "confirmed"];

function RunState({ status }: { status: MatchStatusDto }) {
  const t = useTranslator(prefix);
  const line = runLine(status);
  const values: Record<string, string | number> = Object.fromEntries(Object.entries(line.numbers).map(([name, value]) => [name, formatNumber(value)]));
  if (line.count !== undefined) values.count = line.count;
  return (
    <p data-zuno-part="matches-state" aria-live={line.announced ? "polite" : "off"} className="text-sm">
      {t(line.key, values)}
    </p>
  );
}

function RunSection({ status }: { status: UseQueryResult<MatchStatusDto> }) {
  const t = useTranslator(prefix);
  const noteId = useId();
  const { start, stop } = useMatchRun();
  const data = status.data;
  const unavailable = data !== undefined && !data.available;
  return (
    <section data-zuno-part="matches-run" aria-label={t("run_label")} className="flex max-w-[48rem] flex-col gap-2">
      {status.isError ? (
        <StatusFailed message={t("status_failed")} retryLabel={t("retry")} onRetry={() => void status.refetch()} busy={status.isFetching} />
      ) : data === undefined ? (
        <Skeleton height={16} width={320} />
      ) : (
        <RunState status={data} />
      )}
      <div className="flex flex-wrap items-center gap-2">
        {data?.running ? (
          <Button variant="outline" data-zuno-part="matches-stop" disabled={stop.isPending} onClick={() => stop.mutate()}>
            {t("stop")}
          </Button>
        ) : (
          <Button data-zuno-part="matches-start" disabled={data === undefined || !data.available || start.isPending} aria-describedby={unavailable ? noteId : undefined} onClick={() => start.mutate()}>
            {t("start")}
          </Button>
        )}
        {unavailable && (
          <p id={noteId} className="text-xs text-muted-foreground">
            {t("needs_online")}
          </p>
        )}
      </div>
      <p data-zuno-part="privacy" className="text-xs text-muted-foreground">
        {t("privacy")}
      </p>
    </section>
  );
}

function KindSwitch({ kind, onKind, status }: { kind: MatchReviewKind; onKind: (kind: MatchReviewKind) => void; status: MatchStatusDto | undefined }) {
  const t = useTranslator(prefix);
  const counts: Record<MatchReviewKind, number> = { pending: status?.pending ?? 0, auto: status?.auto ?? 0, confirmed: status ? confirmedCount(status) : 0 };
  return (
    <fieldset data-zuno-part="matches-kind" className="flex flex-wrap gap-1">
      <legend className="sr-only">{t("kind_label")}</legend>
      {matchKinds.map((value) => (
        <Button key={value} variant={value === kind ? "secondary" : "ghost"} size="sm" aria-pressed={value === kind} onClick={() => onKind(value)}>
          {t(`kind.${value}`, { number: formatNumber(counts[value]) })}
        </Button>
      ))}
    </fieldset>
  );
}

function ReviewList({ kind, running, onAnswered }: { kind: MatchReviewKind; running: boolean; onAnswered: () => void }) {
  const t = useTranslator(prefix);
  const review = useInfiniteQuery(matchReviewOptions(kind, running));
  const rows = useMemo(() => reviewRows(review.data?.pages ?? []), [review.data]);
  const texts = useRowTexts();
  return (
    <QueryBoundary
      isLoading={review.isPending}
      isError={review.isError}
      error={review.error}
      onRetry={() => void review.refetch()}
      isRetrying={review.isFetching}
      isEmpty={rows.length === 0}
      emptyComponent={<EmptyState icon={<FingerprintPattern className="size-5" aria-hidden />} title={t(`empty.${kind}_title`)} description={t(`empty.${kind}_description`)} />}
    >
      <ul data-zuno-part="matches-list" aria-label={t("list_label")} className="flex flex-col gap-3">
        {rows.map((song) => (
          <MatchRow key={song.trackId} song={song} kind={kind} onAnswered={onAnswered} texts={texts} />
        ))}
      </ul>
      {review.hasNextPage && (
        <div>
          <Button variant="outline" data-zuno-part="show-more" disabled={review.isFetchingNextPage} onClick={() => void review.fetchNextPage()}>
            {t("show_more")}
          </Button>
        </div>
      )}
    </QueryBoundary>
  );
}

/**
 * Whether matching is available and what the lookups may do follow the `online` settings: when
 * the group changes (here or in Settings), both states are read again at once rather than at the
 * next slow poll.
 */
function useStatusFollowsOnlineSettings() {
  const client = useQueryClient();
  const online = useSettings().data?.online;
  const seen = useRef(online);
  useEffect(() => {
    if (seen.current === online) return;
    seen.current = online;
    void client.invalidateQueries({ queryKey: queryKeys.library.matchesStatus() });
    void client.invalidateQueries({ queryKey: queryKeys.library.enrichStatus() });
  }, [client, online]);
}

// Drawn inside the tab's panel, which is there only while the tab is shown: so are its polls.
function MatchesContent({ kind, onKind, onAnswered }: { kind: MatchReviewKind; onKind: (kind: MatchReviewKind) => void; onAnswered: () => void }) {
  const status = useQuery(matchStatusOptions(true));
  useStatusFollowsOnlineSettings();
  return (
    <>
      <RunSection status={status} />
      <BackgroundLookupsPanel />
      <KindSwitch kind={kind} onKind={onKind} status={status.data} />
      <ReviewList kind={kind} running={status.data?.running === true} onAnswered={onAnswered} />
    </>
  );
}

// Drawn again only for another kind of matches, not for each tab change of the screen.
export const MatchesPanel = memo(function MatchesPanel({ kind, onKind }: { kind: MatchReviewKind; onKind: (kind: MatchReviewKind) => void }) {
  const t = useTranslator(prefix);
  const panel = useRef<HTMLDivElement>(null);
  const focusPanel = useCallback(() => panel.current?.closest<HTMLElement>('[role="tabpanel"]')?.focus(), []);
  return (
    <HealthPanel tab="matches" description={t("description")} panelRef={panel}>
      <MatchesContent kind={kind} onKind={onKind} onAnswered={focusPanel} />
    </HealthPanel>
  );
});
