// One row of a playlist's table: a loaded item, or the busy stand-in that shows only its
// position while its page loads, one element under the row's slot key. A loaded row is a drag source of its tracks (the selection's
// when it is selected) and, on a manual playlist, a drop target that means "before this row".
// What every row shares comes once from the table in `PlaylistRowContext`. The drop target is
// mounted only while a drag runs, so scrolling never registers or drops one per row.
import { AlertTriangle, Play, X } from "lucide-react";
import { memo, useCallback, useEffect, useState, useSyncExternalStore, type MouseEvent } from "react";

import { formatDate, formatDuration } from "../i18n/formatters";
import { RowLike } from "../library/track-row-controls";
import type { TrackMutations } from "../library/track-mutations";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import type { DragPayload } from "../ui/drag-payload";
import { dragState } from "../ui/drag-state";
import { EqualizerIcon } from "../ui/equalizer-icon";
import { useDragSource } from "../ui/use-drag-source";
import { useDropTarget } from "../ui/use-drop-target";
import type { ListRowHandlers } from "../ui/use-list-navigation";
import { loadingRowClass } from "../ui/virtual-rows";
import type { PlaylistViewItem } from "./playlist-items";

export const playlistRowHeight = 52;
const rowStyle = { height: playlistRowHeight };

const dash = "—";

export interface PlaylistRowLabels {
  row: (position: string, title: string, artist: string) => string;
  rowMissing: (position: string, title: string) => string;
  playRow: (title: string) => string;
  likeTrack: (title: string) => string;
  removeRow: (title: string) => string;
  beforeItem: (title: string) => string;
  unknownTitle: string;
  unknownArtist: string;
  fileMissing: string;
  fileMissingHint: string;
}

/** What every row of one table shares; one object while it stays the same. */
export interface PlaylistRowContext {
  labels: PlaylistRowLabels;
  handlers: ListRowHandlers;
  mutations: TrackMutations;
  /** A manual playlist: rows take drops and have a remove button. */
  editable: boolean;
  onPlay: (index: number) => void;
  onRemove: (index: number) => void;
  onDrop: (index: number, payload: DragPayload) => void;
  /** How many rows a drag from row `index` carries, read when it starts. */
  dragCount: (index: number, selected: boolean) => number;
  /** The payload of a drag from row `index`, resolved at the drop. */
  dragPayload: (index: number, selected: boolean) => Promise<DragPayload>;
}

/** The drag source id of the row holding `itemId`. */
export const playlistRowSourceId = (itemId: number) => `playlist-item:${itemId}`;

export const rowPosition = (index: number) => String(index + 1).padStart(2, "0");

/** The table's columns: position, title, album, added, liked, length. */
export const playlistGridColumns = "grid grid-cols-[3.5rem_minmax(0,1fr)_2.5rem_4.5rem] @2xl:grid-cols-[3.5rem_minmax(0,2fr)_minmax(0,1fr)_2.5rem_4.5rem] @4xl:grid-cols-[3.5rem_minmax(0,2fr)_minmax(0,1fr)_8rem_2.5rem_4.5rem]";
export const albumCellClass = "hidden @2xl:flex";
export const addedCellClass = "hidden @4xl:flex";

const cell = "flex h-full min-w-0 items-center px-2";
// Strict containment, and rows in the overscan (off screen) skip their contents' style and layout.
const rowBase = cn(playlistGridColumns, "relative select-none items-center text-sm [contain:strict] [content-visibility:auto] [contain-intrinsic-size:auto_52px]");
// The classes and icons every row draws, worked out and made once: a row scrolled to another
// index joins no class names, and an icon element handed back unchanged is not drawn again.
const loadingRowClassName = cn(rowBase, loadingRowClass);
const loadedRowClass = cn(rowBase, "group/row hover:bg-accent/50");
const endCell = cn(cell, "justify-end");
const titleCell = cn(cell, "gap-3");
const albumCell = cn(cell, albumCellClass);
const addedCell = cn(cell, addedCellClass);
const indexCellClass = { plain: endCell, selected: cn(cell, "justify-end", "border-l-[3px] border-primary") };
const titleClass = { plain: "truncate font-medium", current: cn("truncate font-medium", "text-primary") };
const durationClass = { plain: "font-mono tabular-nums text-muted-foreground", editable: cn("font-mono tabular-nums text-muted-foreground", "group-hover/row:hidden") };
const positionClass = (missing: boolean, current: boolean) => cn("tabular-nums text-muted-foreground", !missing && "group-hover/row:hidden", current && "text-primary");
const positionClasses = [positionClass(false, false), positionClass(false, true), positionClass(true, false), positionClass(true, true)] as const;
const playIcon = <Play className="size-4" aria-hidden />;
const removeIcon = <X className="size-4" aria-hidden />;
const missingIcon = <AlertTriangle className="size-3 shrink-0" aria-hidden />;

export interface PlaylistItemRowProps {
  /** The item, or undefined while its page loads. */
  item: PlaylistViewItem | undefined;
  index: number;
  id: string;
  count: number;
  selected: boolean;
  active: boolean;
  current: boolean;
  playing: boolean;
  context: PlaylistRowContext;
}

/** The drag source id of a row whose item has not come yet (never dragged). */
const pendingSourceId = (index: number) => `playlist-row:${index}`;

/**
 * A row of the table: a loaded item, or the busy stand-in that shows only its position while its
 * page loads. Both are this one component under the row's slot key, so a row scrolled in or
 * loaded keeps its element and its drag source, and only its contents change.
 */
export const PlaylistItemRow = memo(function PlaylistItemRow({ item, index, id, count, selected, active, current, playing, context }: PlaylistItemRowProps) {
  const { labels, handlers, editable } = context;
  const track = item?.track;
  const title = track?.title || labels.unknownTitle;
  const dragCount = useCallback(() => context.dragCount(index, selected), [context, index, selected]);
  const resolve = useCallback(() => context.dragPayload(index, selected), [context, index, selected]);
  const { ref: dragRef, isDragging: lifted, describedBy, onPointerDown, onKeyDown, binding } = useDragSource({
    id: item ? playlistRowSourceId(item.itemId) : pendingSourceId(index),
    kind: "tracks",
    label: title,
    count: dragCount,
    resolve,
    disabled: !item,
  });
  const dragging = useSyncExternalStore(dragState.subscribe, isDragging);
  const [over, setOver] = useState(false);
  if (!item || !track) {
    return (
      <div role="row" aria-rowindex={index + 2} aria-busy="true" data-index={index} className={loadingRowClassName} style={rowStyle} onContextMenu={(event) => event.preventDefault()}>
        {binding}
        <div role="gridcell" className={endCell}>
          <span className="tabular-nums text-muted-foreground/50">{rowPosition(index)}</span>
        </div>
        <div role="gridcell" className={titleCell}>
          <span aria-hidden className="size-10 shrink-0 rounded-sm bg-muted" />
          <span aria-hidden className="h-3 w-2/3 rounded-sm bg-muted" />
        </div>
      </div>
    );
  }
  const artist = track.artist || labels.unknownArtist;
  const position = rowPosition(index);
  const dropOver = editable && dragging && over && !lifted;
  const missing = track.unavailable;

  return (
    <div
      ref={dragRef}
      role="row"
      id={id}
      aria-rowindex={index + 2}
      aria-selected={selected}
      aria-label={missing ? labels.rowMissing(position, title) : labels.row(position, title, artist)}
      aria-describedby={describedBy}
      data-zuno="playlist-item-row"
      data-index={index}
      data-item-id={item.itemId}
      data-current={current || undefined}
      data-missing={missing || undefined}
      data-selected={selected || undefined}
      data-active={active || undefined}
      data-dragging={lifted || undefined}
      data-drop-over={dropOver || undefined}
      className={
        current || selected || active || lifted
          ? cn(loadedRowClass, current && "bg-primary/5", selected && "bg-accent", active && "ring-1 ring-inset ring-ring/40", lifted && "opacity-50")
          : loadedRowClass
      }
      style={rowStyle}
      onClick={(event) => handlers.onClick(index, event)}
      onDoubleClick={(event) => handlers.onDoubleClick(index, event)}
      onContextMenu={(event) => handlers.onContextMenu(index, event)}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
    >
      {binding}
      {editable && dragging && <RowDropZone label={labels.beforeItem(title)} index={index} context={context} onOver={setOver} />}
      {dropOver && <span aria-hidden data-zuno-part="drop-indicator" className="pointer-events-none absolute inset-x-0 top-0 h-0.5 bg-primary" />}
      <PlaylistItemRowCells item={item} index={index} count={count} selected={selected} current={current} playing={playing} context={context} />
    </div>
  );
});

interface PlaylistItemRowCellsProps {
  item: PlaylistViewItem;
  index: number;
  count: number;
  selected: boolean;
  current: boolean;
  playing: boolean;
  context: PlaylistRowContext;
}

/** A loaded row's cells, drawn again only when what they show changes (not when a drag starts,
 * passes over the row or ends, which the row element itself follows). */
const PlaylistItemRowCells = memo(function PlaylistItemRowCells({ item, index, count, selected, current, playing, context }: PlaylistItemRowCellsProps) {
  const { labels, editable } = context;
  const { track } = item;
  const title = track.title || labels.unknownTitle;
  const artist = track.artist || labels.unknownArtist;
  const position = rowPosition(index);
  const stop = (event: MouseEvent) => event.stopPropagation();
  const missing = track.unavailable;
  return (
    <>
      <div role="gridcell" className={selected ? indexCellClass.selected : indexCellClass.plain} aria-posinset={index + 1} aria-setsize={count}>
        <span className={positionClasses[(missing ? 2 : 0) + (current ? 1 : 0)]}>
          {current && playing ? <EqualizerIcon /> : position}
        </span>
        {!missing && (
          <button
            type="button"
            tabIndex={-1}
            data-zuno-part="play"
            aria-label={labels.playRow(title)}
            className="hidden rounded-sm group-hover/row:inline-flex"
            onClick={(event) => {
              stop(event);
              context.onPlay(index);
            }}
            onDoubleClick={stop}
          >
            {playIcon}
          </button>
        )}
      </div>
      <div role="gridcell" className={titleCell}>
        <Cover hash={track.coverHash || null} name={track.album || title} size="sm" />
        <div className="min-w-0">
          <div data-zuno-part="title" className={current ? titleClass.current : titleClass.plain}>
            {title}
          </div>
          {missing ? (
            <div data-zuno-part="missing" title={labels.fileMissingHint} className="flex items-center gap-1 truncate text-xs text-warning">
              {missingIcon}
              {labels.fileMissing}
            </div>
          ) : (
            <div data-zuno-part="artist" className="truncate text-xs text-muted-foreground">
              {artist}
            </div>
          )}
        </div>
      </div>
      <div role="gridcell" className={albumCell}>
        <span className="truncate text-muted-foreground">{track.album || dash}</span>
      </div>
      <div role="gridcell" className={addedCell}>
        <span className="truncate text-muted-foreground">{item.addedAt > 0 ? formatDate(item.addedAt, "medium") : dash}</span>
      </div>
      <div role="gridcell" className={cell}>
        {!missing && <RowLike row={track} labels={labels} mutations={context.mutations} />}
      </div>
      <div role="gridcell" className={endCell}>
        <span className={editable ? durationClass.editable : durationClass.plain}>{formatDuration(track.durationMs)}</span>
        {editable && (
          <button
            type="button"
            tabIndex={-1}
            data-zuno-part="remove"
            aria-label={labels.removeRow(title)}
            className="hidden rounded-sm text-muted-foreground hover:text-destructive group-hover/row:inline-flex"
            onClick={(event) => {
              stop(event);
              context.onRemove(index);
            }}
            onDoubleClick={stop}
          >
            {removeIcon}
          </button>
        )}
      </div>
    </>
  );
});

const isDragging = () => dragState.get().active !== null;

/** The row's place as a drop target: "before this row". */
function RowDropZone({ label, index, context, onOver }: { label: string; index: number; context: PlaylistRowContext; onOver: (over: boolean) => void }) {
  const onDrop = useCallback((payload: DragPayload) => context.onDrop(index, payload), [context, index]);
  const { ref, isOver, binding } = useDropTarget({ accepts: ["tracks"], label, onDrop });
  useEffect(() => {
    onOver(isOver);
    return () => onOver(false);
  }, [isOver, onOver]);
  return (
    <span ref={ref} aria-hidden className="pointer-events-none absolute inset-0">
      {binding}
    </span>
  );
}
