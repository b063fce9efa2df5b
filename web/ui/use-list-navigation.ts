// Selection and the active row of a long list, driven by the keys and the pointer as in a desktop
// file list. Keys count only while the list element itself has focus (not a control inside a
// row) and no earlier handler took them. While a drag is under way the list leaves every key to
// it; a list whose rows are drag sources lifts its active row on Alt+Enter.
import { useCallback, useEffect, useId, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";

import { isDragActive } from "./drag-state";
import { ListSelection } from "./list-selection";
import { startKeyboardDrag } from "./use-drag-source";

export interface ListNavigationOptions {
  count: number;
  pageSize: number;
  /** Enter or a double click; given the row and the selection it acts with. */
  onActivate: (index: number, selection: ListSelection) => void;
  scrollToIndex: (index: number) => void;
  /** The ContextMenu key or Shift+F10 on the active row. */
  onContextMenuKey: (index: number) => void;
  /** A right click on a row, after the selection has followed it. */
  onContextMenu?: (index: number, point: { x: number; y: number }) => void;
  /** The drag source id of the row at an index, for a list whose rows can be dragged. */
  dragSourceId?: (index: number) => string;
}

export interface ListRowHandlers {
  onClick: (index: number, event: MouseEvent<HTMLElement>) => void;
  onDoubleClick: (index: number, event: MouseEvent<HTMLElement>) => void;
  onContextMenu: (index: number, event: MouseEvent<HTMLElement>) => void;
}

interface NavigationState {
  selection: ListSelection;
  active: number | null;
}

const initialState: NavigationState = { selection: ListSelection.empty(), active: null };

/** The key's new active row, or undefined when it is no moving key. */
function movedIndex(key: string, active: number | null, count: number, pageSize: number): number | undefined {
  const last = count - 1;
  const from = active ?? -1;
  switch (key) {
    case "ArrowDown":
      return active === null ? 0 : Math.min(last, from + 1);
    case "ArrowUp":
      return active === null ? 0 : Math.max(0, from - 1);
    case "PageDown":
      return active === null ? Math.min(last, pageSize - 1) : Math.min(last, from + pageSize);
    case "PageUp":
      return active === null ? 0 : Math.max(0, from - pageSize);
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return undefined;
  }
}

export function useListNavigation({ count, pageSize, onActivate, scrollToIndex, onContextMenuKey, onContextMenu, dragSourceId }: ListNavigationOptions) {
  const baseId = useId();
  const [state, setState] = useState<NavigationState>(initialState);
  const latest = useRef({ state, count, pageSize, onActivate, scrollToIndex, onContextMenuKey, onContextMenu, dragSourceId });
  useEffect(() => {
    latest.current = { state, count, pageSize, onActivate, scrollToIndex, onContextMenuKey, onContextMenu, dragSourceId };
  });

  // A shorter list cuts the selection; the active row goes when it is past the end. Adjusted
  // while rendering, so no frame shows rows that are gone.
  const [seenCount, setSeenCount] = useState(count);
  if (seenCount !== count) {
    setSeenCount(count);
    const selection = state.selection.clamp(count);
    const active = state.active !== null && state.active < count ? state.active : null;
    if (active !== state.active || !selection.equals(state.selection)) setState({ selection, active });
  }

  const beforeClick = useRef<NavigationState | null>(null);
  const reset = useCallback(() => setState(initialState), []);
  const setSelection = useCallback((selection: ListSelection, active?: number | null) => {
    setState((held) => ({ selection, active: active === undefined ? held.active : active }));
  }, []);

  const rowId = useCallback((index: number) => `${baseId}-row-${index}`, [baseId]);

  const onKeyDown = useCallback((event: KeyboardEvent<HTMLElement>) => {
    if (isDragActive() || event.defaultPrevented) return;
    if (event.target !== event.currentTarget) return;
    if (event.altKey && event.key === "Enter" && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
      const { state: lifted, dragSourceId: sourceOf } = latest.current;
      if (lifted.active !== null && sourceOf) startKeyboardDrag(sourceOf(lifted.active), event);
      return;
    }
    if (event.altKey || event.metaKey) return;
    const { state: held, count: total, pageSize: page } = latest.current;
    const ctrl = event.ctrlKey;
    if (total === 0) return;
    const handled = () => event.preventDefault();

    const arrow = event.key === "ArrowDown" || event.key === "ArrowUp";
    const moved = ctrl && arrow ? undefined : movedIndex(event.key, held.active, total, page);
    if (moved !== undefined) {
      handled();
      const selection = event.shiftKey ? held.selection.extend(moved, false) : ListSelection.single(moved);
      setState({ selection, active: moved });
      latest.current.scrollToIndex(moved);
      return;
    }
    if (ctrl && (event.key === " " || event.key === "Spacebar")) {
      if (held.active === null) return;
      handled();
      setState({ selection: held.selection.toggle(held.active), active: held.active });
      return;
    }
    if (ctrl && !event.shiftKey && event.key.toLowerCase() === "a") {
      handled();
      setState({ selection: ListSelection.all(total), active: held.active });
      return;
    }
    if (event.key === "Escape" && !held.selection.isEmpty) {
      handled();
      setState({ selection: ListSelection.empty(), active: held.active });
      return;
    }
    if (event.key === "Enter" && !ctrl && !event.shiftKey && held.active !== null) {
      handled();
      latest.current.onActivate(held.active, held.selection);
      return;
    }
    if ((event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey)) && held.active !== null) {
      handled();
      latest.current.onContextMenuKey(held.active);
    }
  }, []);

  // One set of row handlers for the list's life, so memoised rows are not drawn again for them.
  const rowHandlers = useMemo<ListRowHandlers>(
    () => ({
      onClick: (index, event) => {
        if (event.defaultPrevented) return;
        // The first click of a double click may narrow a selection the double click acts on.
        if (event.detail <= 1) beforeClick.current = latest.current.state;
        const additive = event.ctrlKey || event.metaKey;
        const shift = event.shiftKey;
        setState((held) => {
          const selection = shift ? held.selection.extend(index, additive) : additive ? held.selection.toggle(index) : ListSelection.single(index);
          return { selection, active: index };
        });
      },
      onDoubleClick: (index, event) => {
        if (event.defaultPrevented) return;
        const before = beforeClick.current;
        if (before && before.selection.size > 1 && before.selection.contains(index)) {
          setState({ selection: before.selection, active: index });
          latest.current.onActivate(index, before.selection);
          return;
        }
        latest.current.onActivate(index, latest.current.state.selection);
      },
      onContextMenu: (index, event) => {
        event.preventDefault();
        setState((held) => ({ selection: held.selection.contains(index) ? held.selection : ListSelection.single(index), active: index }));
        latest.current.onContextMenu?.(index, { x: event.clientX, y: event.clientY });
      },
    }),
    [],
  );

  const rowProps = useCallback(
    (index: number) => ({
      id: rowId(index),
      "aria-selected": state.selection.contains(index),
      onClick: (event: MouseEvent<HTMLElement>) => rowHandlers.onClick(index, event),
      onDoubleClick: (event: MouseEvent<HTMLElement>) => rowHandlers.onDoubleClick(index, event),
      onContextMenu: (event: MouseEvent<HTMLElement>) => rowHandlers.onContextMenu(index, event),
    }),
    [rowId, rowHandlers, state.selection],
  );

  const containerProps = useMemo(
    () => ({
      tabIndex: 0,
      "aria-multiselectable": true,
      "aria-activedescendant": state.active !== null ? rowId(state.active) : undefined,
      onKeyDown,
    }),
    [onKeyDown, rowId, state.active],
  );

  return { selection: state.selection, active: state.active, containerProps, rowProps, rowHandlers, rowId, reset, setSelection };
}
