// One arranged list (a sidebar group, Home's shelves): each entry with its show switch, its name
// and its up and down buttons, in the list's shown order. A move is announced with the new
// position, and once the list is drawn in its new order the focus goes back to the same entry's
// button (or to its other one when that button is now disabled).
import { ChevronDown, ChevronUp } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { Switch } from "../../shortcuts/switch";
import { cn } from "../../ui/cn";
import { shownOrder, type MoveDirection } from "./arrange-order";

export interface ArrangeEntry {
  id: string;
  name: string;
}

interface ArrangeListProps {
  label: string;
  /** The entries in their default order. */
  entries: readonly ArrangeEntry[];
  order: readonly string[];
  hidden: readonly string[];
  disabled: boolean;
  onMove: (id: string, direction: MoveDirection) => void;
  onHiddenChange: (id: string, hide: boolean) => void;
}

const directionName = (direction: MoveDirection) => (direction < 0 ? "up" : "down");

export function ArrangeList({ label, entries, order, hidden, disabled, onMove, onHiddenChange }: ArrangeListProps) {
  const t = useTranslator("components.layout_settings");
  const list = useRef<HTMLUListElement>(null);
  const focusAfterMove = useRef<{ id: string; direction: MoveDirection } | null>(null);
  const [spoken, setSpoken] = useState("");
  const byId = new Map(entries.map((entry) => [entry.id, entry]));
  const shown = shownOrder(
    entries.map((entry) => entry.id),
    order,
  );
  const hiddenIds = new Set(hidden);
  const shownKey = shown.join(" ");

  useLayoutEffect(() => {
    const wanted = focusAfterMove.current;
    if (!wanted || !list.current) return;
    const button = (dir: string) => list.current?.querySelector<HTMLButtonElement>(`button[data-entry="${CSS.escape(wanted.id)}"][data-dir="${dir}"]`);
    const same = button(directionName(wanted.direction));
    if (same && !same.disabled) {
      focusAfterMove.current = null;
      same.focus();
      return;
    }
    const other = button(directionName(wanted.direction < 0 ? 1 : -1));
    if (same?.disabled && other) {
      focusAfterMove.current = null;
      other.focus();
    }
  }, [shownKey]);

  const move = (id: string, index: number, direction: MoveDirection) => {
    const name = byId.get(id)?.name ?? id;
    focusAfterMove.current = { id, direction };
    setSpoken(t("moved", { name, position: index + direction + 1, total: shown.length }));
    onMove(id, direction);
  };

  return (
    <div className="py-2">
      <ul ref={list} data-zuno="arrange-list" aria-label={label} className="divide-y divide-border rounded-lg border border-border">
        {shown.map((id, index) => {
          const name = byId.get(id)?.name ?? id;
          const isHidden = hiddenIds.has(id);
          return (
            <li key={id} data-zuno-part="entry" data-entry={id} data-hidden={isHidden || undefined} className="flex items-center gap-3 px-3 py-2">
              <Switch aria-label={t("show_entry", { name })} size="sm" disabled={disabled} checked={!isHidden} onCheckedChange={(on) => onHiddenChange(id, !on)} />
              <span className={cn("min-w-0 flex-1 truncate text-sm", isHidden && "text-muted-foreground opacity-60")}>{name}</span>
              {([-1, 1] as const).map((direction) => {
                const dir = directionName(direction);
                const Icon = direction < 0 ? ChevronUp : ChevronDown;
                return (
                  <button
                    key={dir}
                    type="button"
                    data-entry={id}
                    data-dir={dir}
                    aria-label={t(direction < 0 ? "move_up" : "move_down", { name })}
                    disabled={disabled || (direction < 0 ? index === 0 : index === shown.length - 1)}
                    onClick={() => move(id, index, direction)}
                    className="inline-flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-40"
                  >
                    <Icon aria-hidden="true" className="size-4" />
                  </button>
                );
              })}
            </li>
          );
        })}
      </ul>
      <span role="status" aria-live="polite" className="sr-only">
        {spoken}
      </span>
    </div>
  );
}
