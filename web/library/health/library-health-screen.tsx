// The Library health screen: the core's health report in tabs (missing files, duplicates,
// unreadable files, incomplete tags, the online matches, the music folders), and the export of
// the ledger's file list. The page never changes a file; every fix is a core command. The tab
// lives in the address, each change replacing the history entry; the root reads the report again
// on every library change while it is shown. The kind of matches shown is held here, so it
// survives a visit to another tab.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { QueryBoundary } from "../../ipc/query-boundary";
import { useAddressState } from "../../ui/address-state";
import { afterPaint } from "../../ui/after-paint";
import { ScreenHeader } from "../../ui/screen-header";
import { Skeleton } from "../../ui/skeleton";
import { Tabs, TabsList, TabsTrigger } from "../../ui/tabs";
import { DuplicatesPanel, emptyDuplicateListMemory, type DuplicateListMemory } from "./duplicates-panel";
import { ExportMenu } from "./export-menu";
import { FoldersPanel } from "./folders-panel";
import { healthReportOptions } from "./health-api";
import { HealthBadge } from "./health-badge";
import { drawnHealthTabs, openedTab, tabBadge, type DrawnHealthTab } from "./health-rules";
import { IncompletePanel } from "./incomplete-panel";
import { matchStatusOptions } from "./matches/match-queries";
import { MatchesPanel } from "./matches/matches-panel";
import { MissingPanel } from "./missing-panel";
import { UnreadablePanel } from "./unreadable-panel";
import type { HealthReportDto, MatchReviewKind } from "../../ipc/generated/wire-types";

const healthRoute = getRouteApi("/health");

function HealthSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} data-zuno-part="skeleton" className="flex flex-col gap-3">
      <Skeleton height={36} width={480} />
      {Array.from({ length: 5 }, (_, i) => (
        <Skeleton key={i} height={56} />
      ))}
    </div>
  );
}

interface MatchKindHold {
  kind: MatchReviewKind;
  onKind: (kind: MatchReviewKind) => void;
}

interface HealthTabsProps {
  report: HealthReportDto;
  tab: DrawnHealthTab;
  onTab: (tab: DrawnHealthTab) => void;
  matches: MatchKindHold;
  scrollBox: RefObject<HTMLElement | null>;
  duplicates: RefObject<DuplicateListMemory>;
}

function HealthTabs({ report, tab, onTab, matches, scrollBox, duplicates }: HealthTabsProps) {
  const t = useTranslator("screens.library_health");
  // Read once for the badge; the Matches panel polls it while it is shown.
  const pending = useQuery(matchStatusOptions()).data?.pending;
  // The other tabs' panels are drawn ahead once the shown one is on screen: drawn beside it they
  // would hold its first frame back.
  const [drawHidden, setDrawHidden] = useState(false);
  useEffect(() => {
    let mounted = true;
    afterPaint(() => {
      if (mounted) setDrawHidden(true);
    });
    return () => {
      mounted = false;
    };
  }, []);
  return (
    <Tabs value={tab} onValueChange={(value) => onTab(openedTab(value))} variant="underline" drawHidden={drawHidden}>
      <div data-zuno-part="tabs">
        <TabsList label={t("tabs_label")}>
          {drawnHealthTabs.map((value) => {
            const count = tabBadge(value, report, pending);
            return (
              <TabsTrigger key={value} value={value} badge={count === null ? undefined : <HealthBadge tone="warning">{formatNumber(count)}</HealthBadge>}>
                {t(`tabs.${value}`)}
              </TabsTrigger>
            );
          })}
        </TabsList>
      </div>
      <MissingPanel missing={report.missing} />
      <DuplicatesPanel duplicates={report.duplicates} scrollBox={scrollBox} memory={duplicates} />
      <UnreadablePanel issues={report.issues} />
      <IncompletePanel incomplete={report.incomplete} />
      <MatchesPanel kind={matches.kind} onKind={matches.onKind} />
      <FoldersPanel roots={report.roots} />
    </Tabs>
  );
}

export function LibraryHealthScreen() {
  const t = useTranslator("screens.library_health");
  const search = healthRoute.useSearch();
  const navigate = useNavigate();
  const report = useQuery(healthReportOptions());
  // The tab keeps the scroll box where it is (the box is the screen's, shared by every tab): the
  // router's scroll restoration has nothing to put back for a change of tab.
  const writeTab = useCallback((next: DrawnHealthTab) => void navigate({ to: "/health", search: { tab: next }, replace: true, resetScroll: false }), [navigate]);
  const [tab, chooseTab] = useAddressState(openedTab(search.tab), writeTab);
  const [kind, setKind] = useState<MatchReviewKind>("pending");
  // The scroll box and the Duplicates list's last measurements, kept across tab changes.
  const scrollBox = useRef<HTMLDivElement>(null);
  const duplicates = useRef<DuplicateListMemory>(emptyDuplicateListMemory());
  return (
    <div data-zuno="library-health" className="flex h-full flex-col">
      <ScreenHeader title={t("title")} description={t("description")} actions={<ExportMenu />} />
      <div ref={scrollBox} data-scroll-restoration-id="library-health" className="min-h-0 flex-1 overflow-y-auto px-6">
        <QueryBoundary
          isLoading={report.isPending}
          loadingComponent={<HealthSkeleton label={t("loading")} />}
          isError={report.isError}
          error={report.error}
          onRetry={() => void report.refetch()}
          isRetrying={report.isFetching}
        >
          {report.data && <HealthTabs report={report.data} tab={tab} onTab={chooseTab} matches={{ kind, onKind: setKind }} scrollBox={scrollBox} duplicates={duplicates} />}
        </QueryBoundary>
      </div>
    </div>
  );
}
