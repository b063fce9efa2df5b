// The column chooser of a track table: one row per optional column (the chosen ones other than
// duration in their order, then the others in the canonical order, then duration), each with its
// checkbox and, but for duration, buttons that move it among the chosen columns. After a move
// the focus stays on the moved column and a hidden status says where it went.
import { ArrowDown, ArrowUp, Columns3 } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { Checkbox } from "../ui/checkbox";
import { IconButton } from "../ui/icon-button";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";
import { moveTrackColumn, trackColumnIds, type TrackColumnContext, type TrackColumnId } from "./track-columns";
import { useTrackColumns } from "./use-track-columns";

type Direction = "up" | "down";

/** The rows in their order: chosen non-duration columns, then the unchosen ones, then duration. */
export function columnMenuRows(chosen: readonly TrackColumnId[]): TrackColumnId[] {
  const middle = chosen.filter((id) => id !== "duration");
  const rest = trackColumnIds.filter((id) => id !== "duration" && !middle.includes(id));
  return [...middle, ...rest, "duration"];
}

/** Whether `id` can move that way among the chosen non-duration columns. */
function canMove(chosen: readonly TrackColumnId[], id: TrackColumnId, direction: Direction): boolean {
  const middle: readonly TrackColumnId[] = chosen.filter((column) => column !== "duration");
  const at = middle.indexOf(id);
  if (at < 0) return false;
  return direction === "up" ? at > 0 : at < middle.length - 1;
}

interface ColumnRowProps {
  id: TrackColumnId;
  columns: readonly TrackColumnId[];
  onToggle: (id: TrackColumnId) => void;
  onMove: (id: TrackColumnId, direction: Direction) => void;
}

function ColumnRow({ id, columns, onToggle, onMove }: ColumnRowProps) {
  const t = useTranslator("components.track_list_toolbar");
  const name = useTranslator("components.tracks_table.columns")(id);
  const chosen = columns.includes(id);
  return (
    <li className="flex items-center gap-2 rounded-md px-1 py-0.5 hover:bg-accent/50">
      <label className="flex min-w-0 flex-1 items-center gap-2 py-1 text-sm">
        <Checkbox data-column={id} checked={chosen} onCheckedChange={() => onToggle(id)} />
        <span className="truncate">{name}</span>
      </label>
      {id !== "duration" &&
        (["up", "down"] as const).map((direction) => (
          <IconButton
            key={direction}
            size="sm"
            data-column={id}
            data-direction={direction}
            label={t(direction === "up" ? "column_move_up" : "column_move_down", { column: name })}
            disabled={!chosen || !canMove(columns, id, direction)}
            onClick={() => onMove(id, direction)}
          >
            {direction === "up" ? <ArrowUp className="size-4" aria-hidden /> : <ArrowDown className="size-4" aria-hidden />}
          </IconButton>
        ))}
    </li>
  );
}

interface PendingFocus {
  id: TrackColumnId;
  target: Direction | "checkbox";
  /** The order the move gives, so focus moves only once the list shows it. */
  order: string;
}

export function ColumnsMenu({ context }: { context: TrackColumnContext }) {
  const t = useTranslator("components.track_list_toolbar");
  const tColumns = useTranslator("components.tracks_table.columns");
  const { columns, customized, toggle, move, reset } = useTrackColumns(context);
  const [status, setStatus] = useState("");
  const pending = useRef<PendingFocus | null>(null);
  const list = useRef<HTMLUListElement>(null);

  // The moved row is put in place when the cached settings show the move; focus follows then.
  useEffect(() => {
    const focus = pending.current;
    if (!focus || focus.order !== columns.join()) return;
    pending.current = null;
    const selector = focus.target === "checkbox" ? `input[data-column="${focus.id}"]` : `button[data-column="${focus.id}"][data-direction="${focus.target}"]`;
    list.current?.querySelector<HTMLElement>(selector)?.focus();
  }, [columns]);

  const moveColumn = (id: TrackColumnId, direction: Direction) => {
    const next = moveTrackColumn(columns, id, direction === "up" ? -1 : 1);
    const middle: readonly TrackColumnId[] = next.filter((column) => column !== "duration");
    pending.current = { id, target: canMove(next, id, direction) ? direction : "checkbox", order: next.join() };
    move(id, direction === "up" ? -1 : 1);
    setStatus(t("column_moved", { column: tColumns(id), position: middle.indexOf(id) + 1, total: middle.length }));
  };

  return (
    <Popover>
      <PopoverTrigger>
        <Button variant="ghost" size="sm" data-zuno-part="columns-button" icon={<Columns3 className="size-4" aria-hidden />}>
          {t("columns_button")}
        </Button>
      </PopoverTrigger>
      <PopoverContent label={t("columns_menu_label")} align="end" className="w-72">
        <ul ref={list} className="flex flex-col gap-0.5">
          {columnMenuRows(columns).map((id) => (
            <ColumnRow key={id} id={id} columns={columns} onToggle={toggle} onMove={moveColumn} />
          ))}
        </ul>
        <div role="status" className="sr-only">
          {status}
        </div>
        <p className="mt-3 text-xs text-muted-foreground">{t("columns_room_note")}</p>
        {context === "tracks" && <p className="mt-1 text-xs text-muted-foreground">{t("columns_shared_note")}</p>}
        <Button variant="outline" size="sm" className="mt-3 w-full" disabled={!customized} onClick={reset}>
          {t("columns_reset")}
        </Button>
      </PopoverContent>
    </Popover>
  );
}
