// One row of a playlist's table: a loaded item, or the stand-in of a row whose page loads, one
// element under the row's slot key with the same cells either way. A loaded row is a drag source
// of its tracks (the selection's when it is selected) and, on a manual playlist, a drop target that
// means "before this row". What every row shares comes once from the table in
// `PlaylistRowContext`. The drop target is mounted only while a drag runs, so scrolling never
// registers or drops one per row.
import { AlertTriangle, Play, X } from "lucide-react";
import { memo, useCallback, useDeferredValue, useEffect, useState, useSyncExternalStore, type MouseEvent } from "react";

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
/** A loaded row's class for each set of its marks, by the bits current 1, selected 2, active 4,
 * lifted 8. */
const loadedRowClasses = Array.from({ length: 16 }, (_, bits) =>
  bits === 0 ? loadedRowClass : cn(loadedRowClass, bits & 1 && "bg-primary/5", bits & 2 && "bg-accent", bits & 4 && "ring-1 ring-inset ring-ring/40", bits & 8 && "opacity-50"),
);
const rowClassOf = (current: boolean, selected: boolean, active: boolean, lifted: boolean) => loadedRowClasses[(current ? 1 : 0) + (selected ? 2 : 0) + (active ? 4 : 0) + (lifted ? 8 : 0)]!;
// The cells beside the index hold a bar while the row loads (the stylesheet's
// `[data-loading] > [data-bar]`), positioned within the cell.
const barCell = cn(cell, "relative");
const endCell = cn(cell, "justify-end");
const titleCell = cn(barCell, "gap-3");
const albumCell = cn(barCell, albumCellClass);
const addedCell = cn(barCell, addedCellClass);
const likeCell = barCell;
const lengthCell = cn(barCell, "justify-end");
const indexCellClass = { plain: endCell, selected: cn(cell, "justify-end", "border-l-[3px] border-primary") };
const titleClass = { plain: "truncate font-medium", current: cn("truncate font-medium", "text-primary") };
const durationClass = { plain: "font-mono tabular-nums text-muted-foreground", editable: cn("font-mono tabular-nums text-muted-foreground", "group-hover/row:hidden") };
const positionClass = (missing: boolean, current: boolean) => cn("tabular-nums text-muted-foreground", !missing && "group-hover/row:hidden", current && "text-primary");
const positionClasses = [positionClass(false, false), positionClass(false, true), positionClass(true, false), positionClass(true, true)] as const;
const positionLoadingClass = "tabular-nums text-muted-foreground/50";
const playClass = "hidden rounded-sm group-hover/row:inline-flex";
const removeClass = "hidden rounded-sm text-muted-foreground hover:text-destructive group-hover/row:inline-flex";
const playIcon = <Play className="size-4" aria-hidden />;
const removeIcon = <X className="size-4" aria-hidden />;
const missingIcon = <AlertTriangle className="size-3 shrink-0" aria-hidden />;

export interface PlaylistItemRowProps {
  /** The item, or undefined while its page loads. */
  item: PlaylistViewItem | undefined;
  /** While the row loads, the item its element showed last (if any): its cells keep showing it,
   * hidden under their bars, so they are written only once the row's own item comes. */
  held?: PlaylistViewItem | undefined;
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

const preventDefault = (event: MouseEvent) => event.preventDefault();
const stopPropagation = (event: MouseEvent) => event.stopPropagation();

/**
 * A row of the table: a loaded item, or the stand-in that shows only its position while its page
 * loads. Both are this one component under the row's slot key with the same row and cell
 * elements, down to the cover, the buttons and the texts (bars over them while loading), so a row
 * scrolled in or loaded keeps its element and its drag source, and only its attributes and texts
 * are written. The index cell follows the row's index; the other cells are drawn again only when
 * their item or state changes, so a row scrolled to an index whose page loads writes no more than
 * its own attributes and number.
 */
export const PlaylistItemRow = memo(function PlaylistItemRow({ item, held, index, id, count, selected, active, current, playing, context }: PlaylistItemRowProps) {
  const { labels, handlers, editable } = context;
  const loaded = item !== undefined;
  const title = item?.track.title || labels.unknownTitle;
  const dragCount = useCallback(() => context.dragCount(index, selected), [context, index, selected]);
  const resolve = useCallback(() => context.dragPayload(index, selected), [context, index, selected]);
  const { ref: dragRef, isDragging: lifted, describedBy, onPointerDown, onKeyDown, binding } = useDragSource({
    id: item ? playlistRowSourceId(item.itemId) : pendingSourceId(index),
    kind: "tracks",
    label: title,
    count: dragCount,
    resolve,
    disabled: !loaded,
  });
  const dragging = useSyncExternalStore(dragState.subscribe, isDragging);
  // A pointer drag's row targets come in a drawing of their own after the drag has started, so
  // that the task starting it does not also register and measure one target per row (the next
  // pointer move finds them). A keyboard drag's come at once: its first arrow picks among the
  // targets there are when it is pressed.
  const keyboardDrag = useSyncExternalStore(dragState.subscribe, isKeyboardDrag);
  const pointerTargets = useDeferredValue(dragging);
  const targetsShown = dragging && (keyboardDrag || pointerTargets);
  const [over, setOver] = useState(false);
  const position = rowPosition(index);
  const missing = loaded && item.track.unavailable;
  const dropOver = loaded && editable && dragging && over && !lifted;
  const shown = loaded ? item : held;
  let label: string | undefined;
  if (loaded) label = missing ? labels.rowMissing(position, title) : labels.row(position, title, item.track.artist || labels.unknownArtist);

  return (
    <div
      ref={dragRef}
      role="row"
      id={loaded ? id : undefined}
      aria-rowindex={index + 2}
      aria-selected={loaded ? selected : undefined}
      aria-busy={loaded ? undefined : true}
      aria-label={label}
      aria-describedby={loaded ? describedBy : undefined}
      data-loading={loaded ? undefined : true}
      data-zuno={loaded ? "playlist-item-row" : undefined}
      data-index={index}
      data-item-id={loaded ? item.itemId : undefined}
      data-current={(loaded && current) || undefined}
      data-missing={missing || undefined}
      data-selected={(loaded && selected) || undefined}
      data-active={(loaded && active) || undefined}
      data-dragging={(loaded && lifted) || undefined}
      data-drop-over={dropOver || undefined}
      className={loaded ? rowClassOf(current, selected, active, lifted) : loadingRowClassName}
      style={rowStyle}
      onClick={loaded ? (event) => handlers.onClick(index, event) : undefined}
      onDoubleClick={loaded ? (event) => handlers.onDoubleClick(index, event) : undefined}
      onContextMenu={loaded ? (event) => handlers.onContextMenu(index, event) : preventDefault}
      onPointerDown={loaded ? onPointerDown : undefined}
      onKeyDown={loaded ? onKeyDown : undefined}
    >
      {binding}
      {loaded && editable && targetsShown && <RowDropZone label={labels.beforeItem(title)} index={index} context={context} onOver={setOver} />}
      {dropOver && <span aria-hidden data-zuno-part="drop-indicator" className="pointer-events-none absolute inset-x-0 top-0 h-0.5 bg-primary" />}
      <IndexCell item={loaded ? item : undefined} index={index} count={count} selected={loaded && selected} current={loaded && current} playing={loaded && playing} context={context} />
      <PlaylistItemRowCells item={shown} current={loaded && current} context={context} />
      <LengthCell item={shown} loaded={loaded} index={index} context={context} />
    </div>
  );
});

interface IndexCellProps {
  /** The loaded item; undefined while the row loads. */
  item: PlaylistViewItem | undefined;
  index: number;
  count: number;
  selected: boolean;
  current: boolean;
  playing: boolean;
  context: PlaylistRowContext;
}

/** The row's position (the playing indicator on the playing row) and, on hover, its play button;
 * the only cell that follows each new index. */
const IndexCell = memo(function IndexCell({ item, index, count, selected, current, playing, context }: IndexCellProps) {
  const { labels } = context;
  const track = item?.track;
  const playable = track !== undefined && !track.unavailable;
  const positionClassName = track ? positionClasses[(track.unavailable ? 2 : 0) + (current ? 1 : 0)] : positionLoadingClass;
  return (
    <div role="gridcell" className={selected ? indexCellClass.selected : indexCellClass.plain} aria-posinset={index + 1} aria-setsize={count}>
      <span className={positionClassName}>{current && playing ? <EqualizerIcon /> : rowPosition(index)}</span>
      <button
        type="button"
        tabIndex={-1}
        data-zuno-part={playable ? "play" : undefined}
        aria-label={playable ? labels.playRow(track.title || labels.unknownTitle) : undefined}
        disabled={!playable}
        className={playable ? playClass : "hidden"}
        onClick={(event) => {
          event.stopPropagation();
          if (playable) context.onPlay(index);
        }}
        onDoubleClick={stopPropagation}
      >
        {playIcon}
      </button>
    </div>
  );
});

interface PlaylistItemRowCellsProps {
  /** The item shown: the row's, or while it loads the one held under the bars (or none). */
  item: PlaylistViewItem | undefined;
  current: boolean;
  context: PlaylistRowContext;
}

/** The title, album, added and like cells, drawn again only when what they show changes (not when
 * the row takes another index, nor when a drag starts, passes over the row or ends, which the row
 * element itself follows). */
const PlaylistItemRowCells = memo(function PlaylistItemRowCells({ item, current, context }: PlaylistItemRowCellsProps) {
  const { labels } = context;
  const track = item?.track;
  const title = track ? track.title || labels.unknownTitle : "";
  const missing = track?.unavailable ?? false;
  return (
    <>
      <div role="gridcell" data-bar className={titleCell}>
        <Cover hash={track?.coverHash || null} name={track ? track.album || title : ""} size="sm" pending={!track} />
        <div className="min-w-0">
          <div data-zuno-part={track ? "title" : undefined} className={current ? titleClass.current : titleClass.plain}>
            {title}
          </div>
          {missing ? (
            <div data-zuno-part="missing" title={labels.fileMissingHint} className="flex items-center gap-1 truncate text-xs text-warning">
              {missingIcon}
              {labels.fileMissing}
            </div>
          ) : (
            <div data-zuno-part={track ? "artist" : undefined} className="truncate text-xs text-muted-foreground">
              {track ? track.artist || labels.unknownArtist : ""}
            </div>
          )}
        </div>
      </div>
      <div role="gridcell" data-bar className={albumCell}>
        <span className="truncate text-muted-foreground">{track ? track.album || dash : ""}</span>
      </div>
      <div role="gridcell" data-bar className={addedCell}>
        <span className="truncate text-muted-foreground">{item ? (item.addedAt > 0 ? formatDate(item.addedAt, "medium") : dash) : ""}</span>
      </div>
      <div role="gridcell" data-bar className={likeCell}>
        <RowLike row={missing ? undefined : track} labels={labels} mutations={context.mutations} />
      </div>
    </>
  );
});

/** The length, replaced on hover by the remove button on a manual playlist. */
const LengthCell = memo(function LengthCell({ item, loaded, index, context }: { item: PlaylistViewItem | undefined; loaded: boolean; index: number; context: PlaylistRowContext }) {
  const { labels, editable } = context;
  const track = item?.track;
  const removable = editable && loaded && track !== undefined;
  return (
    <div role="gridcell" data-bar className={lengthCell}>
      <span className={editable ? durationClass.editable : durationClass.plain}>{track ? formatDuration(track.durationMs) : ""}</span>
      {editable && (
        <button
          type="button"
          tabIndex={-1}
          data-zuno-part={removable ? "remove" : undefined}
          aria-label={removable ? labels.removeRow(track.title || labels.unknownTitle) : undefined}
          disabled={!removable}
          className={removable ? removeClass : "hidden"}
          onClick={(event) => {
            event.stopPropagation();
            if (removable) context.onRemove(index);
          }}
          onDoubleClick={stopPropagation}
        >
          {removeIcon}
        </button>
      )}
    </div>
  );
});

const isDragging = () => dragState.get().active !== null;
const isKeyboardDrag = () => {
  const { active, pointer } = dragState.get();
  return active !== null && pointer === null;
};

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
