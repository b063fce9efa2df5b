// A small context menu: `ContextMenu` holds the menu's groups and where it is open, and
// `useContextMenuTrigger` gives an element the ways to open it: a right-click opens it at the
// pointer, the ContextMenu key or Shift+F10 below the focused element, 16 px from its left edge.
import { createContext, useCallback, useContext, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";

import { ActionContextMenu, type ContextMenuItem } from "./action-context-menu";

type Point = { x: number; y: number };

interface ContextMenuValue {
  openAt: (point: Point) => void;
}

const ContextMenuContext = createContext<ContextMenuValue | null>(null);

const outsideMessage = "ContextMenu parts must be inside <ContextMenu>.";

function useContextMenuValue(): ContextMenuValue {
  const value = useContext(ContextMenuContext);
  if (!value) throw new Error(outsideMessage);
  return value;
}

/** The ContextMenu key or Shift+F10. */
export const isContextMenuKey = (event: KeyboardEvent) => event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey);

/** Where a menu opened from the keyboard stands: 16 px into the element, below it. */
export function keyboardMenuPoint(element: Element): Point {
  const box = element.getBoundingClientRect();
  return { x: box.left + 16, y: box.bottom };
}

export interface ContextMenuProps {
  /** The groups, read when the menu opens (so a closed menu builds nothing). */
  groups: () => readonly (readonly ContextMenuItem[])[];
  label?: string;
  /** What the menu is about, when the element it wraps comes to stand for something else (a
   * list row handed to another entry): a menu open for an earlier owner closes. */
  owner?: string;
  children: ReactNode;
}

export function ContextMenu({ groups, label, owner, children }: ContextMenuProps) {
  const [open, setOpen] = useState<{ point: Point; owner: string | undefined } | null>(null);
  // The owner is read when the menu opens, so the triggers' value stays the same when the owner
  // changes: a list row handed to another entry on every frame of a scroll then tells none of
  // its triggers again.
  const shownOwner = useRef(owner);
  useLayoutEffect(() => {
    shownOwner.current = owner;
  }, [owner]);
  const openAt = useCallback((at: Point) => setOpen({ point: at, owner: shownOwner.current }), []);
  const value = useMemo(() => ({ openAt }), [openAt]);
  // A menu left open for an earlier owner closes (and stays closed should that owner come back).
  if (open !== null && open.owner !== owner) setOpen(null);
  return (
    <ContextMenuContext.Provider value={value}>
      {children}
      {open !== null && open.owner === owner && <ActionContextMenu point={open.point} onClose={() => setOpen(null)} groups={groups()} label={label} />}
    </ContextMenuContext.Provider>
  );
}

export interface ContextMenuTriggerHandlers {
  onContextMenu: (event: MouseEvent<HTMLElement>) => void;
  /** Opens on the ContextMenu key or Shift+F10; true when it did (the press is then consumed). */
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => boolean;
}

/** The handlers that make an element open the surrounding menu; the element keeps its own ref
 * and handlers, so a drag source's node stays put across draws. */
export function useContextMenuTrigger(): ContextMenuTriggerHandlers {
  const { openAt } = useContextMenuValue();
  return useMemo(
    () => ({
      onContextMenu: (event) => {
        event.preventDefault();
        openAt({ x: event.clientX, y: event.clientY });
      },
      onKeyDown: (event) => {
        if (event.defaultPrevented || !isContextMenuKey(event)) return false;
        event.preventDefault();
        event.stopPropagation();
        openAt(keyboardMenuPoint(event.currentTarget));
        return true;
      },
    }),
    [openAt],
  );
}
