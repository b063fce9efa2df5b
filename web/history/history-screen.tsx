// The History screen: what was played, by day, newest first, 100 plays a page as the timeline
// scrolls. The filters live in the address (each change replaces the history entry); while a new
// filter loads, the previous list stays, dimmed and marked busy. A play can be played again or
// removed; the whole history can be cleared after a warning.
import { useInfiniteQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { History } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import type { HistoryEventDto, TrackRowDto } from "../ipc/generated/wire-types";
import { playerStore } from "../ipc/player-store";
import { QueryBoundary } from "../ipc/query-boundary";
import { useSettings } from "../ipc/settings-query";
import { trackListSource } from "../library/play-from-list";
import { useAddressState } from "../ui/address-state";
import { EmptyState } from "../ui/empty-state";
import { focusRowNeighbour } from "../ui/focus-neighbour";
import { PrivateSessionNotice } from "../ui/private-session-notice";
import { ScreenHeader } from "../ui/screen-header";
import { Skeleton } from "../ui/skeleton";
import { ClearHistoryDialog } from "./clear-history-dialog";
import { HistoryFilters } from "./history-filters";
import { historyListOptions, useClearHistory, useRemovePlay } from "./history-query";
import { historyDayHeight, historyRowHeight, historyRowTexts } from "./history-row";
import { historyFilter, isFiltered } from "./history-rules";
import { changedHistorySearch, validateHistorySearch, type HistorySearch } from "./history-search";
import { HistoryTimeline } from "./history-timeline";

const historyRoute = getRouteApi("/history");
const rowSelector = "[data-zuno=history-row]";

function HistorySkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-busy="true" aria-label={label} data-zuno-part="skeleton" className="flex flex-col px-6">
      <div className="flex items-end pb-2" style={{ height: historyDayHeight }}>
        <Skeleton height={14} className="w-32" />
      </div>
      {Array.from({ length: 6 }, (_, row) => (
        <div key={row} className="flex items-center gap-3 px-2" style={{ height: historyRowHeight }}>
          <Skeleton height={10} className="w-12" />
          <Skeleton className="size-10" />
          <div className="flex flex-1 flex-col gap-1.5">
            <Skeleton height={12} className="w-48" />
            <Skeleton height={10} className="w-32" />
          </div>
        </div>
      ))}
    </div>
  );
}

const playAgain = (trackId: number) => void playerStore.getState().playPlaylist([trackId], 0, trackListSource);

export function HistoryScreen() {
  const t = useTranslator("screens.history");
  const tTrack = useTranslator("components.track_info_panel");
  const navigate = useNavigate();
  const writeSearch = useCallback((next: HistorySearch) => void navigate({ to: "/history", search: next, replace: true }), [navigate]);
  const [search, setSearch] = useAddressState<HistorySearch>(validateHistorySearch(historyRoute.useSearch()), writeSearch);
  // The same handlers while the search stays: the filters draw again only for a change of their
  // own, not for each page the timeline loads.
  const change = useCallback((next: Partial<HistorySearch>) => setSearch(changedHistorySearch(search, next)), [search, setSearch]);
  // Today is the day the screen opened on: the ranges and the day headings stay put while it is shown.
  const [now] = useState(Date.now);
  const filterKey = JSON.stringify(historyFilter(search, now));
  const filter = useMemo(() => JSON.parse(filterKey) as ReturnType<typeof historyFilter>, [filterKey]);
  const list = useInfiniteQuery(historyListOptions(filter));
  const { data, hasNextPage, isFetching, isPlaceholderData, isFetchNextPageError, fetchNextPage } = list;
  const plays = useMemo<HistoryEventDto[]>(() => data?.pages.flatMap((page) => page.events) ?? [], [data]);
  const tracks = useMemo(() => new Map<number, TrackRowDto>(data?.pages.flatMap((page) => page.tracks.map((row) => [row.id, row] as const)) ?? []), [data]);
  const loadMore = useCallback(() => void fetchNextPage(), [fetchNextPage]);
  const privateSession = useSettings().data?.playback.privateSession === true;
  const filtered = isFiltered(filter);

  const titleRef = useRef<HTMLHeadingElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const removePlay = useRemovePlay();
  const clearHistory = useClearHistory();
  const [clearOpen, setClearOpen] = useState(false);
  const openClear = useCallback(() => setClearOpen(true), []);
  // After clearing, the heading takes focus once the dialog has closed (and handed focus back).
  const headingFocusDue = useRef(false);
  useEffect(() => {
    if (!headingFocusDue.current || clearOpen) return;
    headingFocusDue.current = false;
    titleRef.current?.focus();
  }, [clearOpen]);

  // One handler for the screen's life, so the drawn rows stay as they are when the list's state
  // changes.
  const onRemove = useCallback(
    (play: HistoryEventDto, button: HTMLElement) => {
      focusRowNeighbour(button, listRef.current, rowSelector);
      void removePlay(play.eventId);
    },
    [removePlay],
  );
  const texts = useMemo(() => historyRowTexts(t, tTrack("unknown_title")), [t, tTrack]);

  return (
    <div data-zuno="history" className="flex h-full flex-col">
      <ScreenHeader title={t("title")} description={t("description")} titleRef={titleRef} />
      {privateSession && (
        <div className="px-6 pb-3">
          <PrivateSessionNotice message={t("private_session")} linkLabel={t("private_session_settings")} />
        </div>
      )}
      <HistoryFilters
        search={search}
        onChange={change}
        clearDisabled={plays.length === 0 && !filtered}
        onClear={openClear}
        t={t}
      />
      <div className="flex min-h-0 flex-1 flex-col">
        <QueryBoundary
          isLoading={list.isPending}
          loadingComponent={<HistorySkeleton label={t("loading")} />}
          isError={list.isError && !data}
          error={list.error}
          onRetry={() => void list.refetch()}
          isRetrying={isFetching}
          isEmpty={data !== undefined && plays.length === 0}
          emptyComponent={
            <EmptyState
              icon={<History className="size-5" aria-hidden />}
              title={t(filtered ? "filtered_empty_title" : "empty_title")}
              description={t(filtered ? "filtered_empty_hint" : "empty_hint")}
            />
          }
        >
          <HistoryTimeline
            plays={plays}
            tracks={tracks}
            texts={texts}
            label={t("list_label")}
            now={now}
            busy={isPlaceholderData}
            canLoadMore={hasNextPage && !isFetching && !isPlaceholderData && !isFetchNextPageError}
            onLoadMore={loadMore}
            onPlay={playAgain}
            onRemove={onRemove}
            listRef={listRef}
          />
        </QueryBoundary>
      </div>
      <ClearHistoryDialog
        open={clearOpen}
        onOpenChange={setClearOpen}
        clear={clearHistory}
        onCleared={() => {
          headingFocusDue.current = true;
          setClearOpen(false);
        }}
        t={t}
      />
    </div>
  );
}
