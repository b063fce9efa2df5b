// A playlist's items: the toolbar with the selection's actions and the sort menu, the note of a
// sorted view, the virtualised, keyboard-driven table, and on a manual playlist the end zone that
// takes drops at the end. The table element itself is the focus target (one tab stop; arrows
// inside) and acts on its keys only while it has focus and no drag runs. Scrolling draws only the
// rows (`PlaylistItemRows`), never the table's actions again.
import { useQueryClient } from "@tanstack/react-query";
import { Link } from "@tanstack/react-router";
import { ArrowDown, ArrowUp, ListMusic, Sparkles } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";

import { textTemplate } from "../i18n/text-template";
import { translate, useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { ActionContextMenu, type ContextMenuItem } from "../shortcuts/action-context-menu";
import { useTrackActionSet } from "../library/track-action-set";
import { useTrackMutations } from "../library/track-mutations";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { buildTracksPayload, type DragPayload } from "../ui/drag-payload";
import { isDragActive } from "../ui/drag-state";
import { EmptyState } from "../ui/empty-state";
import { ErrorState } from "../ui/error-state";
import { ListSelection } from "../ui/list-selection";
import { toast } from "../ui/toast-store";
import { useListNavigation } from "../ui/use-list-navigation";
import { initialRowRange, rowMenuPoint, useResetOnScope } from "../ui/virtual-rows";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { confirmationToastMs } from "./playlist-actions";
import { playlistApi } from "./playlist-api";
import { dropOutcome, isBlockAt, keyboardMoveTarget, usePlaylistItemEdits } from "./playlist-item-edits";
import { addedCellClass, albumCellClass, playlistGridColumns, playlistRowSourceId, type PlaylistRowContext, type PlaylistRowLabels } from "./playlist-item-row";
import {
  collectSelectedRows,
  playlistSource,
  playRangeFor,
  playStartIndex,
  rowRef,
  usePlaylistItemRange,
  usePlaylistItems,
  type PlaylistItemSort,
  type PlaylistRowRef,
  type PlaylistView,
} from "./playlist-items";
import { playlistKeys } from "./playlist-queries";
import { EndZone, headerHeight, PlaylistItemRows } from "./playlist-item-rows";
import { openSmartRulesEditor } from "./smart-playlist-link";
import { PlaylistSortMenu } from "./playlist-sort-menu";

const announcementMs = 4000;
const reorderToastMs = 3000;
const key = (name: string) => `screens.playlist_detail.${name}`;

/** The header cells that sort the view, with their key. */
const columns: { id: string; sort: PlaylistItemSort | null; className?: string }[] = [
  { id: "index", sort: null, className: "justify-end" },
  { id: "title", sort: "title" },
  { id: "album", sort: "album", className: albumCellClass },
  { id: "added", sort: "added", className: addedCellClass },
  { id: "liked", sort: null },
  { id: "duration", sort: "duration", className: "justify-end" },
];

type Translate = ReturnType<typeof useTranslator>;

/** The rows' texts, looked up once per table with marks for their values and filled in per row. */
function rowLabels(t: Translate, tAll: Translate): PlaylistRowLabels {
  const row = textTemplate(["position", "title", "artist"], (marks) => t("row_label", marks));
  const rowMissing = textTemplate(["position", "title"], (marks) => t("row_label_missing", marks));
  const titled = (key: string, translate: Translate) => {
    const fill = textTemplate(["title"], (marks) => translate(key, marks));
    return (title: string) => fill({ title });
  };
  return {
    row: (position, title, artist) => row({ position, title, artist }),
    rowMissing: (position, title) => rowMissing({ position, title }),
    playRow: titled("play_row", t),
    likeTrack: titled("components.track_actions.like_track", tAll),
    removeRow: titled("remove_one", t),
    beforeItem: titled("components.dnd.before_item", tAll),
    unknownTitle: t("unknown_title"),
    unknownArtist: t("unknown_artist"),
    fileMissing: t("file_missing"),
    fileMissingHint: t("file_missing_hint"),
  };
}

/** The header's sort: the same key ascending turns descending, anything else sorts ascending. */
export const headerSort = (view: PlaylistView, sort: PlaylistItemSort): PlaylistView => ({ sort, dir: view.sort === sort && view.dir === "asc" ? "desc" : "asc" });

export interface PlaylistItemsTableProps {
  playlist: PlaylistDto;
  view: PlaylistView;
  onViewChange: (view: PlaylistView) => void;
}

export function PlaylistItemsTable({ playlist, view, onViewChange }: PlaylistItemsTableProps) {
  const t = useTranslator("screens.playlist_detail");
  const tAll = useTranslator();
  const client = useQueryClient();
  const playlistId = playlist.id;
  const editable = !playlist.smart;
  const storedOrder = view.sort === "custom";
  const reorderable = editable && storedOrder;
  const items = usePlaylistItems(playlistId, view, initialRowRange);
  const loadRange = usePlaylistItemRange(playlistId, view);
  const edits = usePlaylistItemEdits(playlistId);
  const mutations = useTrackMutations();
  const count = items.count;

  const box = useRef<HTMLDivElement>(null);
  const [scrollBox, setScrollBox] = useState<HTMLDivElement | null>(null);
  const attachBox = useCallback((element: HTMLDivElement | null) => {
    box.current = element;
    setScrollBox(element);
  }, []);
  const scrollTo = useRef<(index: number) => void>(() => {});
  const itemAtRef = useRef<(index: number) => ReturnType<typeof items.itemAt>>(() => undefined);
  const [menuPoint, setMenuPoint] = useState<{ x: number; y: number } | null>(null);
  const [announcement, setAnnouncement] = useState("");
  const announcementTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const announce = useCallback((text: string) => {
    setAnnouncement(text);
    if (announcementTimer.current !== null) clearTimeout(announcementTimer.current);
    announcementTimer.current = setTimeout(() => setAnnouncement(""), announcementMs);
  }, []);
  useEffect(() => () => void (announcementTimer.current !== null && clearTimeout(announcementTimer.current)), []);

  const latest = useRef({ loadRange, count, playlist, reorderable, editable, storedOrder });
  useLayoutEffect(() => {
    latest.current = { loadRange, count, playlist, reorderable, editable, storedOrder };
  });

  // A play from a row: up to 50 rows before it, 10,000 in all.
  const playFromRow = useCallback(async (index: number) => {
    const range = playRangeFor(index);
    let ids: number[];
    try {
      ids = (await latest.current.loadRange(range.start, range.end)).map((item) => item.track.id);
    } catch (error) {
      presentError(error, { key: key("failed_play") });
      return;
    }
    if (ids.length === 0) return;
    await playerStore.getState().playPlaylist(ids, playStartIndex(range.before, ids.length), playlistSource(latest.current.playlist));
  }, []);

  const navigationRef = useRef<ReturnType<typeof useListNavigation> | null>(null);
  const selectedRows = useCallback(() => collectSelectedRows(navigationRef.current?.selection ?? ListSelection.empty(), latest.current.loadRange), []);

  const activate = useCallback(
    (index: number, selection: ListSelection) => {
      if (itemAtRef.current(index)?.track.unavailable) return;
      if (selection.size > 1 && selection.contains(index)) {
        void collectSelectedRows(selection, latest.current.loadRange).then(
          async (rows) => {
            if (rows.length > 0) await playerStore.getState().playPlaylist(rows.map((row) => row.trackId), 0, playlistSource(latest.current.playlist));
          },
          (error: unknown) => presentError(error, { key: key("failed_play") }),
        );
        return;
      }
      void playFromRow(index);
    },
    [playFromRow],
  );

  const menuAtRow = useCallback((index: number) => {
    const point = rowMenuPoint(navigationRef.current?.rowId(index) ?? "", box.current, headerHeight);
    if (point) setMenuPoint(point);
  }, []);

  const sourceIdAt = useCallback((index: number) => {
    const item = itemAtRef.current(index);
    return item ? playlistRowSourceId(item.itemId) : "";
  }, []);

  const navigation = useListNavigation({
    count,
    pageSize: 10,
    onActivate: activate,
    scrollToIndex: (index) => scrollTo.current(index),
    onContextMenuKey: menuAtRow,
    onContextMenu: (_index, point) => setMenuPoint(point),
    dragSourceId: sourceIdAt,
  });
  useLayoutEffect(() => {
    navigationRef.current = navigation;
  });
  const { selection, reset, setSelection } = navigation;

  // Another playlist or another sort: the selection and the active row go.
  useResetOnScope(
    `${playlistId} ${view.sort} ${view.dir}`,
    useCallback(() => {
      reset();
      setMenuPoint(null);
    }, [reset]),
  );

  const focusTable = () => box.current?.focus({ preventScroll: true });

  // Removing: the selection's rows when `index` is selected (or no index is given), else that row.
  const removeRows = useCallback(
    async (index?: number) => {
      if (!latest.current.editable) return;
      const held = navigationRef.current?.selection ?? ListSelection.empty();
      const whole = index === undefined || held.contains(index);
      let rows: PlaylistRowRef[];
      if (whole) {
        if (held.isEmpty) return;
        try {
          rows = await collectSelectedRows(held, latest.current.loadRange);
        } catch (error) {
          presentError(error, { key: key("failed_remove") });
          return;
        }
        navigationRef.current?.setSelection(ListSelection.empty());
      } else {
        const item = itemAtRef.current(index);
        if (!item) return;
        rows = [rowRef(item, index)];
      }
      await edits.remove(rows);
      focusTable();
    },
    [edits],
  );

  // The move step: nothing when the rows already stand at the target as one block.
  const moveRows = useCallback(
    async (rows: readonly PlaylistRowRef[], target: number) => {
      const ordered = [...rows].sort((a, b) => a.viewIndex - b.viewIndex);
      if (ordered.length === 0 || isBlockAt(ordered.map((row) => row.viewIndex), target)) return;
      const moved = await edits.move(
        ordered.map((row) => row.itemId),
        target,
      );
      if (!moved) return;
      announce(translate(key("moved"), { position: target + 1, total: latest.current.count }));
      navigationRef.current?.setSelection(ListSelection.of([{ start: target, end: target + ordered.length }], target), target);
      scrollTo.current(target);
    },
    [edits, announce],
  );

  const keyboardMoving = useRef(false);
  const keyboardMove = useCallback(
    async (direction: "up" | "down") => {
      if (!latest.current.reorderable) {
        announce(translate(key(latest.current.editable ? "reorder_off" : "reorder_smart")));
        return;
      }
      if (keyboardMoving.current) return;
      keyboardMoving.current = true;
      try {
        const rows = await selectedRows();
        const target = keyboardMoveTarget(
          rows.map((row) => row.viewIndex),
          direction,
          latest.current.count,
        );
        if (target !== null) await moveRows(rows, target);
      } catch (error) {
        presentError(error, { key: key("failed_move") });
      } finally {
        keyboardMoving.current = false;
      }
    },
    [announce, moveRows, selectedRows],
  );

  // The rows of the last drag from this table, for a drop back on it.
  const remembered = useRef<PlaylistRowRef[]>([]);
  const dragCount = useCallback((_index: number, selected: boolean) => (selected ? (navigationRef.current?.selection.size ?? 1) : 1), []);
  const dragPayload = useCallback(
    async (index: number, selected: boolean): Promise<DragPayload> => {
      let rows: PlaylistRowRef[];
      if (selected) rows = await selectedRows();
      else {
        const item = itemAtRef.current(index);
        rows = item ? [rowRef(item, index)] : [];
      }
      remembered.current = rows;
      const origin = latest.current.editable ? { playlistId, itemIds: rows.map((row) => row.itemId) } : undefined;
      return buildTracksPayload(
        rows.map((row) => row.trackId),
        origin,
      );
    },
    [playlistId, selectedRows],
  );

  const dropAt = useCallback(
    async (index: number, payload: DragPayload) => {
      if (payload.kind !== "tracks") return;
      const { editable: manual, reorderable: canReorder, storedOrder: stored, count: rowsNow } = latest.current;
      const rows = remembered.current;
      remembered.current = [];
      const outcome = dropOutcome(index, payload.origin?.playlistId, {
        playlistId,
        smart: !manual,
        reorderable: canReorder,
        storedOrder: stored,
        count: rowsNow,
        remembered: rows.map((row) => row.viewIndex),
      });
      switch (outcome.kind) {
        case "none":
          return;
        case "reorder_off": {
          const text = translate(key("reorder_off"));
          announce(text);
          toast(text, { duration: reorderToastMs });
          return;
        }
        case "reorder":
          await moveRows(rows, outcome.target);
          return;
        case "add":
          try {
            const result = await playlistApi.addTracks(playlistId, payload.ids, "add", outcome.at);
            toast(translate("components.playlists.added", { count: result.added, name: latest.current.playlist.name }), { duration: confirmationToastMs });
          } catch (error) {
            presentError(error, { key: "components.playlists.failed_add" });
          } finally {
            void client.invalidateQueries({ queryKey: playlistKeys.all() });
          }
      }
    },
    [announce, client, moveRows, playlistId],
  );

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget && !isDragActive() && !event.defaultPrevented) {
      const plain = !event.ctrlKey && !event.metaKey;
      if (event.altKey && plain && (event.key === "ArrowUp" || event.key === "ArrowDown")) {
        event.preventDefault();
        void keyboardMove(event.key === "ArrowUp" ? "up" : "down");
        return;
      }
      if ((event.key === "Delete" || event.key === "Backspace") && plain && !event.altKey && !event.shiftKey) {
        if (editable && !selection.isEmpty) {
          event.preventDefault();
          void removeRows();
        }
        return;
      }
    }
    navigation.containerProps.onKeyDown(event);
  };

  // The context menu: the track actions for the selection, and on a manual playlist the moves and the removal.
  const resolveTrackIds = useCallback(async () => (await selectedRows()).map((row) => row.trackId), [selectedRows]);
  const single = selection.size === 1 ? selection.first : null;
  const playSingle = useMemo(() => (single !== null ? () => playFromRow(single) : undefined), [single, playFromRow]);
  const actions = useTrackActionSet({ ids: resolveTrackIds, count: selection.size, play: playSingle });
  const none = selection.isEmpty;
  const moves: ContextMenuItem[] = reorderable
    ? [
        { id: "playlist.move_up", label: t("menu_move_up"), disabled: none, run: () => void keyboardMove("up") },
        { id: "playlist.move_down", label: t("menu_move_down"), disabled: none, run: () => void keyboardMove("down") },
      ]
    : [];
  const removal: ContextMenuItem = { id: "playlist.remove", label: t("menu_remove"), destructive: true, disabled: none, run: () => void removeRows() };
  const groups = editable ? [...actions.groups, [...moves, removal]] : actions.groups;

  const rowContext = useMemo<PlaylistRowContext>(
    () => ({
      labels: rowLabels(t, tAll),
      handlers: navigation.rowHandlers,
      mutations,
      editable,
      onPlay: (index) => void playFromRow(index),
      onRemove: (index) => void removeRows(index),
      onDrop: (index, payload) => void dropAt(index, payload),
      dragCount,
      dragPayload,
    }),
    [t, tAll, navigation.rowHandlers, mutations, editable, playFromRow, removeRows, dropAt, dragCount, dragPayload],
  );

  const status = announcement || (selection.size > 1 ? tAll("components.track_actions.selected", { count: selection.size }) : "");

  let body;
  if (items.error && count === 0) {
    body = <ErrorState message={t("load_failed")} onRetry={items.refetch} />;
  } else if (items.isPending) {
    body = (
      <div role="status" className="p-6 text-sm text-muted-foreground">
        {t("loading")}
      </div>
    );
  } else if (count === 0) {
    body = editable ? (
      <EmptyState icon={<ListMusic className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />
    ) : (
      <EmptyState
        icon={<Sparkles className="size-5" aria-hidden />}
        title={t("smart_empty_title")}
        description={t("smart_empty_hint")}
        action={
          <Button variant="outline" onClick={() => openSmartRulesEditor(playlist)}>
            {t("edit_rules")}
          </Button>
        }
      />
    );
  } else {
    body = (
      <div
        ref={attachBox}
        role="grid"
        aria-label={t("list_label", { name: playlist.name })}
        aria-rowcount={count + 1}
        aria-colcount={6}
        data-zuno="playlist-items"
        data-reorderable={reorderable || undefined}
        data-shortcut-scope="list"
        className="@container relative min-h-0 flex-1 select-none overflow-auto outline-none focus-visible:ring-2 focus-visible:ring-ring"
        {...navigation.containerProps}
        onKeyDown={onKeyDown}
      >
        <div role="row" aria-rowindex={1} className={cn(playlistGridColumns, "sticky top-0 z-10 items-center border-b border-border bg-background text-xs text-muted-foreground")} style={{ height: headerHeight }}>
          {columns.map((column) => {
            const active = column.sort !== null && column.sort === view.sort;
            const label = t(`columns.${column.id}`);
            return (
              <div
                key={column.id}
                role="columnheader"
                aria-sort={column.sort === null ? undefined : active ? (view.dir === "asc" ? "ascending" : "descending") : "none"}
                className={cn("flex h-full items-center px-2", column.className)}
              >
                {column.sort !== null ? (
                  <button type="button" tabIndex={-1} className="inline-flex min-w-0 items-center gap-1 hover:text-foreground" onClick={() => onViewChange(headerSort(view, column.sort!))}>
                    <span className="truncate">{label}</span>
                    {active && (view.dir === "asc" ? <ArrowUp className="size-3" aria-hidden /> : <ArrowDown className="size-3" aria-hidden />)}
                  </button>
                ) : (
                  <span className={cn("truncate", column.id === "liked" && "sr-only")}>{label}</span>
                )}
              </div>
            );
          })}
        </div>
        <PlaylistItemRows
          box={scrollBox}
          scrollTo={scrollTo}
          itemAtRef={itemAtRef}
          playlistId={playlistId}
          view={view}
          count={count}
          context={rowContext}
          selection={selection}
          active={navigation.active}
          rowId={navigation.rowId}
        />
      </div>
    );
  }

  return (
    <section data-zuno-part="body" className="flex min-h-[28rem] flex-1 flex-col gap-2">
      <div data-zuno-part="toolbar" className="flex min-h-9 flex-wrap items-center gap-2">
        {selection.size > 0 && (
          <>
            <span data-zuno-part="selected-count" className="text-sm text-muted-foreground">
              {t("selected", { count: selection.size })}
            </span>
            {editable && (
              <Button size="sm" variant="outline" onClick={() => void removeRows()}>
                {t("remove_selected")}
              </Button>
            )}
            <Button size="sm" variant="ghost" onClick={() => setSelection(ListSelection.empty())}>
              {t("clear_selection")}
            </Button>
          </>
        )}
        <div className="ml-auto">
          <PlaylistSortMenu view={view} onChange={onViewChange} />
        </div>
      </div>
      {!storedOrder && (
        <p data-zuno-part="sort-note" className="text-sm text-muted-foreground">
          {t(editable ? "sort_note" : "sort_note_smart")}{" "}
          <Link
            to={`/playlists/${playlistId}` as never}
            search={{ sort: "custom", dir: "asc" } as never}
            replace
            className="font-medium text-foreground underline-offset-2 hover:underline"
          >
            {t("sort_back")}
          </Link>
        </p>
      )}
      {body}
      {editable && count > 0 && <EndZone label={t("drop_end")} target={tAll("components.dnd.end_of_list")} onDrop={(payload) => void dropAt(latest.current.count, payload)} />}
      {items.truncated && (
        <p data-zuno-part="truncated" className="text-sm text-muted-foreground">
          {t("sort_truncated", { count, total: items.total })}
        </p>
      )}
      <div role="status" aria-live="polite" className="sr-only">
        {status}
      </div>
      <DelegatedTooltip container={box} />
      <ActionContextMenu point={menuPoint} onClose={() => setMenuPoint(null)} groups={groups} label={t("menu_label")} />
    </section>
  );
}
