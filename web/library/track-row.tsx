// One row of a track table: a loaded track, or the pulsing stand-in for a row whose page has not
// come. Both are the same element, so a row element is reused as the table scrolls (the table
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

const position = (index: number) => String(index + 1).padStart(2, "0");

function MiddleCell({ column, row }: { column: TrackTableColumn; row: TrackRowDto }) {
  switch (column.id) {
    case "artist":
      return <span className="truncate text-muted-foreground">{row.artist || dash}</span>;
    case "album":
      return <span className="truncate text-muted-foreground">{row.album || dash}</span>;
    case "year":
      return <span className="tabular-nums text-muted-foreground">{row.year ? row.year : dash}</span>;
    case "genre":
      return <span className="truncate text-muted-foreground">{row.genre || dash}</span>;
    case "added":
      return <span className="text-muted-foreground">{row.addedAt > 0 ? formatDate(row.addedAt) : dash}</span>;
    case "duration":
      return <span className="font-mono tabular-nums text-muted-foreground">{formatDuration(row.durationMs)}</span>;
    default:
      return null;
  }
}

export const TrackRow = memo(function TrackRow({ row, index, id, selected, active, current, playing, context }: TrackRowProps) {
  const { columns, handlers, selectionDrag } = context;
  const trackId = row?.id;
  const resolveOwn = useCallback(async () => buildTracksPayload(trackId === undefined ? [] : [trackId]), [trackId]);
  const { ref: dragRef, isDragging, describedBy, onPointerDown, onKeyDown } = useDragSource({
    id: trackRowSourceId(index),
    kind: "tracks",
    count: selected ? selectionDrag.count : 1,
    resolve: selected ? selectionDrag.resolve : resolveOwn,
    disabled: !row,
  });
  if (!row) {
    return (
      // The bars pulse together: one animation for the row, not one per cell.
      <div role="row" aria-rowindex={index + 2} aria-busy="true" data-index={index} className={cn(rowBase, "animate-pulse")} style={{ height: trackRowHeight }} onContextMenu={(event) => event.preventDefault()}>
        {columns.map((column) => (
          <div key={column.id} role="gridcell" className={cn(cellBase, column.cellClass)}>
            {column.id === "index" ? (
              <span className="tabular-nums text-muted-foreground/50">{position(index)}</span>
            ) : (
              <span aria-hidden className="h-3 w-3/4 rounded-sm bg-muted" />
            )}
          </div>
        ))}
      </div>
    );
  }
  return (
    <div
      ref={dragRef}
      role="row"
      id={id}
      aria-rowindex={index + 2}
      aria-selected={selected}
      data-zuno="track-row"
      data-index={index}
      data-current={current || undefined}
      data-selected={selected || undefined}
      data-active={active || undefined}
      data-dragging={isDragging || undefined}
      aria-describedby={describedBy}
      className={cn(rowBase, "group/row hover:bg-accent/50", current && "bg-primary/5", selected && "bg-accent")}
      style={{ height: trackRowHeight }}
      onClick={(event) => handlers.onClick(index, event)}
      onDoubleClick={(event) => handlers.onDoubleClick(index, event)}
      onContextMenu={(event) => handlers.onContextMenu(index, event)}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
    >
      <TrackRowCells row={row} index={index} selected={selected} current={current} playing={playing} context={context} />
    </div>
  );
});

interface TrackRowCellsProps {
  row: TrackRowDto;
  index: number;
  selected: boolean;
  current: boolean;
  playing: boolean;
  context: TrackRowContext;
}

/** A loaded row's cells, drawn again only when what they show changes (not when a drag starts
 * or ends, which the row element itself follows). */
const TrackRowCells = memo(function TrackRowCells({ row, index, selected, current, playing, context }: TrackRowCellsProps) {
  const { columns, labels, onPlay, mutations } = context;
  const stop = (event: MouseEvent) => event.stopPropagation();
  return (
    <>
      {columns.map((column) => (
        <div key={column.id} role="gridcell" className={cn(cellBase, column.cellClass, column.id === "index" && selected && "border-l-[3px] border-primary")}>
          {column.id === "index" && (
            <>
              <span className={cn("tabular-nums text-muted-foreground group-hover/row:hidden", current && "text-primary")}>
                {current && playing ? <EqualizerIcon /> : position(index)}
              </span>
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
                <Play className="size-4" aria-hidden />
              </button>
            </>
          )}
          {column.id === "title" && (
            <div className="flex min-w-0 items-center gap-3">
              <RowCover row={row} />
              <div className="min-w-0">
                <div className={cn("truncate font-medium", current && "text-primary")}>{row.title}</div>
                <div className="truncate text-xs text-muted-foreground">{row.artist}</div>
              </div>
            </div>
          )}
          {column.id === "liked" && <RowLike row={row} labels={labels} mutations={mutations} />}
          {column.id === "rating" && <RowRating row={row} mutations={mutations} />}
          <MiddleCell column={column} row={row} />
        </div>
      ))}
    </>
  );
});
