// One loaded row of a track table, and the pulsing stand-in for a row whose page has not come.
// Rows are memoised: scrolling draws only the rows that enter the window.
import { Play } from "lucide-react";
import { memo, type MouseEvent } from "react";

import { formatDate, formatDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { EqualizerIcon } from "../ui/equalizer-icon";
import type { ListRowHandlers } from "../ui/use-list-navigation";
import { RowCover, RowLike, RowRating } from "./track-row-controls";
import type { TrackTableColumn } from "./track-table-layout";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export const trackRowHeight = 52;

const dash = "—";

export interface TrackRowProps {
  row: TrackRowDto;
  index: number;
  id: string;
  columns: readonly TrackTableColumn[];
  selected: boolean;
  active: boolean;
  current: boolean;
  playing: boolean;
  handlers: ListRowHandlers;
  onPlay: (index: number) => void;
}

const cellBase = "flex h-full items-center px-2";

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

export const TrackRow = memo(function TrackRow({ row, index, id, columns, selected, active, current, playing, handlers, onPlay }: TrackRowProps) {
  const t = useTranslator("components.tracks_table");
  const stop = (event: MouseEvent) => event.stopPropagation();
  return (
    <div
      role="row"
      id={id}
      aria-rowindex={index + 2}
      aria-selected={selected}
      data-zuno="track-row"
      data-index={index}
      data-current={current || undefined}
      data-selected={selected || undefined}
      data-active={active || undefined}
      // Dragging rows comes with the drag-and-drop layer (`useDragSource`, `data-dragging`, Alt+Enter).
      className={cn(
        "group/row flex select-none items-center text-sm hover:bg-accent/50",
        current && "bg-primary/5",
        selected && "bg-accent",
      )}
      style={{ height: trackRowHeight }}
      onClick={(event) => handlers.onClick(index, event)}
      onDoubleClick={(event) => handlers.onDoubleClick(index, event)}
      onContextMenu={(event) => handlers.onContextMenu(index, event)}
    >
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
                aria-label={t("play_row", { title: row.title })}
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
          {column.id === "liked" && <RowLike row={row} />}
          {column.id === "rating" && <RowRating row={row} />}
          <MiddleCell column={column} row={row} />
        </div>
      ))}
    </div>
  );
});

export function TrackRowPlaceholder({ index, columns }: { index: number; columns: readonly TrackTableColumn[] }) {
  return (
    <div role="row" aria-rowindex={index + 2} aria-busy="true" data-index={index} className="flex items-center text-sm" style={{ height: trackRowHeight }} onContextMenu={(event) => event.preventDefault()}>
      {columns.map((column) => (
        <div key={column.id} role="gridcell" className={cn(cellBase, column.cellClass)}>
          {column.id === "index" ? (
            <span className="tabular-nums text-muted-foreground/50">{position(index)}</span>
          ) : (
            <span aria-hidden className="h-3 w-3/4 animate-pulse rounded-sm bg-muted" />
          )}
        </div>
      ))}
    </div>
  );
}
