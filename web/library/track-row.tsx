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
// The pulsing stand-in for a cell's content while the row's page loads.
const barClass = "h-3 w-3/4 rounded-sm bg-muted";
const bar = <span aria-hidden className={barClass} />;
// Made once: an element the row hands back unchanged is not compared or drawn again.
const playIcon = <Play className="size-4" aria-hidden />;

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

/** A middle column's text, or its bar while the row loads: the same element either way, so a
 * row that arrives only has its text and class written. */
function MiddleCell({ column, row }: { column: TrackTableColumn; row: TrackRowDto | undefined }) {
  const text = middleText[column.id];
  if (!text) return null;
  return row ? <span className={middleClass[column.id]}>{text(row)}</span> : bar;
}

/**
 * A row is one element whether its track has come or not: the stand-in of a row whose page
 * loads has the same row and cell elements, with bars in place of the contents, so a row that
 * arrives, or a slot that takes another index, only has its attributes and texts written.
 */
export const TrackRow = memo(function TrackRow({ row, index, id, selected, active, current, playing, context }: TrackRowProps) {
  const { handlers, selectionDrag } = context;
  const trackId = row?.id;
  const resolveOwn = useCallback(async () => buildTracksPayload(trackId === undefined ? [] : [trackId]), [trackId]);
  const { ref: dragRef, isDragging, describedBy, onPointerDown, onKeyDown } = useDragSource({
    id: trackRowSourceId(index),
    kind: "tracks",
    count: selected ? selectionDrag.count : 1,
    resolve: selected ? selectionDrag.resolve : resolveOwn,
    disabled: !row,
  });
  const loaded = row !== undefined;
  return (
    <div
      ref={loaded ? dragRef : undefined}
      role="row"
      id={loaded ? id : undefined}
      aria-rowindex={index + 2}
      aria-selected={loaded ? selected : undefined}
      aria-busy={loaded ? undefined : true}
      data-zuno={loaded ? "track-row" : undefined}
      data-index={index}
      data-current={(loaded && current) || undefined}
      data-selected={(loaded && selected) || undefined}
      data-active={(loaded && active) || undefined}
      data-dragging={(loaded && isDragging) || undefined}
      aria-describedby={loaded ? describedBy : undefined}
      // The bars of a loading row pulse together: one animation for the row, not one per cell.
      className={loaded ? cn(rowBase, "group/row hover:bg-accent/50", current && "bg-primary/5", selected && "bg-accent") : cn(rowBase, loadingRowClass)}
      style={{ height: trackRowHeight }}
      onClick={loaded ? (event) => handlers.onClick(index, event) : undefined}
      onDoubleClick={loaded ? (event) => handlers.onDoubleClick(index, event) : undefined}
      onContextMenu={loaded ? (event) => handlers.onContextMenu(index, event) : (event) => event.preventDefault()}
      onPointerDown={loaded ? onPointerDown : undefined}
      onKeyDown={loaded ? onKeyDown : undefined}
    >
      <TrackRowCells row={row} index={index} selected={loaded && selected} current={loaded && current} playing={loaded && playing} context={context} />
    </div>
  );
});

interface TrackRowCellsProps {
  row: TrackRowDto | undefined;
  index: number;
  selected: boolean;
  current: boolean;
  playing: boolean;
  context: TrackRowContext;
}

/** A row's cells, drawn again only when what they show changes (not when a drag starts or
 * ends, which the row element itself follows). */
const TrackRowCells = memo(function TrackRowCells({ row, index, selected, current, playing, context }: TrackRowCellsProps) {
  const { columns, labels, onPlay, mutations } = context;
  const stop = (event: MouseEvent) => event.stopPropagation();
  return (
    <>
      {columns.map((column) => (
        <div key={column.id} role="gridcell" className={cn(cellBase, column.cellClass, column.id === "index" && selected && "border-l-[3px] border-primary")}>
          {column.id === "index" && (
            <>
              <span className={row ? cn("tabular-nums text-muted-foreground group-hover/row:hidden", current && "text-primary") : "tabular-nums text-muted-foreground/50"}>
                {current && playing ? <EqualizerIcon /> : position(index)}
              </span>
              {row && (
                <button
                  type="button"
                  data-zuno-part="play"
                  aria-label={labels.playRow(row.title)}
                  className="hidden rounded-sm group-hover/row:inline-flex"
                  onClick={(event) => {
                    stop(event);
                    onPlay(index);
                  }}
                  onDoubleClick={stop}
                >
                  {playIcon}
                </button>
              )}
            </>
          )}
          {column.id === "title" &&
            (row ? (
              <div className="flex min-w-0 items-center gap-3">
                <RowCover row={row} />
                <div className="min-w-0">
                  <div className={cn("truncate font-medium", current && "text-primary")}>{row.title}</div>
                  <div className="truncate text-xs text-muted-foreground">{row.artist}</div>
                </div>
              </div>
            ) : (
              bar
            ))}
          {column.id === "liked" && (row ? <RowLike row={row} labels={labels} mutations={mutations} /> : bar)}
          {column.id === "rating" && (row ? <RowRating row={row} mutations={mutations} /> : bar)}
          <MiddleCell column={column} row={row} />
        </div>
      ))}
    </>
  );
});
