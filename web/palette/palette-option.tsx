// One option of the palette's list. A pass makes new items for the same options on every letter,
// so an option is drawn again only when what it shows changed; what it runs is looked up by its
// place when it is pressed.
import { isValidElement, memo, type ReactNode } from "react";

import { ShortcutKeys } from "../shortcuts/kbd";
import type { PaletteItem } from "./palette-providers";

interface PaletteOptionProps {
  item: PaletteItem;
  id: string;
  at: number;
  selected: boolean;
  onHover: (at: number) => void;
  onRun: (at: number) => void;
}

function sameProps(a: object, b: object): boolean {
  const aKeys = Object.keys(a);
  if (aKeys.length !== Object.keys(b).length) return false;
  return aKeys.every((key) => Object.is((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]));
}

/** Two icons that draw the same: one element, or elements of one type with equal props. */
function sameIcon(a: ReactNode, b: ReactNode): boolean {
  if (Object.is(a, b)) return true;
  if (!isValidElement(a) || !isValidElement(b)) return false;
  return a.type === b.type && a.key === b.key && sameProps(a.props as object, b.props as object);
}

/** Whether two items draw the same option (their `run` aside). */
export function sameShownItem(a: PaletteItem, b: PaletteItem): boolean {
  return a.id === b.id && a.label === b.label && a.description === b.description && a.binding === b.binding && sameIcon(a.icon, b.icon);
}

function PaletteOptionRow({ item, id, at, selected, onHover, onRun }: PaletteOptionProps) {
  return (
    <div
      id={id}
      role="option"
      aria-selected={selected}
      data-zuno-part="option"
      data-active={selected || undefined}
      onMouseMove={() => {
        if (!selected) onHover(at);
      }}
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => onRun(at)}
      className="flex cursor-pointer items-center gap-3 rounded-md px-2 py-1.5 text-sm data-[active]:bg-accent data-[active]:text-accent-foreground"
    >
      {item.icon !== undefined && <span className="inline-flex shrink-0">{item.icon}</span>}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate">{item.label}</span>
        {item.description !== undefined && item.description !== "" && <span className="truncate text-xs text-muted-foreground">{item.description}</span>}
      </span>
      {item.binding !== undefined && <ShortcutKeys binding={item.binding} className="shrink-0" />}
    </div>
  );
}

export const PaletteOption = memo(
  PaletteOptionRow,
  (a, b) => a.id === b.id && a.at === b.at && a.selected === b.selected && a.onHover === b.onHover && a.onRun === b.onRun && sameShownItem(a.item, b.item),
);
