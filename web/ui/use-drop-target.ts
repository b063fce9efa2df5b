// A drop target: a place that takes drags of the kinds it accepts. While a drag it accepts is
// over it, its edge follows the pointer (or the keyboard's edge step); targets that no drag is
// over read nothing.
import { useDroppable } from "@dnd-kit/core";
import { useCallback, useId, useMemo, useRef, useSyncExternalStore, type RefCallback } from "react";

import type { DragKind, DragPayload } from "./drag-payload";
import type { DropTargetData } from "./drag-source-data";
import { dragState } from "./drag-state";
import { dropRatio, type DropEdge } from "./drop-edge";

export interface DropTargetOptions {
  accepts: readonly DragKind[];
  /** Names the place in announcements. */
  label?: string;
  /** The edge at a ratio for the dragged kind; without it the edge is always none. */
  edge?: (ratio: number, kind: string) => DropEdge | null;
  onDrop: (payload: DragPayload, edge: DropEdge | null) => unknown;
  disabled?: boolean;
}

export interface DropTarget {
  ref: RefCallback<HTMLElement>;
  /** A drag that this target accepts is over it. */
  isOver: boolean;
  edge: DropEdge | null;
}

const noSubscription = () => () => {};

/** The edge of the target on `element` now, from the page's drag state. */
export function currentDropEdge(element: HTMLElement | null, edge: DropTargetData["edge"], kind: string): DropEdge | null {
  if (!edge) return null;
  const { pointer } = dragState.get();
  const box = element ? element.getBoundingClientRect() : null;
  return edge(dropRatio(pointer, box, dragState.keyboardRatio()), kind);
}

export function useDropTarget({ accepts, label, edge, onDrop, disabled = false }: DropTargetOptions): DropTarget {
  const id = `drop-target:${useId()}`;
  const element = useRef<HTMLElement | null>(null);
  const data = useMemo<DropTargetData>(() => ({ accepts, label, edge, drop: onDrop, element: () => element.current }), [accepts, label, edge, onDrop]);
  const { setNodeRef, isOver } = useDroppable({ id, data, disabled });
  const ref = useCallback<RefCallback<HTMLElement>>(
    (node) => {
      element.current = node;
      setNodeRef(node);
    },
    [setNodeRef],
  );
  const kind = dragState.get().active?.kind;
  const over = isOver && kind !== undefined && accepts.includes(kind as DragKind);
  const shownEdge = useSyncExternalStore(over ? dragState.subscribe : noSubscription, () =>
    over && kind !== undefined ? currentDropEdge(element.current, edge, kind) : null,
  );
  return { ref, isOver: over, edge: shownEdge };
}
