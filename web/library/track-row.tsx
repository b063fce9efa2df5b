// One row of a track table: a loaded track, or the pulsing stand-in for a row whose page has not
// come. Both are the same elements, so a row element is reused as the table scrolls (the table
// keys rows by slot, not by index) and only its texts change. A row has a fixed height and strict
// containment: its layout and paint never reach the rest of the table. What every row shares
// (columns, texts, handlers, actions) comes once from the table in `TrackRowContext`. A loaded row
// is also a drag source of its tracks: the selection's when the row is in it, else its own. The
// ids are fetched only when the drag is dropped on a place that takes tracks.
import { Play } from "lucide-react";
import { memo, useCallback, type MouseEvent } from "react";

import { formatDate, formatDuration } from "../i18n/formatters";
import { cn } from "../ui/cn";
import { buildTracksPayload, type TracksPayload } from "../ui/drag-payload";
import { EqualizerIcon } from "../ui/equalizer-icon";
import { useDragSource } from "../ui/use-drag-source";
import type { ListRowHandlers } from "../ui/use-list-navigation";
import { loadingRowClass } from "../ui/virtual-rows";
import { RowCover, RowLike, RowRating, type TrackRowLabels } from "./track-row-controls";
import type { TrackMutations } from "./track-mutations";
import type { TrackTableColumn } from "./track-table-layout";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export const trackRowHeight = 52;

const dash = "—";

/** What every row of one table shares; one object for the table's life. */
export interface TrackRowContext {
  columns: readonly TrackTableColumn[];
  /** The cells' classes of `columns`. */
  cellClasses: TrackCellClasses;
  labels: TrackRowLabels;
  handlers: ListRowHandlers;
  onPlay: (index: number) => void;
  mutations: TrackMutations;
  /** Dragging selected rows: how many are selected, and their tracks' payload. */
  selectionDrag: { count: () => number; resolve: () => Promise<TracksPayload> };
}

/** The drag source id of the row at `index`. */
export const trackRowSourceId = (index: number) => `track:${index}`;

export interface TrackRowProps {
  /** The track, or undefined while its page loads. */
  row: TrackRowDto | undefined;
  /** While the row loads, the track its element showed last (if any): its cells keep showing
   * it, hidden under their bars, so they are written only once the row's own track comes. */
  held?: TrackRowDto | undefined;
  index: number;
  id: string;
  selected: boolean;
  active: boolean;
  current: boolean;
  playing: boolean;
  context: TrackRowContext;
}

const cellBase = "flex h-full items-center px-2";
// Strict containment, and rows in the overscan (off screen) skip their contents' style and layout.
const rowBase = "flex select-none items-center text-sm [contain:strict] [content-visibility:auto] [contain-intrinsic-size:auto_52px]";
const loadedRowClass = cn(rowBase, "group/row hover:bg-accent/50");
// The loading row's cells marked `data-bar` hide their contents under a bar (the stylesheet's
// `[data-loading] > [data-bar]`); the bars pulse together: one animation for the row.
const loadingRowClassName = cn(rowBase, loadingRowClass);
const rowStyle = { height: trackRowHeight };
// Made once: an element the row hands back unchanged is not compared or drawn again.
const playIcon = <Play className="size-4" aria-hidden />;

const positionClass = "tabular-nums text-muted-foreground group-hover/row:hidden";
const positionCurrentClass = cn(positionClass, "text-primary");
const positionLoadingClass = "tabular-nums text-muted-foreground/50";
const titleClass = "truncate font-medium";
const titleCurrentClass = cn(titleClass, "text-primary");

const position = (index: number) => String(index + 1).padStart(2, "0");

const middleText: Partial<Record<TrackTableColumn["id"], (row: TrackRowDto) => string>> = {
  artist: (row) => row.artist || dash,
  album: (row) => row.album || dash,
  year: (row) => (row.year ? String(row.year) : dash),
  genre: (row) => row.genre || dash,
  added: (row) => (row.addedAt > 0 ? formatDate(row.addedAt) : dash),
  duration: (row) => formatDuration(row.durationMs),
};
const middleClass: Partial<Record<TrackTableColumn["id"], string>> = {
  artist: "truncate text-muted-foreground",
  album: "truncate text-muted-foreground",
  year: "tabular-nums text-muted-foreground",
  genre: "truncate text-muted-foreground",
  added: "text-muted-foreground",
  duration: "font-mono tabular-nums text-muted-foreground",
};

/** The cells' classes of a set of columns, worked out once per table: each column's plain, and
 * the index cell's when its row is selected. */
export interface TrackCellClasses {
  plain: readonly string[];
  selectedIndex: string;
}

export function trackCellClasses(columns: readonly TrackTableColumn[]): TrackCellClasses {
  const index = columns.find((column) => column.id === "index");
  return {
    // Every cell but the index holds its bar while the row loads, over its hidden contents.
    plain: columns.map((column) => cn(cellBase, column.cellClass, column.id !== "index" && "relative")),
    selectedIndex: cn(cellBase, index?.cellClass, "border-l-[3px] border-primary"),
  };
}

const preventDefault = (event: MouseEvent) => event.preventDefault();
const stopPropagation = (event: MouseEvent) => event.stopPropagation();

/**
 * A row is one element whether its track has come or not: the stand-in of a row whose page
 * loads has the same row and cell elements, down to the cover, the buttons and the texts, with
 * bars over them, so a row that arrives, or a slot that takes another index, only has its
 * attributes and texts written, and nothing in it is built or torn down. The index cell follows
 * the row's index; every other cell is drawn again only when its track or state changes, so a
 * row scrolled to an index whose page loads writes no more than its own attributes and number.
 */
export const TrackRow = memo(function TrackRow({ row, held, index, id, selected, active, current, playing, context }: TrackRowProps) {
  const { handlers, selectionDrag, columns, cellClasses } = context;
  const trackId = row?.id;
  const resolveOwn = useCallback(async () => buildTracksPayload(trackId === undefined ? [] : [trackId]), [trackId]);
  const { ref: dragRef, isDragging, describedBy, onPointerDown, onKeyDown, binding } = useDragSource({
    id: trackRowSourceId(index),
    kind: "tracks",
    count: selected ? selectionDrag.count : 1,
    resolve: selected ? selectionDrag.resolve : resolveOwn,
    disabled: !row,
  });
  const loaded = row !== undefined;
  const shown = row ?? held;
  return (
    <div
      ref={dragRef}
      role="row"
      id={loaded ? id : undefined}
      aria-rowindex={index + 2}
      aria-selected={loaded ? selected : undefined}
      aria-busy={loaded ? undefined : true}
      data-loading={loaded ? undefined : true}
      data-zuno={loaded ? "track-row" : undefined}
      data-index={index}
      data-current={(loaded && current) || undefined}
      data-selected={(loaded && selected) || undefined}
      data-active={(loaded && active) || undefined}
      data-dragging={(loaded && isDragging) || undefined}
      aria-describedby={loaded ? describedBy : undefined}
      className={loaded ? (current || selected ? cn(loadedRowClass, current && "bg-primary/5", selected && "bg-accent") : loadedRowClass) : loadingRowClassName}
      style={rowStyle}
      onClick={loaded ? (event) => handlers.onClick(index, event) : undefined}
      onDoubleClick={loaded ? (event) => handlers.onDoubleClick(index, event) : undefined}
      onContextMenu={loaded ? (event) => handlers.onContextMenu(index, event) : preventDefault}
      onPointerDown={loaded ? onPointerDown : undefined}
      onKeyDown={loaded ? onKeyDown : undefined}
    >
      {binding}
      {columns.map((column, at) =>
        column.id === "index" ? (
          <IndexCell
            key={column.id}
            className={loaded && selected ? cellClasses.selectedIndex : cellClasses.plain[at]!}
            row={row}
            index={index}
            current={loaded && current}
            playing={loaded && playing}
            context={context}
          />
        ) : (
          <TrackCell key={column.id} column={column} className={cellClasses.plain[at]!} row={shown} current={loaded && current} context={context} />
        ),
      )}
    </div>
  );
});

interface IndexCellProps {
  className: string;
  row: TrackRowDto | undefined;
  index: number;
  current: boolean;
  playing: boolean;
  context: TrackRowContext;
}

/** The row's number (the playing indicator on the playing row) and, on hover, its play button. */
const IndexCell = memo(function IndexCell({ className, row, index, current, playing, context }: IndexCellProps) {
  const { labels, onPlay } = context;
  return (
    <div role="gridcell" className={className}>
      <span className={row ? (current ? positionCurrentClass : positionClass) : positionLoadingClass}>{current && playing ? <EqualizerIcon /> : position(index)}</span>
      <button
        type="button"
        data-zuno-part={row ? "play" : undefined}
        aria-label={row ? labels.playRow(row.title) : undefined}
        disabled={!row}
        className={row ? "hidden rounded-sm group-hover/row:inline-flex" : "hidden"}
        onClick={(event) => {
          event.stopPropagation();
          if (row) onPlay(index);
        }}
        onDoubleClick={stopPropagation}
      >
        {playIcon}
      </button>
    </div>
  );
});

interface TrackCellProps {
  column: TrackTableColumn;
  className: string;
  /** The track shown: the row's, or while it loads the one held under the bar. */
  row: TrackRowDto | undefined;
  current: boolean;
  context: TrackRowContext;
}

/** One cell besides the index: drawn again only when what it shows changes (not when the row
 * takes another index whose page loads, nor when a drag starts or ends, which the row element
 * itself follows). */
const TrackCell = memo(function TrackCell({ column, className, row, current, context }: TrackCellProps) {
  const { labels, mutations } = context;
  const text = middleText[column.id];
  return (
    <div role="gridcell" data-bar className={className}>
      {column.id === "title" && (
        <div className="flex min-w-0 items-center gap-3">
          <RowCover row={row} />
          <div className="min-w-0">
            <div className={current ? titleCurrentClass : titleClass}>{row ? row.title : ""}</div>
            <div className="truncate text-xs text-muted-foreground">{row ? row.artist : ""}</div>
          </div>
        </div>
      )}
      {column.id === "liked" && <RowLike row={row} labels={labels} mutations={mutations} />}
      {column.id === "rating" && row && <RowRating row={row} mutations={mutations} />}
      {text && <span className={middleClass[column.id]}>{row ? text(row) : ""}</span>}
    </div>
  );
});
