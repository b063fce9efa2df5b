// The virtualised, paged, keyboard-driven track table: only the rows on screen (and an overscan)
// are drawn, and only the pages that cover them are asked for. The table element itself is the
// focus target; its rows follow the selection rules of `useListNavigation`. Scrolling renders only
// the body (`TrackTableRows`): the table's selection, shortcuts and actions are not run again for
// a scroll, and rows keep their elements from one frame to the next.
import { ArrowDown, ArrowUp } from "lucide-react";
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useStore } from "zustand";

import { textTemplate } from "../i18n/text-template";
import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { useSettings } from "../ipc/settings-query";
import { ActionContextMenu } from "../shortcuts/action-context-menu";
import { cn } from "../ui/cn";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { buildTracksPayload, dragIdLimit } from "../ui/drag-payload";
import { ListSelection } from "../ui/list-selection";
import { QueryBoundary } from "../ipc/query-boundary";
import { useListNavigation } from "../ui/use-list-navigation";
import { firstDrawOverscan, rowMenuPoint, useAfterPaint, useFirstRowsMark, useResetOnScope, useVirtualRows, VirtualRowSpacers } from "../ui/virtual-rows";
import { collectSelectedTrackIds } from "./collect-selected-track-ids";
import { trackListSource, usePlayFromList } from "./play-from-list";
import type { TrackColumnContext } from "./track-columns";
import { useTrackActionSet } from "./track-action-set";
import { trackListScope, type TrackListQuery } from "./track-list-query";
import { trackListViewStore } from "./track-list-view-store";
import { useListShortcuts } from "./track-list-shortcuts";
import { useTrackMutations } from "./track-mutations";
import { TrackRow, trackCellClasses, trackRowHeight, trackRowSourceId, type TrackRowContext } from "./track-row";
import { trackTableColumns } from "./track-table-layout";
import { cachedTrackRow, usePagedTrackRows, useTrackListTotal } from "./use-paged-track-rows";
import { useTrackColumns } from "./use-track-columns";
import type { TrackRowDto, TrackSortDto } from "../ipc/generated/wire-types";

export interface TrackTableProps {
  query: TrackListQuery;
  onSort?: (key: TrackSortDto) => void;
  onSelectionCountChange?: (count: number) => void;
  columnContext?: TrackColumnContext;
}

const headerHeight = 36;
const titled = (fill: (values: { title: string }) => string) => (title: string) => fill({ title });

export function TrackTable({ query, onSort, onSelectionCountChange, columnContext = "tracks" }: TrackTableProps) {
  const t = useTranslator("components.tracks_table");
  const tActions = useTranslator("components.track_actions");
  const tAll = useTranslator();
  const client = useQueryClient();
  const box = useRef<HTMLDivElement>(null);
  // The rows' virtualiser needs the box once it exists: a ref's value alone would reach it only
  // after the rows' first layout.
  const [scrollBox, setScrollBox] = useState<HTMLDivElement | null>(null);
  const attachBox = useCallback((element: HTMLDivElement | null) => {
    box.current = element;
    setScrollBox(element);
  }, []);
  const scrollTo = useRef<(index: number) => void>(() => {});
  const rows = useTrackListTotal(query);
  const { play } = usePlayFromList(query);
  const mutations = useTrackMutations();
  const showRatings = useSettings().data?.appearance?.showRatings ?? false;
  const { columns: chosen } = useTrackColumns(columnContext);
  const columns = useMemo(() => trackTableColumns(chosen, showRatings), [chosen, showRatings]);
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  const playing = useStore(playerStore, (s) => s.status === "playing");
  const [menuPoint, setMenuPoint] = useState<{ x: number; y: number } | null>(null);
  const [focused, setFocused] = useState(false);

  const navigationRef = useRef<ReturnType<typeof useListNavigation> | null>(null);
  // Activating a row inside a selection of several plays the selection; otherwise the list
  // plays from the row.
  const activate = useCallback(
    (index: number, selection: ListSelection) => {
      if (selection.size > 1 && selection.contains(index)) {
        void collectSelectedTrackIds(query, selection).then(
          async (ids) => {
            if (ids.length > 0) await playerStore.getState().playPlaylist(ids, 0, trackListSource);
          },
          (error: unknown) => presentError(error, { key: "components.track_actions.failed_play" }),
        );
        return;
      }
      void play(index);
    },
    [play, query],
  );
  const menuAtRow = useCallback((index: number) => {
    const point = rowMenuPoint(navigationRef.current?.rowId(index) ?? "", box.current, headerHeight);
    if (point) setMenuPoint(point);
  }, []);
  const navigation = useListNavigation({
    count: rows.total,
    pageSize: 10,
    onActivate: activate,
    scrollToIndex: (index) => scrollTo.current(index),
    onContextMenuKey: menuAtRow,
    onContextMenu: (_index, point) => setMenuPoint(point),
    dragSourceId: trackRowSourceId,
  });
  useLayoutEffect(() => {
    navigationRef.current = navigation;
  });
  const { selection, reset } = navigation;

  // Another list: the selection and the active row go.
  useResetOnScope(
    trackListScope(query),
    useCallback(() => {
      reset();
      setMenuPoint(null);
    }, [reset]),
  );

  const countChange = useRef(onSelectionCountChange);
  useLayoutEffect(() => {
    countChange.current = onSelectionCountChange;
  });
  useEffect(() => countChange.current?.(selection.size), [selection.size]);
  useEffect(() => () => countChange.current?.(0), []);

  const selectionRef = useRef(selection);
  useLayoutEffect(() => {
    selectionRef.current = selection;
  });
  const resolveSelection = useCallback(() => collectSelectedTrackIds(query, selectionRef.current), [query]);
  // A drag of selected rows counts the selection when it starts and fetches its ids only on a drop.
  const selectionDrag = useMemo<TrackRowContext["selectionDrag"]>(
    () => ({
      count: () => selectionRef.current.size,
      resolve: async () => buildTracksPayload(await collectSelectedTrackIds(query, selectionRef.current, undefined, dragIdLimit)),
    }),
    [query],
  );
  // With exactly one row selected, "Play" plays the list from that row.
  const single = selection.size === 1 ? selection.first : null;
  const playSingle = useMemo(() => (single !== null ? () => play(single) : undefined), [single, play]);
  const actions = useTrackActionSet({ ids: resolveSelection, count: selection.size, play: playSingle });

  useListShortcuts({
    count: rows.total,
    selection,
    selectAll: () => navigation.setSelection(ListSelection.all(rows.total)),
    firstSelectedRow: () => (selectionRef.current.first !== null ? cachedTrackRow(client, query, selectionRef.current.first) : undefined),
    actions,
    showRatings,
  });

  // Everything the rows share, one object while it stays the same.
  const rowContext = useMemo<TrackRowContext>(
    () => ({
      columns,
      cellClasses: trackCellClasses(columns),
      labels: {
        // Looked up once per table, filled in per row.
        playRow: titled(textTemplate(["title"], (marks) => t("play_row", marks))),
        likeTrack: titled(textTemplate(["title"], (marks) => tAll("components.track_actions.like_track", marks))),
        unknownTitle: tAll("components.track_info_panel.unknown_title"),
      },
      handlers: navigation.rowHandlers,
      onPlay: play,
      mutations,
      selectionDrag,
    }),
    [columns, t, tAll, navigation.rowHandlers, play, mutations, selectionDrag],
  );

  const sortWith = onSort ?? ((key: TrackSortDto) => trackListViewStore.getState().sortBy(key));

  return (
    // A failed page 0 is the list's error state. Otherwise the box is always there, so the
    // virtualiser measures it from the first render (an empty list until page 0 comes).
    rows.error && !rows.isPlaceholder ? (
      <QueryBoundary isError error={rows.error} onRetry={() => void rows.refetch()} />
    ) : (
    <>
      <div
        ref={attachBox}
        role="grid"
        aria-label={t("aria_label")}
        aria-rowcount={rows.total + 1}
        aria-colcount={columns.length}
        data-zuno="track-table"
        data-scroll-restoration-id="track-table"
        data-shortcut-scope="list"
        data-focused={focused || undefined}
        className="@container relative h-full select-none overflow-auto outline-none focus-visible:ring-2 focus-visible:ring-ring"
        {...navigation.containerProps}
        onFocus={(event) => event.target === event.currentTarget && setFocused(true)}
        onBlur={() => setFocused(false)}
      >
        <div role="row" aria-rowindex={1} className="sticky top-0 z-10 flex items-center border-b border-border bg-background text-xs text-muted-foreground" style={{ height: headerHeight }}>
          {columns.map((column) => {
            const active = column.sortKey !== null && column.sortKey === query.sort;
            const label = column.id === "index" ? "#" : t(`columns.${column.id}`);
            return (
              <div
                key={column.id}
                role="columnheader"
                aria-sort={column.sortKey === null ? undefined : active ? (query.dir === "asc" ? "ascending" : "descending") : "none"}
                className={cn("flex h-full items-center px-2", column.cellClass)}
              >
                {column.sortKey !== null ? (
                  <button type="button" className="inline-flex min-w-0 items-center gap-1 hover:text-foreground" onClick={() => sortWith(column.sortKey!)}>
                    <span className="truncate">{label}</span>
                    {active && (query.dir === "asc" ? <ArrowUp className="size-3" aria-hidden /> : <ArrowDown className="size-3" aria-hidden />)}
                  </button>
                ) : (
                  <span className={cn("truncate", column.id === "liked" && "sr-only")}>{label}</span>
                )}
              </div>
            );
          })}
        </div>
        <TrackTableRows
          box={scrollBox}
          scrollTo={scrollTo}
          query={query}
          total={rows.total}
          context={rowContext}
          selection={selection}
          active={navigation.active}
          rowId={navigation.rowId}
          currentTrackId={currentTrackId}
          playing={playing}
        />
        {selection.size > 1 && (
          <div role="status" aria-live="polite" className="sr-only">
            {tActions("selected", { count: selection.size })}
          </div>
        )}
      </div>
      <DelegatedTooltip container={box} />
      <ActionContextMenu point={menuPoint} onClose={() => setMenuPoint(null)} groups={actions.groups} label={tActions("menu_label")} />
    </>
    )
  );
}

interface TrackTableRowsProps {
  box: HTMLDivElement | null;
  scrollTo: RefObject<(index: number) => void>;
  query: TrackListQuery;
  total: number;
  context: TrackRowContext;
  selection: ListSelection;
  active: number | null;
  rowId: (index: number) => string;
  currentTrackId: number | null;
  playing: boolean;
}

/** The rendered rows between their spacers: the part of the table a scroll draws again. */
function TrackTableRows({ box, scrollTo, query, total, context, selection, active, rowId, currentTrackId, playing }: TrackTableRowsProps) {
  // The table's first rows come on screen with few rows beyond the box; the rest follow once
  // that frame is painted.
  const [firstRowsDrawn, setFirstRowsDrawn] = useState(false);
  const virtual = useVirtualRows({ box, count: total, rowHeight: trackRowHeight, headerHeight, scrollTo, ...(!firstRowsDrawn && { restingOverscan: firstDrawOverscan }) });
  const rows = usePagedTrackRows(query, virtual.range);
  // The track each slot showed last, for its row to hold while the slot's new row loads.
  const [held] = useState(() => new Map<number, TrackRowDto>());
  const anyLoaded = virtual.indexes.some((index) => rows.rowAt(index) !== undefined);
  useAfterPaint(anyLoaded && !firstRowsDrawn, () => setFirstRowsDrawn(true));
  useFirstRowsMark("tracks-first-rows", anyLoaded);

  return (
    <VirtualRowSpacers rows={virtual}>
      {virtual.indexes.map((index) => {
        const row = rows.rowAt(index);
        const slot = virtual.slotKey(index);
        if (row) held.set(slot, row);
        return (
          <TrackRow
            key={slot}
            row={row}
            held={row ? undefined : held.get(slot)}
            index={index}
            id={rowId(index)}
            selected={selection.contains(index)}
            active={active === index}
            current={row !== undefined && row.id === currentTrackId}
            playing={playing && row !== undefined && row.id === currentTrackId}
            context={context}
          />
        );
      })}
    </VirtualRowSpacers>
  );
}
